/*
 * Grabs a shown window into an opaque RGB32 image and judges its widgets by their pixels: contrast
 * of labels, list items, the painted Setups rows and push-button fills, and the outlines of
 * controls. Placement is judged from geometry, first against the widget's ancestors (a scroll
 * viewport clips only across) and then against the screen's available area or a rectangle to keep
 * clear, each with the expected window frame added. Focus is judged by grabbing the window with
 * and without the focus on each stop that Tab reaches, until a stop's name repeats. Each check
 * returns TextFault entries that name the widget and its text, rather than stopping at the first
 * fault.
 */
#include "windows/view_check.h"

#include "ui/text_style.h"
#include "views/display_arrangement_view.h"
#include "views/edge_picker.h"
#include "windows/screen_fit.h"
#include "windows/setup_row_delegate.h"
#include "windows/setups_list_model.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <QTextDocument>

#include <cmath>
#include <optional>

namespace plenthorn::testing {

namespace {

// The colour with the most pixels in `counts`.
QColor mostCommon(const QHash<QRgb, int>& counts) {
    // An empty count leaves black. On a tie, the colour met first in the hash's order wins,
    // because only a strictly larger count replaces it.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// Names the widget by class, then by #objectName when one is set, with at most 40 characters of
// its text. A QLabel named title showing Desk gives QLabel#title "Desk".
QString describe(const QWidget* widget, const QString& text) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u'#' + widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text.left(40));
}

// The result has the widget's size, placed at its top-left corner mapped into window coordinates.
QRect inWindow(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The part of `widget` its ancestors let show; a scroller's viewport clips only across (the page
// scrolls up and down).
bool isFullyShown(const QWidget* widget, const QWidget* window) {
    // Each ancestor up to the window bounds the rect across. Top and bottom are checked only until
    // a scroll area's viewport is met; acrossOnly then stays set for every ancestor above it.
    const QRect rect = inWindow(widget, window);
    bool acrossOnly = false;
    for (const QWidget* a = widget->parentWidget(); a; a = a->parentWidget()) {
        const QRect area = inWindow(a, window);
        const auto* scroller = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
        acrossOnly = acrossOnly || (scroller && scroller->viewport() == a);
        if (rect.left() < area.left() || rect.right() > area.right())
            return false;
        if (!acrossOnly && (rect.top() < area.top() || rect.bottom() > area.bottom()))
            return false;
        // The walk stops at the window, so no parent of the window takes part.
        if (a == window)
            break;
    }
    return true;
}

// The colour most of `rect` is painted in: what the text sits on.
QColor backgroundIn(const QImage& image, const QRect& rect) {
    QHash<QRgb, int> counts;
    // Only the part of rect that lies inside the image is counted, so a rect wholly outside it
    // gives black.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    return mostCommon(counts);
}

// Matches the whole outside text or, for one of 12 or more characters, its first 12. The long name
// "Studio" followed by 94 W is found in an elided label through "StudioWWWWWW"; the 11-character
// markup name must appear whole.
bool showsOutsideText(const QString& text, const QStringList& outside) {
    for (const QString& o : outside)
        if (text.contains(o) || (o.size() >= 12 && text.contains(o.left(12))))
            return true;
    return false;
}

bool textFits(const QLabel* label) {
    // An elided label is judged only across, by the text it actually draws. Any other label is
    // judged in both directions, by the bounding box of its full text laid out in the contents
    // rect, wrapped when word wrap is on.
    const QRect room = label->contentsRect();
    if (const auto* elided = qobject_cast<const ElidedLabel*>(label))
        return label->fontMetrics().horizontalAdvance(elided->shownText()) <= room.width();
    const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
    const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

QString plainOf(const QString& toolTip) {
    // A rich tooltip is flattened to plain text, so the comparison with the label's text is made
    // on the words the tooltip shows rather than on its markup.
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

void checkLabel(const QLabel* label, const QWidget* window, const QImage& image,
                const TextCheckOptions& options, QList<TextFault>& faults) {
    const auto fault = [&](const QString& message) {
        faults.append({label, describe(label, label->text()) + message});
    };
    if (!isFullyShown(label, window))
        fault(QStringLiteral(" lies outside the window's visible area"));
    if (!textFits(label))
        fault(QStringLiteral(" does not fit and is not elided"));
    // Only an elided label that actually cuts its text needs the whole text as its tooltip.
    if (const auto* elided = qobject_cast<const ElidedLabel*>(label);
        elided && elided->isElided() && plainOf(label->toolTip()) != label->text())
        fault(QStringLiteral(" is elided without its whole text as tooltip"));
    // Rich text would render the markup inside a name or error instead of showing it.
    if (showsOutsideText(label->text(), options.outsideTexts) && label->textFormat() != Qt::PlainText)
        fault(QStringLiteral(" shows outside text as markup"));
    const QRect shown = label->visibleRegion().boundingRect();
    // Disabled labels are exempt from the contrast check, and a label with no visible part has
    // nothing to measure.
    if (!label->isEnabled() || shown.isEmpty()) // scrolled out of sight
        return;
    // The background is sampled only from the label's visible part, mapped into the window image.
    const QColor behind = backgroundIn(image, QRect(label->mapTo(window, shown.topLeft()), shown.size()));
    // The foreground colour is first composited over that background, so a translucent text colour
    // is measured as it actually appears.
    const QColor text = composite(label->palette().color(label->foregroundRole()), behind);
    if (const double ratio = contrastRatio(text, behind); ratio < options.minimumContrast)
        fault(QStringLiteral(" contrast %1 (text %2 on %3)")
                  .arg(ratio, 0, 'f', 2)
                  .arg(text.name(), behind.name()));
}

void checkList(const QListWidget* list, const QWidget* window, const QImage& image,
               const TextCheckOptions& options, QList<TextFault>& faults) {
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        // The item's rect is in the viewport's coordinates, so it is mapped from the viewport, not
        // from the list, into the window.
        const QRect rect(list->viewport()->mapTo(window, list->visualItemRect(item).topLeft()),
                         list->visualItemRect(item).size());
        const QColor behind = backgroundIn(image, rect);
        // A selected item is measured in the highlighted-text colour, since that is the role it is
        // drawn in.
        const QPalette::ColorRole role = item->isSelected() ? QPalette::HighlightedText : QPalette::Text;
        const QColor text = composite(list->palette().color(role), behind);
        if (const double ratio = contrastRatio(text, behind); ratio < options.minimumContrast)
            faults.append({list, describe(list, item->text()) +
                                     QStringLiteral(" item contrast %1").arg(ratio, 0, 'f', 2)});
    }
}

// A push button's text on its own fill (inside its frame): a prominent or link look must follow the
// palette as the theme changes.
void checkButtonContrast(const QPushButton* button, const QWidget* window, const QImage& image,
                         const TextCheckOptions& options, QList<TextFault>& faults) {
    // A disabled button, or one that is partly clipped, is skipped because its fill cannot be
    // sampled whole.
    if (!button->isEnabled() || !button->visibleRegion().boundingRect().contains(button->rect()))
        return;
    // The rect is inset by 3 pixels on each side, so the frame's edge does not count toward the
    // fill behind the text.
    const QRect inner = inWindow(button, window).adjusted(3, 3, -3, -3);
    const QColor behind = backgroundIn(image, inner);
    const QColor text = composite(button->palette().color(QPalette::ButtonText), behind);
    if (const double ratio = contrastRatio(text, behind); ratio < options.minimumContrast)
        faults.append(
            {button, describe(button, button->text()) + QStringLiteral(" contrast %1 (text %2 on %3)")
                                                            .arg(ratio, 0, 'f', 2)
                                                            .arg(text.name(), behind.name())});
}

// The strongest contrast any pixel of `rect` reaches against the colour most of it is painted in: what
// a painted text's strokes show against what is behind them.
double paintedTextContrast(const QImage& image, const QRect& rect, QColor* behindOut) {
    const QColor behind = backgroundIn(image, rect);
    // Starts at 1, the ratio of any colour to itself, so an area where nothing stands out yields 1
    // and fails any minimum above that. behindOut receives the background and must not be null.
    double best = 1;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, contrastRatio(QColor::fromRgb(image.pixel(x, y)), behind));
    *behindOut = behind;
    return best;
}

// The Setups page paints its rows: the name, the "Current" badge, the summary and the use line.
void checkSetupRows(const QListView* list, const QWidget* window, const QImage& image,
                    const TextCheckOptions& options, QList<TextFault>& faults) {
    // Only a list showing SetupsListModel rows is checked. A QListWidget is a list view too, so it
    // reaches this point and returns at once.
    const auto* rows = qobject_cast<const SetupsListModel*>(list->model());
    if (!rows)
        return;
    const SetupRowFonts fonts = SetupRowFonts::from(list->font());
    for (int row = 0; row < rows->rowCount(); ++row) {
        QRect rect = list->visualRect(rows->index(row));
        // The row is widened to the viewport's last pixel column before it is laid out, and a row
        // that is not wholly inside the viewport is skipped.
        rect.setRight(list->viewport()->width() - 1);
        if (!list->viewport()->rect().contains(rect))
            continue; // scrolled out of whole sight
        // The parts' rectangles come from setupRowLayout, given the row rect, fonts, name and
        // current flag. They stay in viewport coordinates until they are shifted by origin.
        const SetupRowLayout l =
            setupRowLayout(rect, fonts, rows->setupAt(row).displayName(), rows->isCurrent(row));
        const QPoint origin = list->viewport()->mapTo(window, QPoint(0, 0));
        const std::pair<const char*, QRect> parts[] = {
            {"name", l.name}, {"badge", l.badge}, {"summary", l.summary}, {"use line", l.use}};
        for (const auto& [part, area] : parts) {
            // A part the layout leaves empty has nothing painted to measure.
            if (area.isEmpty())
                continue;
            QColor behind;
            // Painted text has no palette role to read, so the strongest pixel against the area's
            // commonest colour stands for the text's contrast.
            const double ratio = paintedTextContrast(image, area.translated(origin), &behind);
            if (ratio < options.minimumContrast)
                faults.append({list, describe(list, rows->setupAt(row).displayName()) +
                                         QStringLiteral(" row %1 %2 contrast %3 on %4")
                                             .arg(row)
                                             .arg(QString::fromLatin1(part))
                                             .arg(ratio, 0, 'f', 2)
                                             .arg(behind.name())});
        }
    }
}

} // namespace

// The frame from expectedFrame is added around the window's geometry. Any overlap with keepClear
// is a single fault that lists both rectangles.
QList<TextFault> coverFaults(QWidget* window, const QRect& keepClear) {
    const QRect framed = window->geometry().marginsAdded(expectedFrame(*window));
    if (!framed.intersects(keepClear))
        return {};
    return {{window, QStringLiteral("the window with its frame (%1, %2, %3 × %4) covers (%5, %6, %7 × %8)")
                         .arg(framed.x())
                         .arg(framed.y())
                         .arg(framed.width())
                         .arg(framed.height())
                         .arg(keepClear.x())
                         .arg(keepClear.y())
                         .arg(keepClear.width())
                         .arg(keepClear.height())}};
}

QList<TextFault> textFaults(QWidget* window, const TextCheckOptions& options) {
    // One grab serves every check below, and RGB32 makes every pixel opaque, so the contrast
    // measures see solid colours.
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<TextFault> faults;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            checkLabel(label, window, image, options, faults);
    for (const QListWidget* list : window->findChildren<QListWidget*>())
        if (list->isVisible())
            checkList(list, window, image, options, faults);
    // List widgets pass through here too, and checkSetupRows ignores them unless their model is
    // SetupsListModel.
    for (const QListView* list : window->findChildren<QListView*>())
        if (list->isVisible())
            checkSetupRows(list, window, image, options, faults);
    const auto add = [&](const QWidget* widget, const QString& text, const char* message) {
        faults.append({widget, describe(widget, text) + QString::fromLatin1(message)});
    };
    // Buttons of every kind are checked for placement. Only push buttons are also checked for
    // width against their size hint and for contrast on their fill.
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        if (!isFullyShown(button, window))
            add(button, button->text(), " lies outside the window's visible area");
        if (qobject_cast<const QPushButton*>(button) && button->width() < button->sizeHint().width())
            add(button, button->text(), " is narrower than its text");
        if (const auto* push = qobject_cast<const QPushButton*>(button))
            checkButtonContrast(push, window, image, options, faults);
    }
    // Combo boxes are checked for placement only, named by their current text.
    for (const QComboBox* box : window->findChildren<QComboBox*>())
        if (box->isVisible() && !isFullyShown(box, window))
            add(box, box->currentText(), " lies outside the window's visible area");
    return faults;
}

QList<TextFault> screenFaults(QWidget* window) {
    const QScreen* screen = window->screen();
    // A window that is on no screen cannot be measured, so that is itself a fault.
    if (!screen)
        return {{window, QStringLiteral("the window is on no screen")}};
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedFrame(*window);
    const QRect framed = window->geometry().marginsAdded(frame);
    // The framed window must lie wholly within the available area, which leaves out the parts the
    // window system reserves.
    if (area.contains(framed))
        return {};
    return {{window, QStringLiteral("the window with its frame (%1, %2, %3 × %4) leaves the screen's area "
                                    "(%5, %6, %7 × %8)")
                         .arg(framed.x())
                         .arg(framed.y())
                         .arg(framed.width())
                         .arg(framed.height())
                         .arg(area.x())
                         .arg(area.y())
                         .arg(area.width())
                         .arg(area.height())}};
}

namespace {

// A pixel whose contrast ratio against the background is 1.1 or more counts as drawn; anything
// below that counts as background.
constexpr double visibleStep = 1.1; // a pixel this far from the background is drawn

// The colour most of the band just outside `rect` is painted in.
QColor around(const QImage& image, const QRect& rect) {
    QHash<QRgb, int> counts;
    // Counts a 3-pixel band outside rect, clipped to the image. For a 10 by 10 rect well inside
    // the image, that is 16 by 16, or 256 pixels, less the 100 inside: 156 counted.
    const QRect outer = rect.adjusted(-3, -3, 3, 3).intersected(image.rect());
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!rect.contains(x, y))
                ++counts[image.pixel(x, y)];
    return mostCommon(counts);
}

// How far the first thing drawn stands out, met walking from `from` by `step` inside `rect`: the
// strongest of its first three pixels; 1 when nothing is drawn on the way.
double edgeContrast(const QImage& image, const QRect& rect, QPoint from, QPoint step, const QColor& behind) {
    // Skips background pixels, then takes the strongest of the first drawn pixel and up to two
    // after it. An outline whose first pixel is faint is therefore judged by the pixels behind it
    // as well.
    for (QPoint at = from; rect.contains(at); at += step) {
        if (contrastRatio(QColor::fromRgb(image.pixel(at)), behind) < visibleStep)
            continue;
        double best = 1;
        for (int i = 0; i < 3 && rect.contains(at); ++i, at += step)
            best = std::max(best, contrastRatio(QColor::fromRgb(image.pixel(at)), behind));
        return best;
    }
    return 1;
}

// The part of `widget` that marks it as a control, in window coordinates; none for others.
std::optional<QRect> outlinedArea(const QWidget* widget, const QWidget* window) {
    const QRect rect = inWindow(widget, window);
    // The edge picker's choice is tested first, and its outline is its glyph frame, shifted from
    // the button's coordinates into the window's.
    if (const auto* choice = qobject_cast<const EdgePickerButton*>(widget))
        return choice->glyphFrame().toAlignedRect().translated(rect.topLeft());
    if (const auto* push = qobject_cast<const QPushButton*>(widget))
        return push->isFlat() ? std::nullopt : std::optional(rect);
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QSlider*>(widget) ||
        qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget))
        return rect;
    return std::nullopt;
}

bool wholeOnScreen(const QWidget* widget) {
    // True only when the bounding rect of the visible region spans the widget's whole rect.
    return widget->visibleRegion().boundingRect() == widget->rect();
}

} // namespace

QList<TextFault> controlFaults(QWidget* window) {
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<TextFault> faults;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // Hidden, disabled or clipped widgets are skipped, because their outline cannot be sampled
        // whole.
        if (!widget->isVisible() || !widget->isEnabled() || !wholeOnScreen(widget))
            continue;
        const std::optional<QRect> area = outlinedArea(widget, window);
        if (!area)
            continue;
        // The background is the commonest colour in the band just outside the control's area.
        const QColor behind = around(image, *area);
        QRect drawn;
        // drawn grows into the bounding box of every pixel that stands out. The four walks below
        // therefore cross what is painted, even when it sits off the area's centre.
        for (int y = area->top(); y <= area->bottom(); ++y)
            for (int x = area->left(); x <= area->right(); ++x)
                if (contrastRatio(QColor::fromRgb(image.pixel(x, y)), behind) >= visibleStep)
                    drawn |= QRect(x, y, 1, 1);
        const QPoint c = drawn.isEmpty() ? area->center() : drawn.center();
        const double sides[] = {
            edgeContrast(image, *area, QPoint(area->left(), c.y()), QPoint(1, 0), behind),
            edgeContrast(image, *area, QPoint(area->right(), c.y()), QPoint(-1, 0), behind),
            edgeContrast(image, *area, QPoint(c.x(), area->top()), QPoint(0, 1), behind),
            edgeContrast(image, *area, QPoint(c.x(), area->bottom()), QPoint(0, -1), behind),
        };
        // The weakest side decides. Sides of 4.2, 4.2, 2.8 and 4.2 give 2.80, which is below 3, so
        // one fault is added naming the button's text or the accessible name.
        const double weakest = *std::min_element(std::begin(sides), std::end(sides));
        if (weakest < 3) {
            const auto* button = qobject_cast<const QAbstractButton*>(widget);
            faults.append({widget, describe(widget, button ? button->text() : widget->accessibleName()) +
                                       QStringLiteral(" outline contrast %1 against %2")
                                           .arg(weakest, 0, 'f', 2)
                                           .arg(behind.name())});
        }
    }
    return faults;
}

namespace {

// The focused control, and for an arrangement the tile that has the focus inside it.
QString stopName(const QWidget* focus) {
    // A button with text is named by that text, and other controls by their accessible name. For
    // an arrangement, the focused tile's UUID is appended, so each tile counts as its own stop
    // when focusFaults looks for a repeated name.
    const auto* button = qobject_cast<const QAbstractButton*>(focus);
    QString name =
        describe(focus, button && !button->text().isEmpty() ? button->text() : focus->accessibleName());
    if (const auto* view = qobject_cast<const DisplayArrangementView*>(focus))
        name += QStringLiteral(" tile ") + view->focusedUUID().value_or(QString());
    return name;
}

// Counts the pixels of rect that change at 3:1 or more between the two grabs, so only marks the
// focus draws or removes are counted.
int focusMarkPixels(const QImage& with, const QImage& without, const QRect& rect) {
    int count = 0;
    const QRect r = rect.intersected(with.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count +=
                contrastRatio(QColor::fromRgb(with.pixel(x, y)), QColor::fromRgb(without.pixel(x, y))) >= 3;
    return count;
}

QImage grabbed(QWidget* window) {
    // Posted events are delivered first, so the repaint that follows a focus change is in the
    // grab.
    QCoreApplication::sendPostedEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

namespace {

// Whether `focus`, the focused control of `window`, shows it: a mark at least twice its shorter side
// in pixels (for an arrangement, its focused tile's) that changes at 3:1 or more when the focus goes.
std::optional<TextFault> hiddenFocus(QWidget* window, QWidget* focus, int press) {
    // Grabs with the focus, clears it and grabs again, then gives it back and flushes events, so
    // the walk in focusFaults goes on from the same stop.
    const QImage with = grabbed(window);
    focus->clearFocus();
    const QImage without = grabbed(window);
    focus->setFocus(Qt::OtherFocusReason);
    QCoreApplication::sendPostedEvents();
    const QRect rect = inWindow(focus, window);
    // A tile of an arrangement is a stop of its own: its mark is measured against the tile.
    QRect stop = rect;
    // For an arrangement, the tile whose display UUID is the focused one sets the needed size. Its
    // rect is shifted from the view's coordinates into the window's.
    if (const auto* view = qobject_cast<const DisplayArrangementView*>(focus))
        for (const auto& placed : view->placedTiles())
            if (placed.tile.display.uuid == view->focusedUUID())
                stop = placed.rect.toAlignedRect().translated(rect.topLeft());
    // The need is twice the shorter side: a stop of 80 by 24 needs 48 changed pixels. Those pixels
    // are counted anywhere in the widget's rect.
    const int needed = 2 * std::min(stop.width(), stop.height());
    // With the environment variable set, both crops are saved as images named by the press number,
    // which is -1 for the opening check.
    if (qEnvironmentVariableIsSet("PLENTHORN_FOCUS_DUMP")) {
        with.copy(rect).save(QStringLiteral("/tmp/keys/focus-%1-with.png").arg(press));
        without.copy(rect).save(QStringLiteral("/tmp/keys/focus-%1-without.png").arg(press));
    }
    if (const int pixels = focusMarkPixels(with, without, rect); pixels < needed)
        return TextFault{focus,
                         stopName(focus) + QStringLiteral(" shows its focus in %1 pixels at 3:1, fewer "
                                                          "than %2")
                                               .arg(pixels)
                                               .arg(needed)};
    return std::nullopt;
}

} // namespace

QList<TextFault> focusFaults(QWidget* window) {
    QList<TextFault> faults;
    QSet<QString> seen;
    // At most 80 presses are made, so a window whose names never repeat still ends the walk.
    for (int press = 0; press < 80; ++press) {
        QWidget* from = QApplication::focusWidget();
        // Tab goes to the focused widget when it is in the window; otherwise it goes to the window
        // itself, to start the walk.
        QTest::keyClick(from && from->window() == window ? from : window, Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // A Tab that moves the focus out of the window, or leaves nothing focused, ends the walk
        // with one fault.
        if (!focus || focus->window() != window) {
            faults.append({window, QStringLiteral("Tab leaves the window or reaches nothing")});
            break;
        }
        const QString name = stopName(focus);
        // A name already seen means the Tab order has come back round to its start.
        if (seen.contains(name))
            break; // round
        seen.insert(name);
        if (const auto fault = hiddenFocus(window, focus, press))
            faults.append(*fault);
    }
    return faults;
}

QList<TextFault> openingFocusFaults(QWidget* window) {
    // No key is sent, so the focus must already be inside the window as it opened.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        return {{window, QStringLiteral("nothing in the window has the focus as it opens")}};
    if (const auto fault = hiddenFocus(window, focus, -1))
        return {*fault};
    return {};
}

} // namespace plenthorn::testing
