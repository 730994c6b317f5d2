#pragma once
// A miniature of the connected displays as they are arranged: one tile per display, scaled to fit
// the view and centred; the display that holds the Dock shows the Dock and sits on top. With a
// selection callback the tiles are buttons: a click reports the display's UUID, and hovering a
// display that can take the Dock shows a ghost Dock where it would go. The tiles are Tab stops of
// their own, left to right, with a focus ring; Space or Return reports the focused one. Everything
// comes through the setters; the view reads nothing else but the Dock's items and the desktop
// pictures (a new picture fades in while the view is shown), and calls nothing but its callback.
// Main thread.
#include "engine/dock_style.h"
#include "views/arrangement_layout.h"
#include "views/arrangement_motion.h"
#include "views/display_tile.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace plenthorn {

class AnimationTicker;
class DockContents;
class Executor;
class Wallpapers;

class DisplayArrangementView : public QWidget {
    Q_OBJECT
public:
    using Density = ArrangementDensity;
    using SelectCallback = std::function<void(const QString& uuid)>;

    // A tile as drawn: its content, its rectangle in the view, and its stacking (the target's is 1).
    struct PlacedTile {
        DisplayTile tile;
        QRectF rect;
        int stacking = 0;
    };

    // `executor` gives the animations their clock. `dockContents` and `wallpapers` may be null (no
    // Dock items, no pictures); all must outlive the view.
    DisplayArrangementView(Executor& executor, DockContents* dockContents, Wallpapers* wallpapers,
                           QWidget* parent = nullptr);
    ~DisplayArrangementView() override;

    static ArrangementLayout layout(const std::vector<DisplaySnapshot>& displays, Density density,
                                    QSizeF size);

    void setDisplays(std::vector<DisplaySnapshot> displays);
    void setTargetUUID(std::optional<QString> uuid);
    void setStyle(const DockStyle& style);
    void setDensity(Density density);
    void setUnavailableUUIDs(QSet<QString> uuids);
    void setTholmEdges(QHash<QString, DockEdge> edges);
    // An empty callback makes the tiles pictures only.
    void setOnSelect(SelectCallback onSelect);

    const std::vector<DisplaySnapshot>& displays() const { return m_displays; }
    const std::optional<QString>& targetUUID() const { return m_targetUUID; }
    const DockStyle& style() const { return m_style; }
    Density density() const { return m_density; }
    const QSet<QString>& unavailableUUIDs() const { return m_unavailableUUIDs; }
    const QHash<QString, DockEdge>& tholmEdges() const { return m_tholmEdges; }
    bool isInteractive() const { return static_cast<bool>(m_onSelect); }
    const std::optional<QString>& hoveredUUID() const { return m_hoveredUUID; }
    // The displays whose desktop pictures the view holds: only those it shows.
    QList<QString> picturedUUIDs() const { return m_pictures.keys(); }

    // In drawing order: the order of `displays`, the target last.
    std::vector<PlacedTile> placedTiles() const;
    // The topmost tile whose rectangle holds the point.
    std::optional<PlacedTile> tileAt(QPointF point) const;
    // Reports a click on a tile, as the tile's button does.
    void select(const QString& uuid);
    // The tiles in Tab order: left to right, then top to bottom.
    std::vector<QString> tabOrder() const;
    // The tile that has the keyboard focus while the view has it.
    const std::optional<QString>& focusedUUID() const { return m_focusedUUID; }
    // Room the focus ring takes outside a tile.
    static constexpr double focusRingOutset = 7;
    // The view as it looks at `t`; paintEvent draws it at now.
    QImage renderAt(Instant t, qreal devicePixelRatio) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changed();
    void pointerAt(std::optional<QPointF> point);
    void setHovered(std::optional<QString> uuid);
    void setPressed(std::optional<QString> uuid);
    void setFocusedTile(std::optional<QString> uuid);
    void paintFocusRing(QPainter& painter) const;
    TileSources sourcesFor(const QString& uuid) const;
    // Takes the displays' desktop pictures; one that changed fades in over the last if `animated`.
    void takePictures(bool animated);

    Executor& m_executor;
    QPointer<DockContents> m_dockContents;
    QPointer<Wallpapers> m_wallpapers;
    std::vector<DisplaySnapshot> m_displays;
    std::optional<QString> m_targetUUID;
    DockStyle m_style;
    Density m_density = Density::regular;
    QSet<QString> m_unavailableUUIDs;
    QHash<QString, DockEdge> m_tholmEdges;
    SelectCallback m_onSelect;
    std::optional<QString> m_hoveredUUID;
    std::optional<QString> m_pointerTile; // the tile under the pointer, as last reported
    std::optional<QString> m_pressedUUID; // the tile whose button is held down
    std::optional<QString> m_focusedUUID;
    bool m_pressInside = false;
    QHash<QString, QImage> m_pictures;         // the desktop picture each display shows
    QHash<QString, QImage> m_previousPictures; // what a new one fades in over
    ArrangementMotion m_motion;
    AnimationTicker* m_ticker;
};

} // namespace plenthorn
