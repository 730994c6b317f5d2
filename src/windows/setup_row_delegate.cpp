/*
 * Paints each row of the setups list: a thumbnail of the setup's display arrangement on a rounded
 * plate, three text lines with a "Current" badge after the name of the current setup, and a menu
 * button at the right. setupRowLayout works out every rectangle from the row and the fonts, and
 * paint, editorEvent and helpEvent all reach it through layoutFor, so drawing, clicks and tool
 * tips agree on where each part is. Thumbnails are rendered offscreen, kept by setup id together
 * with the setup they were drawn from, and checked against it before reuse. Both caches are
 * emptied when the dock tiles or the wallpaper images change.
 */
#include "windows/setup_row_delegate.h"

#include "engine/wallpapers.h"
#include "platform/executor.h"
#include "ui/control_style.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"
#include "views/display_arrangement_view.h"
#include "views/dock_contents.h"
#include "windows/symbol_image.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace plenthorn {

namespace {

constexpr int sideMargin = 12;
// The 92 × 54 thumbnail plus 5 points of plate on each side, matching the 5-point offset paint
// draws the image at.
constexpr int plateWidth = 92 + 10;
constexpr int plateHeight = 54 + 10;
constexpr int columnSpacing = 14;
constexpr int menuButtonSize = 24;
constexpr int menuIconSize = 17;
constexpr int minimumGap = 8;
constexpr int badgeSpacing = 6;
// More characters than any row can show, so that a huge name is never measured whole.
constexpr qsizetype measuredLimit = 1000;
// Cost limit of the thumbnail cache. Each insert costs 1, so at most 48 thumbnails are kept, the
// least recently used going first.
constexpr int thumbnailsKept = 48;

using systemColour::withOpacity;

QString currentText() {
    return SetupsListModel::tr("Current");
}

// The accent, as close to it as reads on the badge's tint over the row.
QColor badgeText(const QPalette& palette) {
    const QColor accent = palette.color(QPalette::Highlight);
    // The badge tint is composited over the plate colour first, so the readable colour is judged
    // against what is actually under the text.
    return systemColour::nearestReadable(
        accent, systemColour::composite(withOpacity(accent, 0.14), systemColour::plateUnder(palette)));
}

// The three text lines, stacked with 3 points between them and centred on the row.
void placeLines(SetupRowLayout& l, const QRect& row, const SetupRowFonts& fonts, int left, int width) {
    const int nameHeight = QFontMetrics(fonts.name).height();
    const int summaryHeight = QFontMetrics(fonts.summary).height();
    const int useHeight = QFontMetrics(fonts.use).height();
    // Example: line heights of 17, 13 and 15 give a total of 17 + 3 + 13 + 3 + 15 = 51, so in a
    // row 80 tall starting at y 0 the name's top is (80 − 51) / 2 = 14.
    const int total = nameHeight + 3 + summaryHeight + 3 + useHeight;
    const int top = row.top() + (row.height() - total) / 2;
    l.name = QRect(left, top, width, nameHeight);
    // bottom() + 1 is the first pixel below the name, so exactly 3 pixels of gap follow it.
    l.summary = QRect(left, l.name.bottom() + 1 + 3, width, summaryHeight);
    l.use = QRect(left, l.summary.bottom() + 1 + 3, width, useHeight);
}

// The row across the whole width of the list: the view may lay its items out only as wide as their
// size hint, and paint, clicks and tool tips must agree.
QRect rowRect(const QStyleOptionViewItem& option) {
    QRect row = option.rect;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        row.setRight(view->viewport()->width() - 1);
    return row;
}

} // namespace

SetupRowFonts SetupRowFonts::from(const QFont& base) {
    // Built from the option's font on every call, so a change of the view's font needs no
    // invalidation.
    return {textFont(TextRole::body, base, QFont::DemiBold),
            textFont(TextRole::caption2, base, QFont::DemiBold), textFont(TextRole::callout, base),
            textFont(TextRole::caption, base)};
}

QString elidedLine(const QString& text, const QFontMetrics& metrics, int width) {
    // The text is cut to measuredLimit characters before it is measured, and a negative width is
    // clamped to 0.
    return metrics.elidedText(boundedLine(text, measuredLimit), Qt::ElideRight, std::max(width, 0));
}

SetupRowLayout setupRowLayout(const QRect& row, const SetupRowFonts& fonts, const QString& name,
                              bool isCurrent) {
    SetupRowLayout l;
    const int middle = row.top() + row.height() / 2;
    l.thumbnail = QRect(row.left() + sideMargin, middle - plateHeight / 2, plateWidth, plateHeight);
    // right() + 1 is the row's end, so the button sits sideMargin in from the right edge, centred
    // on the row like the thumbnail.
    l.menuButton = QRect(row.right() + 1 - sideMargin - menuButtonSize, middle - menuButtonSize / 2,
                         menuButtonSize, menuButtonSize);
    const int left = l.thumbnail.right() + 1 + columnSpacing;
    // The text column runs from columnSpacing past the thumbnail to minimumGap short of the menu
    // button, and its width never goes below 0.
    placeLines(l, row, fonts, left, std::max(l.menuButton.left() - minimumGap - left, 0));
    const QFontMetrics badgeMetrics(fonts.badge);
    // The badge is the "Current" text plus 12 points across and 3 points more than the badge
    // font's line height.
    const QSize badgeSize(badgeMetrics.horizontalAdvance(currentText()) + 12, badgeMetrics.height() + 3);
    // Example: a line width of 300 and a badge 60 wide leave 300 − 6 − 60 = 234 for a current
    // setup's name.
    const int nameRoom = l.name.width() - (isCurrent ? badgeSpacing + badgeSize.width() : 0);
    const QFontMetrics nameMetrics(fonts.name);
    l.nameText = elidedLine(name, nameMetrics, nameRoom);
    // The name's rectangle shrinks to the elided text's own width, so the badge follows right
    // after the text and the name's tool tip covers only the text. The clamp keeps the width
    // within 0 to nameRoom.
    l.name.setWidth(std::clamp(nameMetrics.horizontalAdvance(l.nameText), 0, std::max(nameRoom, 0)));
    if (isCurrent)
        l.badge =
            QRect(QPoint(l.name.right() + 1 + badgeSpacing, l.name.center().y() - badgeSize.height() / 2),
                  badgeSize);
    return l;
}

SetupRowDelegate::SetupRowDelegate(Executor& executor, DockContents* dockContents, Wallpapers* wallpapers,
                                   QWidget* parent)
    : QStyledItemDelegate(parent), m_executor(executor), m_dockContents(dockContents),
      m_wallpapers(wallpapers), m_thumbnails(thumbnailsKept), m_menuIcons(8) {
    // Either source may be null, and only the ones given can empty the caches.
    if (dockContents)
        connect(dockContents, &DockContents::tilesChanged, this, &SetupRowDelegate::clearThumbnails);
    if (wallpapers)
        connect(wallpapers, &Wallpapers::imagesChanged, this, &SetupRowDelegate::clearThumbnails);
}

SetupRowDelegate::~SetupRowDelegate() = default;

void SetupRowDelegate::clearThumbnails() {
    // The menu-icon cache is emptied too, and then the viewport is repainted so every row draws
    // again with fresh thumbnails.
    m_thumbnails.clear();
    m_menuIcons.clear();
    if (auto* view = qobject_cast<QAbstractItemView*>(parent()))
        view->viewport()->update();
}

QImage SetupRowDelegate::thumbnail(const DisplaySetup& setup, qreal devicePixelRatio) const {
    // A kept image is reused only for the same device pixel ratio and the same displays, target
    // display and dock style it was drawn from; any difference redraws it under the same id.
    if (const Thumbnail* kept = m_thumbnails.object(setup.id))
        if (kept->image.devicePixelRatio() == devicePixelRatio && kept->drawn.displays == setup.displays &&
            kept->drawn.targetDisplayUUID == setup.targetDisplayUUID && kept->drawn.dock == setup.dock)
            return kept->image;
    // A picture only, never shown: a fresh view each time carries no motion from another setup.
    DisplayArrangementView renderer(m_executor, m_dockContents, m_wallpapers,
                                    qobject_cast<QWidget*>(parent()));
    renderer.hide();
    renderer.setDensity(DisplayArrangementView::Density::thumbnail);
    // 92 × 54 is the thumbnail inside its plate's padding.
    renderer.resize(92, 54);
    renderer.setDisplays(setup.displays);
    renderer.setTargetUUID(setup.targetDisplayUUID);
    renderer.setStyle(setup.dock);
    // The executor's present time is the moment the arrangement is drawn at.
    QImage image = renderer.renderAt(m_executor.now(), devicePixelRatio);
    // insert replaces any entry already under this id. The cache owns the Thumbnail and may delete
    // it at once, so the local image is returned rather than the cached one.
    m_thumbnails.insert(setup.id, new Thumbnail{image, setup});
    return image;
}

SetupRowLayout SetupRowDelegate::layoutFor(const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // The delegate must serve a view whose model is a SetupsListModel, because this cast is not
    // checked.
    const auto* list = static_cast<const SetupsListModel*>(index.model());
    return setupRowLayout(rowRect(option), SetupRowFonts::from(option.font),
                          list->setupAt(index.row()).displayName(), list->isCurrent(index.row()));
}

void SetupRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const auto* list = static_cast<const SetupsListModel*>(index.model());
    const DisplaySetup& setup = list->setupAt(index.row());
    const bool isCurrent = list->isCurrent(index.row());
    const SetupRowLayout l = layoutFor(option, index);
    const QPalette& palette = option.palette;
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRect row = rowRect(option);
    // A separator under every row but the last, from the text column's left edge to sideMargin
    // short of the row's right edge.
    if (index.row() + 1 < list->rowCount())
        p.fillRect(QRect(l.name.left(), row.bottom(), row.right() - sideMargin - l.name.left(), 1),
                   withOpacity(palette.color(QPalette::WindowText), 0.1));
    // Focus shows as a faint accent fill with a ring around it, inset 2 across and 1 down.
    if (option.state & QStyle::State_HasFocus) {
        p.fillRect(row.adjusted(2, 1, -2, -1), withOpacity(palette.color(QPalette::Highlight), 0.12));
        paintFocusRing(p, row.adjusted(2, 1, -2, -1), 6, palette);
    }
    QPainterPath plate;
    plate.addRoundedRect(l.thumbnail, 8, 8);
    p.fillPath(plate, withOpacity(palette.color(QPalette::WindowText), 0.045));
    // A ratio of 1 when the option has no widget.
    const qreal ratio = option.widget ? option.widget->devicePixelRatioF() : 1;
    // Offset by 5 so the image sits inside the plate's 5-point padding.
    p.drawImage(l.thumbnail.topLeft() + QPoint(5, 5), thumbnail(setup, ratio));
    paintTexts(p, option, l, setup, isCurrent, index.data(SetupsListModel::useLineRole).toString());
    paintMenuButton(p, palette, l.menuButton);
    p.restore();
}

void SetupRowDelegate::paintTexts(QPainter& p, const QStyleOptionViewItem& option, const SetupRowLayout& l,
                                  const DisplaySetup& setup, bool isCurrent, const QString& use) const {
    const QPalette& palette = option.palette;
    const SetupRowFonts fonts = SetupRowFonts::from(option.font);
    const QColor text = palette.color(QPalette::WindowText);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.setFont(fonts.name);
    p.setPen(text);
    p.drawText(l.name, flags, l.nameText);
    if (isCurrent) {
        const QColor accent = palette.color(QPalette::Highlight);
        const QColor fill = withOpacity(accent, 0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(l.badge, l.badge.height() / 2.0, l.badge.height() / 2.0);
        p.setFont(fonts.badge);
        p.setPen(badgeText(palette));
        p.drawText(l.badge, Qt::AlignCenter | Qt::TextSingleLine, currentText());
    }
    p.setFont(fonts.summary);
    p.setPen(textColour(palette, TextColour::secondary));
    p.drawText(l.summary, flags,
               elidedLine(setupSummary(setup), QFontMetrics(fonts.summary), l.summary.width()));
    p.setFont(fonts.use);
    p.setPen(textColour(palette, TextColour::tertiary));
    p.drawText(l.use, flags, elidedLine(use, QFontMetrics(fonts.use), l.use.width()));
}

void SetupRowDelegate::paintMenuButton(QPainter& p, const QPalette& palette, const QRect& rect) const {
    const QColor colour = textColour(palette, TextColour::secondary);
    // A copy (shared, not deep): QCache may delete what it is handed at once.
    QPixmap icon;
    // Keyed by RGBA, so each colour the secondary text takes, as the theme changes, gets its own
    // icon, with up to 8 kept.
    if (const QPixmap* cached = m_menuIcons.object(colour.rgba())) {
        icon = *cached;
    } else {
        icon = QPixmap(symbolImage(Symbol::ellipsisCircle, colour, menuIconSize));
        m_menuIcons.insert(colour.rgba(), new QPixmap(icon));
    }
    const QSize size(menuIconSize, menuIconSize);
    p.drawPixmap(QRect(rect.center() - QPoint(size.width() / 2, size.height() / 2), size), icon);
}

QSize SetupRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The width is the one offered and every row has the same height, while rowRect stretches the
    // painted row to the viewport in any case.
    return {option.rect.width(), setupRowHeight};
}

bool SetupRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The menu opens on the press, as a pop-up button's does.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect button = layoutFor(option, index).menuButton;
        // Only the left button on the menu button's rectangle counts. Any other press goes to the
        // base class, which handles the row as usual.
        if (mouse->button() == Qt::LeftButton && button.contains(mouse->position().toPoint())) {
            // Returning true takes the press, so the view does no press handling of its own.
            Q_EMIT menuRequested(index, button);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool SetupRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const SetupRowLayout l = layoutFor(option, index);
    QString tip;
    // The menu button is checked first. Since the name's rectangle is only as wide as its elided
    // text, pointing beyond the name shows no tip.
    if (l.menuButton.contains(event->pos()))
        tip = SetupsListModel::tr("More");
    else if (l.name.contains(event->pos()))
        tip = index.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty()) {
        // No tip for the rest of the row: any tip still showing is hidden, and the event is still
        // taken.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), plainToolTip(tip), view->viewport(),
                       l.menuButton.contains(event->pos()) ? l.menuButton : l.name);
    return true;
}

} // namespace plenthorn
