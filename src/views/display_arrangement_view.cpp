/*
 * A widget that draws the display arrangement and, while it has a select callback, lets the
 * pointer or the keyboard pick a display. The setters store new state, hand any transition to
 * ArrangementMotion (animated only while the view is visible), and kick the AnimationTicker, which
 * keeps repainting while motion runs. Every paint, hit test, Tab step and accessibility query
 * recomputes placedTiles from the current displays, size and density. In that list the target is
 * stacked last, so it draws on top and wins hits. Pictures come from Wallpapers, and the previous
 * picture is kept so a change can crossfade.
 */
#include "views/display_arrangement_view.h"

#include "engine/wallpapers.h"
#include "platform/executor.h"
#include "ui/animation_ticker.h"
#include "ui/control_style.h"
#include "views/dock_contents.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace plenthorn {

void installArrangementAccessibility(); // display_arrangement_accessible.cpp

DisplayArrangementView::DisplayArrangementView(Executor& executor, DockContents* dockContents,
                                               Wallpapers* wallpapers, QWidget* parent)
    : QWidget(parent), m_executor(executor), m_dockContents(dockContents), m_wallpapers(wallpapers),
      m_ticker(new AnimationTicker(this, [this] { return m_motion.isAnimating(m_executor.now()); })) {
    // Installs the accessibility factory before any query about this view can arrive; later calls
    // do nothing.
    installArrangementAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (dockContents)
        connect(dockContents, &DockContents::tilesChanged, this, qOverload<>(&QWidget::update));
    if (wallpapers)
        connect(wallpapers, &Wallpapers::imagesChanged, this, [this] { takePictures(isVisible()); });
}

DisplayArrangementView::~DisplayArrangementView() = default;

ArrangementLayout DisplayArrangementView::layout(const std::vector<DisplaySnapshot>& displays,
                                                 Density density, QSizeF size) {
    return arrangementLayout(displays, density, size);
}

void DisplayArrangementView::changed() {
    m_ticker->kick();
}

void DisplayArrangementView::setDisplays(std::vector<DisplaySnapshot> displays) {
    if (displays == m_displays)
        return;
    m_displays = std::move(displays);
    // If the focused display has left, the focus moves to the first tile in Tab order when the
    // view holds focus and displays remain; otherwise it is cleared.
    if (m_focusedUUID &&
        std::ranges::none_of(m_displays, [&](const auto& d) { return d.uuid == m_focusedUUID; }))
        setFocusedTile(hasFocus() && !m_displays.empty() ? std::optional(tabOrder().front()) : std::nullopt);
    // Pictures for a new set of displays are taken at once, without a fade.
    takePictures(false);
    // ObjectReorder tells assistive tools that the set of tile children changed.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
    changed();
}

void DisplayArrangementView::setTargetUUID(std::optional<QString> uuid) {
    if (uuid == m_targetUUID)
        return;
    // The motion is given the old and the new target before the field is overwritten, because it
    // needs both.
    m_motion.setTarget(m_targetUUID, uuid, m_executor.now(), isVisible());
    m_targetUUID = std::move(uuid);
    changed();
}

void DisplayArrangementView::setStyle(const DockStyle& style) {
    if (style == m_style)
        return;
    // The style being replaced is passed on before it is overwritten, so tiles can blend from it.
    m_motion.setStyle(m_style, m_executor.now(), isVisible());
    m_style = style;
    changed();
}

void DisplayArrangementView::setDensity(Density density) {
    if (density == m_density)
        return;
    // A density change takes effect at once; nothing about it is animated.
    m_density = density;
    changed();
}

void DisplayArrangementView::setUnavailableUUIDs(QSet<QString> uuids) {
    if (uuids == m_unavailableUUIDs)
        return;
    m_unavailableUUIDs = std::move(uuids);
    changed();
}

void DisplayArrangementView::setTholmEdges(QHash<QString, DockEdge> edges) {
    if (edges == m_tholmEdges)
        return;
    m_tholmEdges = std::move(edges);
    changed();
}

void DisplayArrangementView::setOnSelect(SelectCallback onSelect) {
    m_onSelect = std::move(onSelect);
    // Mouse tracking and Tab focus follow isInteractive. When the view is not interactive, the
    // press, hover, pointer tile and cursor are cleared so no stale highlight remains.
    setMouseTracking(isInteractive());
    // A click does not take the focus (it acts at once); Tab does.
    setFocusPolicy(isInteractive() ? Qt::TabFocus : Qt::NoFocus);
    if (!isInteractive()) {
        setPressed(std::nullopt);
        setHovered(std::nullopt);
        m_pointerTile.reset();
        unsetCursor();
    }
    changed();
}

std::vector<DisplayArrangementView::PlacedTile> DisplayArrangementView::placedTiles() const {
    const ArrangementLayout l = layout(m_displays, m_density, size());
    std::vector<PlacedTile> tiles;
    tiles.reserve(m_displays.size());
    for (const DisplaySnapshot& d : m_displays) {
        // A display's Dock edge comes from the tholm edges and falls back to the style's edge.
        DisplayTile tile{d,
                         m_targetUUID == d.uuid,
                         m_hoveredUUID == d.uuid,
                         isInteractive(),
                         m_unavailableUUIDs.contains(d.uuid),
                         m_style,
                         m_tholmEdges.value(d.uuid, m_style.edge),
                         l.scale,
                         m_density};
        // The target has stacking 1. The stable sort keeps the other tiles in display order and
        // puts the target last, so it is painted above its neighbours and tileAt finds it first.
        const int stacking = tile.isTarget ? 1 : 0;
        tiles.push_back({std::move(tile), l.tileRect(d.frame), stacking});
    }
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const PlacedTile& a, const PlacedTile& b) { return a.stacking < b.stacking; });
    return tiles;
}

std::optional<DisplayArrangementView::PlacedTile> DisplayArrangementView::tileAt(QPointF point) const {
    const std::vector<PlacedTile> tiles = placedTiles();
    // Scans from the end, so where tiles overlap the topmost tile wins.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it)
        if (it->rect.contains(point))
            return *it;
    return std::nullopt;
}

TileSources DisplayArrangementView::sourcesFor(const QString& uuid) const {
    TileSources sources;
    sources.wallpaper = m_pictures.value(uuid);
    sources.previousWallpaper = m_previousPictures.value(uuid);
    if (m_dockContents) {
        sources.dockItems = m_dockContents->tiles();
        // The icon lookup captures the contents pointer by value and checks it on each call.
        sources.icon = [contents = m_dockContents](const DockTile::Kind& kind) -> std::optional<QImage> {
            return contents ? contents->icon(kind) : std::nullopt;
        };
    }
    sources.accent = palette().color(QPalette::Highlight); // the accent colour here
    return sources;
}

void DisplayArrangementView::takePictures(bool animated) {
    if (!m_wallpapers)
        return;
    // A display that left lets its pictures go (each is most of a megabyte).
    const auto gone = [this](const auto& entry) {
        return std::ranges::none_of(m_displays,
                                    [&](const DisplaySnapshot& d) { return d.uuid == entry.key(); });
    };
    // Pictures of displays that left are dropped from both maps before the new pictures are taken.
    m_pictures.removeIf(gone);
    m_previousPictures.removeIf(gone);
    const Instant now = m_executor.now();
    for (const DisplaySnapshot& d : m_displays) {
        const QImage image = m_wallpapers->images().value(d.uuid);
        QImage& shown = m_pictures[d.uuid];
        // An equal cache key means the same image data, so there is nothing to fade.
        if (image.cacheKey() == shown.cacheKey())
            continue;
        // exchange stores the new image and returns the old one, which becomes the picture faded
        // out from.
        m_previousPictures[d.uuid] = std::exchange(shown, image);
        m_motion.setPictureChanged(d.uuid, now, animated);
    }
    changed();
}

QImage DisplayArrangementView::renderAt(Instant t, qreal devicePixelRatio) const {
    // Drawn offscreen at device pixels into a transparent premultiplied image. Because renderAt
    // takes the time as an argument, the same state can be drawn at any instant.
    QImage image((QSizeF(size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const PlacedTile& placed : placedTiles()) {
        const QString& uuid = placed.tile.display.uuid;
        placed.tile.paint(p, placed.rect, m_motion.tileAt(uuid, t), sourcesFor(uuid));
    }
    return image;
}

void DisplayArrangementView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The focus ring is painted after the tiles, so it lies on top of them.
    p.drawImage(QPointF(0, 0), renderAt(m_executor.now(), devicePixelRatioF()));
    paintFocusRing(p);
}

// Outside the tile, clear of the target's ring, so it reads on the window rather than on a picture.
void DisplayArrangementView::paintFocusRing(QPainter& p) const {
    if (!hasFocus() || !m_focusedUUID)
        return;
    for (const PlacedTile& placed : placedTiles())
        if (placed.tile.display.uuid == *m_focusedUUID) {
            // The ring is pushed out by focusRingOutset, and its corner radius grows by the same
            // amount so it stays parallel to the tile's rounded corners.
            const double out = focusRingOutset;
            plenthorn::paintFocusRing(p, placed.rect.adjusted(-out, -out, out, out),
                                      metrics(m_density).cornerRadius + out, palette());
        }
}

std::vector<QString> DisplayArrangementView::tabOrder() const {
    std::vector<PlacedTile> tiles = placedTiles();
    // Sorts by left edge first, then by top edge: column by column, top to bottom within a column.
    // Tiles at (10,50), (80,0) and (10,20) come out as (10,20), (10,50), (80,0).
    std::ranges::stable_sort(tiles, [](const PlacedTile& a, const PlacedTile& b) {
        return std::pair(a.rect.left(), a.rect.top()) < std::pair(b.rect.left(), b.rect.top());
    });
    std::vector<QString> order;
    order.reserve(tiles.size());
    for (const PlacedTile& tile : tiles)
        order.push_back(tile.tile.display.uuid);
    return order;
}

void DisplayArrangementView::setFocusedTile(std::optional<QString> uuid) {
    if (uuid == m_focusedUUID)
        return;
    m_focusedUUID = std::move(uuid);
    update();
    // Accessibility hears of the move only while the view holds keyboard focus. The child index is
    // the display's position in m_displays, which matches ArrangementAccessible's children.
    if (m_focusedUUID && hasFocus() && QAccessible::isActive()) {
        const auto& d = m_displays;
        const auto at = std::ranges::find_if(d, [&](const auto& s) { return s.uuid == m_focusedUUID; });
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(static_cast<int>(at - d.begin()));
        QAccessible::updateAccessibility(&event);
    }
}

// Tab enters at the first tile, Shift+Tab at the last; the focus coming back otherwise (the window
// activated again) keeps its tile.
void DisplayArrangementView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const std::vector<QString> order = tabOrder();
    // With no tiles there is nothing to focus.
    if (order.empty())
        return setFocusedTile(std::nullopt);
    const bool known = m_focusedUUID && std::ranges::find(order, *m_focusedUUID) != order.end();
    // Shift+Tab enters at the last tile and Tab at the first. Any other reason keeps the tile if
    // it is still present, and otherwise starts at the first tile.
    if (event->reason() == Qt::BacktabFocusReason)
        setFocusedTile(order.back());
    else if (event->reason() == Qt::TabFocusReason || !known)
        setFocusedTile(order.front());
    // Repaints so the focus ring appears.
    update();
}

void DisplayArrangementView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Repaints so the focus ring disappears.
    update();
}

// Each tile is a Tab stop: Tab moves along the tiles and leaves the view after the last.
bool DisplayArrangementView::focusNextPrevChild(bool next) {
    if (hasFocus() && m_focusedUUID) {
        const std::vector<QString> order = tabOrder();
        const auto at = std::ranges::find(order, *m_focusedUUID);
        if (at != order.end()) {
            // Steps one tile along the Tab order. Past either end, control falls through to
            // QWidget so the focus leaves the view.
            const auto index = at - order.begin() + (next ? 1 : -1);
            if (index >= 0 && index < static_cast<std::ptrdiff_t>(order.size())) {
                setFocusedTile(order[static_cast<size_t>(index)]);
                return true;
            }
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void DisplayArrangementView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool press =
        key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
    // The keypad modifier is ignored, so keypad Enter counts as plain; any other modifier passes
    // the key on.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (press && plain && isInteractive() && m_focusedUUID) {
        select(*m_focusedUUID);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DisplayArrangementView::setHovered(std::optional<QString> uuid) {
    if (uuid == m_hoveredUUID)
        return;
    m_motion.setHovered(m_hoveredUUID, uuid, m_executor.now(), isVisible());
    m_hoveredUUID = std::move(uuid);
    changed();
}

void DisplayArrangementView::setPressed(std::optional<QString> uuid) {
    // shown is the tile currently drawn pressed: the pressed tile, but only while the pointer is
    // inside it.
    const std::optional<QString> shown = m_pressInside ? m_pressedUUID : std::nullopt;
    m_pressedUUID = std::move(uuid);
    // A new press always starts inside its tile.
    m_pressInside = m_pressedUUID.has_value();
    if (m_pressedUUID != shown) {
        // Only a change in the drawn press is animated.
        m_motion.setPressed(shown, m_pressedUUID, m_executor.now(), isVisible());
        changed();
    }
}

// The pointer moved to `point` (none: it left the view): the tile it left hears its exit, then the
// tile it entered its enter.
void DisplayArrangementView::pointerAt(std::optional<QPointF> point) {
    if (!isInteractive())
        return;
    const std::optional<PlacedTile> tile = point ? tileAt(*point) : std::nullopt;
    const std::optional<QString> uuid = tile ? std::optional(tile->tile.display.uuid) : std::nullopt;
    // The exit is reported before the enter, both on a copy of the hover, which is then applied in
    // one step so the motion sees a single change.
    if (uuid != m_pointerTile) {
        std::optional<QString> hovered = m_hoveredUUID;
        if (m_pointerTile)
            TileInteraction::exit(hovered, *m_pointerTile);
        if (uuid)
            TileInteraction::enter(hovered, *uuid);
        m_pointerTile = uuid;
        setHovered(hovered);
        if (uuid)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    // Dragging out of the pressed tile lifts its pressed look, and dragging back in restores it;
    // which tile was pressed stays the same.
    const bool inside = m_pressedUUID && uuid == m_pressedUUID;
    if (m_pressedUUID && inside != m_pressInside) {
        m_pressInside = inside;
        m_motion.setPressed(inside ? std::nullopt : m_pressedUUID, inside ? m_pressedUUID : std::nullopt,
                            m_executor.now(), isVisible());
        changed();
    }
}

void DisplayArrangementView::mouseMoveEvent(QMouseEvent* event) {
    pointerAt(event->position());
}

void DisplayArrangementView::leaveEvent(QEvent*) {
    pointerAt(std::nullopt);
}

// Hidden under the pointer (the panel closes), the view hears no leave: it would come back with a
// ghost Dock on a tile the pointer has long left.
void DisplayArrangementView::hideEvent(QHideEvent* event) {
    setPressed(std::nullopt);
    setHovered(std::nullopt);
    m_pointerTile.reset();
    QWidget::hideEvent(event);
}

void DisplayArrangementView::mousePressEvent(QMouseEvent* event) {
    // Only left clicks on an interactive view are handled here; anything else goes to QWidget.
    if (!isInteractive() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Updates the hover first, so a click with no move before it still highlights the tile.
    pointerAt(event->position());
    if (const std::optional<PlacedTile> tile = tileAt(event->position()))
        setPressed(tile->tile.display.uuid);
}

void DisplayArrangementView::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a press of this view's own, or of another button, is passed on.
    if (!m_pressedUUID || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Copied because setPressed clears m_pressedUUID before select is called.
    const QString pressed = *m_pressedUUID;
    const std::optional<PlacedTile> tile = tileAt(event->position());
    // Selects only when the button is released over the tile that was pressed; releasing anywhere
    // else cancels.
    const bool inside = tile && tile->tile.display.uuid == pressed;
    setPressed(std::nullopt);
    if (inside)
        select(pressed);
}

void DisplayArrangementView::select(const QString& uuid) {
    if (const SelectCallback onSelect = m_onSelect) // a copy: the callback may replace the view's
        onSelect(uuid);
}

} // namespace plenthorn
