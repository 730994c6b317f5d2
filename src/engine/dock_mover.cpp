/*
 * Moves the Dock to a chosen display by posting pointer-moved events that push across that
 * display's Dock edge, in up to three attempts, and asks the locator between pushes where the Dock
 * is. A move first finds a summon point on the part of the edge no other display shares. It then
 * builds a Request holding the target, displays, push direction and the Dock's process id. A
 * Session holds the event source, the pointer's starting place and the cursor state, and undoes
 * them on every way out.
 */
#include "engine/dock_mover.h"

#include "engine/dock_locator.h"

#include "engine/guard_plan.h"
#include "platform/window_server.h"

#include <QLocale>

#include <chrono>
#include <cmath>

namespace plenthorn {

namespace {

using std::chrono::milliseconds;

// Waiting for buttons makes 50 checks and pauses 100 ms only on a check that finds a button down,
// so it waits 5 s at most.
constexpr int buttonChecks = 50;
constexpr milliseconds buttonPause{100};
constexpr int attempts = 3;
// A missed attempt posts 32 pushes 10 ms apart, looking after every 4th (8 looks), then looks up
// to 5 more times 40 ms apart: about 10 + 320 + 200 = 530 ms of pauses.
constexpr int pushesPerAttempt = 32;
constexpr int pushesPerLook = 4;
constexpr milliseconds pushPause{10};
constexpr int checksAfterPushes = 5;
constexpr milliseconds checkPause{40};
constexpr double startBackoff = 24;   // push lengths back from the edge for an attempt's first event
constexpr double alternateInset = 40; // how far into its free stretch the first attempt pushes

// One push, pointing out of the display across its Dock edge (y grows downwards).
Point pushDirection(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return {-4, 0};
    case DockEdge::right:
        return {4, 0};
    case DockEdge::bottom:
        break;
    }
    return {0, 4};
}

// The coordinate that runs along the edge: x for the bottom edge, y for the side edges.
// withAlongEdge replaces only that one and keeps the coordinate across the edge.
double alongEdge(DockEdge edge, Point p) {
    return edge == DockEdge::bottom ? p.x : p.y;
}

Point withAlongEdge(DockEdge edge, Point p, double along) {
    return edge == DockEdge::bottom ? Point{along, p.y} : Point{p.x, along};
}

// A point near the start of the free stretch that holds the summon point, when that is well
// before the summon point.
std::optional<Point> alternatePoint(DockEdge edge, Point summon, std::span<const Rect> others,
                                    const Rect& frame) {
    // Only the free interval strictly holding the summon's along-edge coordinate counts. Example:
    // free 100…500 with the summon at 300 gives floor(140) = 140, used since 300 − 40 = 260 > 140.
    // A summon at 170 gives none, since 130 > 140 fails.
    const double m = alongEdge(edge, summon);
    for (const Interval& free : GuardPlan::freeIntervals(edge, others, frame)) {
        if (!(free.lower < m && m < free.upper))
            continue;
        const double q = std::floor(free.lower + alternateInset);
        if (m - alternateInset > q)
            return withAlongEdge(edge, summon, q);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// The shortest digits that read back as the same number, written out in full ('f', never 'e').
QString DockMover::secondsText(Duration elapsed) {
    // Example: 1.5 s gives "1.5 seconds"; exactly 2 s prints "2", so ".0" is added to give "2.0
    // seconds".
    const double seconds = std::chrono::duration<double>(elapsed).count();
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text + QStringLiteral(" seconds");
}

struct DockMover::Request {
    DisplayInfo target;
    std::vector<DisplayInfo> displays;
    DockEdge edge = DockEdge::bottom;
    bool force = false;
    Point direction;
    // Read once at the start; when no Dock runs then, it stays none and isDockGone reports the
    // Dock gone at the first check.
    std::optional<std::int32_t> dockPID; // the Dock process being pushed
};

// One move's hold on the pointer, the cursor and the mover. Its end (pointer put back, cursor
// shown if this move hid it, source released, the mover free again) also runs when the move's
// frame is destroyed before it finishes.
class DockMover::Session {
public:
    // The mover stays busy for the Session's life; the destructor calls end, which clears the
    // flag, so it is cleared on every way out.
    explicit Session(DockMover& mover) : m_mover(mover) { m_mover.m_isMoving = true; }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        restorePointer();
        end();
    }

    // Every push comes from this source, with local-event suppression set to 0. The pointer's
    // place at this moment becomes home; without one, restorePointer leaves the pointer where the
    // pushes put it.
    void prepare() {
        m_source = m_mover.m_events.createEventSource(EventSourceState::hidSystem);
        if (m_source)
            m_mover.m_events.setLocalEventsSuppressionInterval(m_source, 0);
        if (const EventRef here = m_mover.m_events.createEvent(nullptr))
            m_home = m_mover.m_events.eventLocation(*here);
    }

    void hideCursor() {
        DockMoverContext& context = m_mover.m_context;
        // Hides only when no move has hidden it already and the window server allows hiding from
        // the background. m_hidCursor marks this session as the one that must show it again.
        if (context.cursorHidden || !m_mover.enableBackgroundCursorHiding())
            return;
        if (m_mover.m_cursor.hideCursor(m_mover.m_displays.mainDisplayId()) == 0) {
            context.cursorHidden = true;
            m_hidCursor = true;
        }
    }

    // A pointer-moved event with whole-number deltas; one that cannot be made is skipped.
    void post(Point at, Point delta) {
        PointerEvents& events = m_mover.m_events;
        const EventRef event =
            events.createMouseEvent(m_source, EventType::mouseMoved, at, MouseButton::left);
        if (!event)
            return;
        events.setIntegerValueField(*event, EventField::mouseDeltaX, static_cast<std::int64_t>(delta.x));
        events.setIntegerValueField(*event, EventField::mouseDeltaY, static_cast<std::int64_t>(delta.y));
        events.post(TapLocation::hid, *event);
    }

    void restorePointer() {
        // Runs once, from move or from the destructor: a zero-delta move at home, then a warp and
        // re-linking of mouse and cursor, put the pointer back where the move found it.
        if (m_restored)
            return;
        m_restored = true;
        if (!m_home)
            return;
        post(*m_home, {});
        m_mover.m_cursor.warpCursorPosition(*m_home);
        m_mover.m_cursor.associateMouseAndCursorPosition(true);
    }

    void end() {
        if (m_ended)
            return;
        m_ended = true;
        DockMoverContext& context = m_mover.m_context;
        // Showing needs both flags, so a session never shows a cursor that another move hid.
        if (m_hidCursor && context.cursorHidden) {
            m_mover.m_cursor.showCursor(m_mover.m_displays.mainDisplayId());
            context.cursorHidden = false;
        }
        m_source.reset();
        m_mover.m_isMoving = false;
    }

private:
    DockMover& m_mover;
    EventSourceRef m_source;
    std::optional<Point> m_home;
    bool m_hidCursor = false;
    bool m_restored = false;
    bool m_ended = false;
};

DockMover::DockMover(const DockMoverServices& services, DockSystem& dockSystem, DockMoverContext& context)
    : m_accessibility(services.accessibility), m_dockSystem(dockSystem), m_screens(services.screens),
      m_displays(services.displays), m_events(services.events), m_cursor(services.cursor),
      m_loader(services.loader), m_context(context), m_log(services.log, QStringLiteral("DockMover")) {}

Async<bool> DockMover::move(DisplayInfo target, std::vector<DisplayInfo> displays, DockEdge edge,
                            bool force) {
    // Returns false without touching the pointer when a move already runs, or when the edge is
    // fully shared; both come before any Session exists.
    if (m_isMoving)
        co_return false;
    std::vector<Rect> others;
    for (const DisplayInfo& display : displays)
        if (display.id != target.id)
            others.push_back(display.frame);
    const std::optional<Point> summon = GuardPlan::summonPoint(edge, others, target.frame);
    if (!summon) {
        m_log.notice(QStringLiteral("The %1 edge of %2 is fully shared with other displays")
                         .arg(storedString(edge), logText(target.name)));
        co_return false;
    }
    Session session(*this);
    // prepare runs after the wait, so home is where the pointer is once the buttons are up or the
    // wait ran out.
    co_await waitForButtons();
    session.prepare();
    const std::optional<Point> alternate = alternatePoint(edge, *summon, others, target.frame);
    const auto dock = m_dockSystem.dockApplication();
    const Request request{std::move(target),
                          std::move(displays),
                          edge,
                          force,
                          pushDirection(edge),
                          dock ? std::optional(dock->processIdentifier) : std::nullopt};
    session.hideCursor();
    Executor& clock = co_await currentExecutor();
    const Instant start = clock.now();
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // Only the first attempt uses the alternate point, and only when there is one; later
        // attempts push at the summon point.
        const Point at = attempt == 1 && alternate ? *alternate : *summon;
        const AttemptEnd end = co_await runAttempt(session, at, request);
        // Both endings put the pointer back before end shows the cursor and frees the mover.
        if (end == AttemptEnd::dockGone) {
            session.restorePointer();
            m_log.notice(
                QStringLiteral("The Dock quit while moving to %1").arg(logText(request.target.name)));
            session.end();
            co_return false;
        }
        if (end == AttemptEnd::arrived) {
            m_log.info(QStringLiteral("Dock moved to %1 in %2")
                           .arg(logText(request.target.name), secondsText(clock.now() - start)));
            session.restorePointer();
            session.end();
            co_return true;
        }
    }
    session.restorePointer();
    m_log.error(QStringLiteral("Dock did not move to %1").arg(logText(request.target.name)));
    session.end();
    co_return false;
}

Async<void> DockMover::waitForButtons() {
    for (int check = 0; check < buttonChecks; ++check) {
        const bool down = m_events.buttonState(EventSourceState::combinedSession, MouseButton::left) ||
                          m_events.buttonState(EventSourceState::combinedSession, MouseButton::right);
        if (down)
            co_await sleepFor(buttonPause);
    }
}

Async<DockMover::AttemptEnd> DockMover::runAttempt(Session& session, Point at, const Request& request) {
    const Point d = request.direction;
    if (isDockGone(request))
        co_return AttemptEnd::dockGone;
    // Places the pointer 24 pushes back from the edge, with no delta. Example, bottom edge with
    // direction {0, 4} and a summon at y = 1079: the first event lands at y = 1079 − 96 = 983.
    session.post({at.x - startBackoff * d.x, at.y - startBackoff * d.y}, {});
    co_await sleepFor(pushPause);
    for (int push = 1; push <= pushesPerAttempt; ++push) {
        if (isDockGone(request))
            co_return AttemptEnd::dockGone;
        session.post(at, d);
        co_await sleepFor(pushPause);
        // Looks after pushes 4, 8, …, 32 only.
        if (push % pushesPerLook == 0 && isDockOnTarget(request))
            co_return AttemptEnd::arrived;
    }
    for (int check = 0; check < checksAfterPushes; ++check) {
        co_await sleepFor(checkPause);
        if (isDockGone(request))
            co_return AttemptEnd::dockGone;
        if (isDockOnTarget(request))
            co_return AttemptEnd::arrived;
    }
    co_return AttemptEnd::missed;
}

// A Dock that quit (or was launched again) is not the one this move pushes: the move ends.
bool DockMover::isDockGone(const Request& request) {
    const auto dock = m_dockSystem.dockApplication();
    // A Dock with another process id counts as gone, and so does any Dock when none ran at the
    // start.
    return !dock || std::optional(dock->processIdentifier) != request.dockPID;
}

bool DockMover::isDockOnTarget(const Request& request) {
    // The Dock's frame decides when it can be read. Without a frame, the screens' insets decide
    // unless force is set; with force, nothing is found and the comparison with the target id is
    // false.
    std::optional<DisplayId> found;
    if (const std::optional<Rect> frame = dockFrame(m_accessibility, m_dockSystem)) {
        if (const auto display = dockDisplayOf(*frame, request.displays, request.edge))
            found = display->id;
    } else if (!request.force) {
        if (const auto match = displayByVisibleFrameInset(m_screens, request.displays, request.edge))
            found = match->display.id;
    }
    return found == request.target.id;
}

bool DockMover::enableBackgroundCursorHiding() {
    if (m_context.backgroundCursorHiding)
        return *m_context.backgroundCursorHiding;
    bool enabled = false;
    // The result, true or false, is kept in the shared context, so this is tried once until reset.
    // The setter is looked up only when the first symbol resolved, and success means it returned
    // 0.
    if (const auto library = m_loader.open(windowServer::libraryPath, DynamicLoader::lazyBinding)) {
        const auto mainConnection = reinterpret_cast<windowServer::MainConnectionId>(
            m_loader.symbol(*library, windowServer::mainConnectionIdName));
        const auto setProperty = reinterpret_cast<windowServer::SetConnectionProperty>(
            mainConnection ? m_loader.symbol(*library, windowServer::setConnectionPropertyName) : nullptr);
        if (mainConnection && setProperty) {
            const windowServer::ConnectionId connection = mainConnection();
            enabled = setProperty(connection, connection, windowServer::setsCursorInBackground,
                                  QVariant(true)) == 0;
        }
    }
    m_context.backgroundCursorHiding = enabled;
    return enabled;
}

} // namespace plenthorn
