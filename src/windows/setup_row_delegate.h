#pragma once
// Paints the Setups page's rows: the arrangement thumbnail on its plate, the name (elided, with the
// "Current" badge), the summary and use lines, and the "…" menu button; reports clicks on that
// button. Thumbnails are drawn for the rows being painted only and kept in a bounded cache. Colours
// come from the view's palette at paint time. Main thread.
#include "windows/setups_list_model.h"

#include <QCache>
#include <QFont>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QUuid>

namespace plenthorn {

class DockContents;
class Executor;
class Wallpapers;

// Every row has the same height: the 64-point thumbnail plate with 3 + 6 points above and below.
inline constexpr int setupRowHeight = 82;

// The row's fonts, derived from the view's font.
struct SetupRowFonts {
    QFont name, badge, summary, use;
    static SetupRowFonts from(const QFont& base);
};

// Where a row's parts go within `row`, and the name as it is drawn there.
struct SetupRowLayout {
    QRect thumbnail; // the plate; the arrangement sits 5 points inside it
    QRect name;
    QString nameText; // elided with "…" when it does not fit; always one line
    QRect badge;      // empty unless current
    QRect summary;
    QRect use;
    QRect menuButton;
};
SetupRowLayout setupRowLayout(const QRect& row, const SetupRowFonts& fonts, const QString& name,
                              bool isCurrent);

// `text` on one line, within `width`: line breaks become spaces, and it ends in "…" when cut. Only
// a bounded prefix is measured, so a huge text costs no more than a long one.
QString elidedLine(const QString& text, const QFontMetrics& metrics, int width);

class SetupRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The sources draw the thumbnails; `dockContents` and `wallpapers` may be null. The "Last used"
    // lines are the list's, as it last wrote them.
    SetupRowDelegate(Executor& executor, DockContents* dockContents, Wallpapers* wallpapers, QWidget* parent);
    ~SetupRowDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The thumbnail of a setup at this pixel ratio: from the cache, or drawn now and kept.
    QImage thumbnail(const DisplaySetup& setup, qreal devicePixelRatio) const;
    qsizetype cachedThumbnails() const { return m_thumbnails.count(); }
    // Wallpapers, Dock items or colours changed: every thumbnail is drawn again when next shown.
    void clearThumbnails();

Q_SIGNALS:
    // The "…" button of the row at `index` was clicked; `anchor` is the button in view coordinates.
    void menuRequested(const QModelIndex& index, const QRect& anchor);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    struct Thumbnail {
        QImage image;
        DisplaySetup drawn; // what it shows; a setup that changed since is drawn again
    };
    SetupRowLayout layoutFor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintTexts(QPainter& p, const QStyleOptionViewItem& option, const SetupRowLayout& l,
                    const DisplaySetup& setup, bool isCurrent, const QString& use) const;
    void paintMenuButton(QPainter& p, const QPalette& palette, const QRect& rect) const;

    Executor& m_executor;
    QPointer<DockContents> m_dockContents;
    QPointer<Wallpapers> m_wallpapers;
    mutable QCache<QUuid, Thumbnail> m_thumbnails;
    mutable QCache<QRgb, QPixmap> m_menuIcons;
};

} // namespace plenthorn
