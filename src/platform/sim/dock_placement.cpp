/*
 * Decides which display the simulated Dock's bar sits on, where its frame lies, and how much
 * screen area it takes, reacting to three inputs: delivered pointer events, Dock process changes
 * and screen-parameter notifications. Pointer events are reposted to the main executor, filtered
 * down to outward pushes on a free edge strip, and counted per display; enough consecutive pushes
 * schedule a timed move. Process changes send the Dock back to the main display after a relaunch
 * or an edge change, and delay the bar after a relaunch. Every path ends in syncInsets, which
 * writes the Dock's inset into each display and signals a desktop change.
 */
#include "platform/sim/dock_placement.h"

#include "platform/tile_size.h"

#include <algorithm>
#include <cmath>

namespace plenthorn::sim {

namespace {

constexpr std::int32_t leftOrientationCode = 3;
constexpr std::int32_t rightOrientationCode = 4;
// A neighbour this close across an edge continues the desktop there.
constexpr double adjacency = 1;

// Only pointer-moving events can push against an edge; other events are ignored without touching
// the push count.
bool movesPointer(EventType type) {
    return type == EventType::mouseMoved || type == EventType::leftMouseDragged ||
           type == EventType::rightMouseDragged || type == EventType::otherMouseDragged;
}

// The coordinate along the edge, which dead stretches and neighbour spans are measured in.
double along(DockPlacement::Edge edge, Point p) {
    return edge == DockPlacement::Edge::bottom ? p.x : p.y;
}

// On the display's outermost line of the edge, or within a point beyond it, and inside its extent.
bool onEdgeStrip(DockPlacement::Edge edge, const Rect& d, Point p) {
    // Bounds are global top-left, so the bottom edge is maxY: for a display spanning y 0 to 900
    // the bottom strip is 898 < y < 901, while the left strip is only minX-1 < x < minX+1.
    switch (edge) {
    case DockPlacement::Edge::bottom:
        return d.maxY() - 2 < p.y && p.y < d.maxY() + 1 && d.minX() <= p.x && p.x < d.maxX();
    case DockPlacement::Edge::left:
        return d.minX() - 1 < p.x && p.x < d.minX() + 1 && d.minY() <= p.y && p.y < d.maxY();
    case DockPlacement::Edge::right:
        return d.maxX() - 2 < p.x && p.x < d.maxX() + 1 && d.minY() <= p.y && p.y < d.maxY();
    }
    return false;
}

// Outward means across the Dock's edge away from the display; for the bottom edge in top-left
// coordinates that is positive y.
bool pointsOutward(DockPlacement::Edge edge, Point delta) {
    switch (edge) {
    case DockPlacement::Edge::bottom:
        return delta.y > 0;
    case DockPlacement::Edge::left:
        return delta.x < 0;
    case DockPlacement::Edge::right:
        return delta.x > 0;
    }
    return false;
}

// Whether `other` lies against `d`'s edge and spans the position `at` along it.
bool continuesAcross(DockPlacement::Edge edge, const Rect& d, const Rect& other, double at) {
    // A gap or overlap up to `adjacency` points still counts as touching, so a neighbour starting
    // at maxY+1 continues the desktop.
    switch (edge) {
    case DockPlacement::Edge::bottom:
        return std::abs(other.minY() - d.maxY()) <= adjacency && other.minX() <= at && at < other.maxX();
    case DockPlacement::Edge::left:
        return std::abs(other.maxX() - d.minX()) <= adjacency && other.minY() <= at && at < other.maxY();
    case DockPlacement::Edge::right:
        return std::abs(other.minX() - d.maxX()) <= adjacency && other.minY() <= at && at < other.maxY();
    }
    return false;
}

} // namespace

DockPlacement::DockPlacement(Executor& clock, DisplayWorld& world, DockProcess& dock, Pointer& pointer,
                             NotificationCenter& notifications, DesktopChanges& changes)
    : m_clock(clock), m_world(world), m_dock(dock), m_changes(changes), m_seenPid(dock.processId()),
      m_seenOrientation(dock.orientation()), m_barReadyAt(clock.now()) {
    // Events may come from any thread; the Dock sees them on the main thread, in order.
    pointer.setDeliveredObserver([&clock, weak = m_lifetime.weak(), this](const InputEvent& event) {
        // The weak check drops events that arrive after this object is gone; `this` is only used
        // while it is alive.
        clock.postFromAnyThread([weak, this, event] {
            if (weak.isAlive())
                eventDelivered(event);
        });
    });
    // A display change can move, add or remove the Dock's display, so the insets are recomputed.
    m_screenChanges = notifications.observe(notifications::screenParametersChanged,
                                            whileAlive(m_lifetime, [this] { syncInsets(); }));
    m_dock.setChangeObserver([this] { dockChanged(); });
    // Sets the initial insets from the current state.
    syncInsets();
}

DockPlacement::~DockPlacement() {
    // Cleared first so a Dock change during teardown cannot call back; the pending move and the
    // bar timer capture `this` and are cancelled too.
    m_dock.setChangeObserver(nullptr);
    cancelPending();
    if (m_barTimer)
        m_clock.cancelTimer(*m_barTimer);
}

std::optional<DisplayId> DockPlacement::displayId() const {
    if (!m_dock.isRunning())
        return std::nullopt;
    // A display the Dock moved to is used only while it exists and mirrors nothing; otherwise the
    // main display is used.
    if (const std::optional<DisplayId> placed = m_dock.displayId())
        if (const SimDisplay* d = m_world.display(*placed); d && d->mirrorOf == 0)
            return placed;
    if (m_world.display(m_world.mainId()))
        return m_world.mainId();
    return std::nullopt;
}

DockPlacement::Edge DockPlacement::edge() const {
    if (m_dock.orientation() == leftOrientationCode)
        return Edge::left;
    if (m_dock.orientation() == rightOrientationCode)
        return Edge::right;
    return Edge::bottom;
}

double DockPlacement::barThickness() const {
    // Icon points from the tile size, or the smallest size when it cannot be converted, plus the
    // margin; a 48-point icon gives 64.
    return tilePoints(m_dock.tileSize()).value_or(smallestTilePoints) + m_parameters.barMargin;
}

std::optional<Rect> DockPlacement::barFrame() const {
    const std::optional<DisplayId> id = displayId();
    const SimDisplay* display = id ? m_world.display(*id) : nullptr;
    if (!display)
        return std::nullopt;
    const Rect d = m_world.boundsOf(*display);
    const double thick = barThickness();
    const double icon = thick - m_parameters.barMargin;
    // Example: 12 items of 48-point icons with margin 16 want 592 points; on a 1440x900 display at
    // the origin the bottom bar is x 424, y 836, 592 by 64, and with auto-hide and hiddenOutward 1
    // its y becomes 900, just past the edge.
    const double wanted = m_parameters.itemCount * icon + m_parameters.barMargin;
    const double shift = m_dock.autohide() ? thick * m_parameters.hiddenOutward : 0;
    switch (edge()) {
    case Edge::bottom: {
        const double length = std::min(wanted, d.width);
        return Rect{d.midX() - length / 2, d.maxY() - thick + shift, length, thick};
    }
    case Edge::left: {
        const double length = std::min(wanted, d.height);
        return Rect{d.minX() - shift, d.midY() - length / 2, thick, length};
    }
    case Edge::right: {
        const double length = std::min(wanted, d.height);
        return Rect{d.maxX() - thick + shift, d.midY() - length / 2, thick, length};
    }
    }
    return std::nullopt;
}

bool DockPlacement::barInTree() const {
    // The bar is absent before m_barReadyAt, which a relaunch moves forward by barAppearDelay.
    return m_dock.isRunning() && m_clock.now() >= m_barReadyAt;
}

void DockPlacement::placeOn(DisplayId display) {
    cancelPending();
    m_dock.setDisplayId(display);
    syncInsets();
}

void DockPlacement::dockChanged() {
    const std::optional<ProcessId> pid = m_dock.processId();
    // A relaunch is a new non-null pid; an exit also differs from the seen pid and resets the
    // placement, but does not delay the bar.
    const bool relaunched = pid && pid != m_seenPid;
    const bool edgeChanged = m_dock.isRunning() && m_dock.orientation() != m_seenOrientation;
    // Clearing the Dock's own display sends it back to the main display; half-counted pushes and a
    // pending move are dropped.
    if (pid != m_seenPid || edgeChanged) {
        cancelPending();
        m_pushCount = 0;
        m_dock.setDisplayId(std::nullopt);
    }
    m_seenPid = pid;
    if (m_dock.isRunning())
        m_seenOrientation = m_dock.orientation();
    if (relaunched) {
        // The previous bar timer is replaced, so only the latest relaunch's delay ends in a sync.
        m_barReadyAt = m_clock.now() + m_parameters.barAppearDelay;
        if (m_barTimer)
            m_clock.cancelTimer(*m_barTimer);
        m_barTimer = m_clock.scheduleAt(m_barReadyAt, [this] {
            m_barTimer.reset();
            syncInsets();
        });
    }
    syncInsets();
}

void DockPlacement::eventDelivered(const InputEvent& event) {
    if (!movesPointer(event.type))
        return;
    const std::optional<DisplayId> pushed = pushedDisplay(event);
    // The count restarts when a push misses or lands on another display, so only consecutive
    // pushes on one display add up.
    if (!pushed || pushed != m_pushDisplay) {
        m_pushDisplay = pushed;
        m_pushCount = 0;
    }
    // With threshold 8, the eighth consecutive push summons the Dock and counting starts again
    // from zero.
    if (!pushed || ++m_pushCount < m_parameters.pushThreshold)
        return;
    m_pushCount = 0;
    summon(*pushed);
}

std::optional<DisplayId> DockPlacement::pushedDisplay(const InputEvent& event) const {
    // With displays sharing one space, no push summons the Dock.
    if (!m_dock.isRunning() || !m_dock.displaysHaveSeparateSpaces())
        return std::nullopt;
    const Edge e = edge();
    if (!pointsOutward(e, event.delta))
        return std::nullopt;
    // The first display in list order whose strip holds the point and is free there wins; mirrors
    // are skipped.
    for (const SimDisplay& display : m_world.displays()) {
        if (display.mirrorOf != 0 || !onEdgeStrip(e, m_world.boundsOf(display), event.location))
            continue;
        if (isFreeAt(display, along(e, event.location)))
            return display.id;
    }
    return std::nullopt;
}

bool DockPlacement::isFreeAt(const SimDisplay& display, double at) const {
    // The edge is free unless a non-mirror neighbour continues across it at `at` or a dead stretch
    // of this display covers `at`.
    const Rect d = m_world.boundsOf(display);
    for (const SimDisplay& other : m_world.displays())
        if (other.id != display.id && other.mirrorOf == 0 &&
            continuesAcross(edge(), d, m_world.boundsOf(other), at))
            return false;
    for (const DeadStretch& dead : m_parameters.deadStretches)
        if (dead.display == display.id && dead.from <= at && at < dead.to)
            return false;
    return true;
}

void DockPlacement::summon(DisplayId display) {
    // A summon to where the Dock already is or is already headed does nothing, so repeated pushes
    // do not restart the latency.
    if (display == displayId() || (m_pending && m_pending->display == display))
        return;
    cancelPending();
    // A pending move to another display is cancelled and replaced by this one.
    const Executor::TimerId timer = m_clock.scheduleAfter(m_parameters.relocationLatency, [this, display] {
        m_pending.reset();
        // If the Dock went down before the latency ran out, the move is dropped.
        if (!m_dock.isRunning())
            return;
        m_dock.setDisplayId(display);
        ++m_moves;
        syncInsets();
    });
    m_pending = Pending{timer, display};
}

void DockPlacement::cancelPending() {
    if (m_pending)
        m_clock.cancelTimer(std::exchange(m_pending, std::nullopt)->timer);
}

void DockPlacement::syncInsets() {
    // No display gets the inset while the bar is not in the tree, e.g. during the delay after a
    // relaunch.
    const std::optional<DisplayId> shown = barInTree() ? displayId() : std::nullopt;
    const double inset = m_dock.autohide() ? m_parameters.hiddenInset : barThickness();
    std::vector<std::pair<DisplayId, EdgeInsets>> changes;
    for (const SimDisplay& display : m_world.displays()) {
        EdgeInsets insets = display.visibleInsets;
        // The top inset is kept; left, bottom and right belong to the Dock and are rebuilt, so a
        // display the Dock left loses its inset.
        insets.left = insets.bottom = insets.right = 0;
        if (display.id == shown)
            (edge() == Edge::left    ? insets.left
             : edge() == Edge::right ? insets.right
                                     : insets.bottom) = inset;
        if (insets != display.visibleInsets)
            changes.emplace_back(display.id, insets);
    }
    // The writes come after the scan over the displays has finished.
    for (const auto& [id, insets] : changes)
        m_world.setVisibleInsets(id, insets);
    // Every change of the Dock's display, edge, size or process ends here.
    m_changes.notify();
}

} // namespace plenthorn::sim
