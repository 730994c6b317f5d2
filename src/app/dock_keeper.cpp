#include "app/dock_keeper.h"

#include "app/app_model.h"
#include "engine/dock_locator.h"

namespace plenthorn {

namespace {
using State = DockKeeperState;
constexpr Duration pollStep = seconds(0.05);
// How long a Dock that a move could not see is looked for before the move counts as failed.
constexpr Duration lookAgainLimit = seconds(10.0);

DockMoverServices moverServices(const Platform& p) {
    return {p.pointerEvents, p.cursor, p.displays, p.screens, p.accessibility, p.loader, p.log};
}

bool isMovingState(State state) {
    return state == State::moving || state == State::changingEdge || state == State::hidingForEdge ||
           state == State::forcing;
}
} // namespace

DockKeeper::DockKeeper(AppModel& model, const AppModelServices& services)
    : m_model(model), m_dockSystem(services.dockSystem), m_accessibility(services.platform.accessibility),
      m_screens(services.platform.screens), m_main(services.platform.main),
      m_log(services.platform.log, QStringLiteral("AppModel")),
      m_mover(moverServices(services.platform), services.dockSystem, services.moverContext) {}

bool DockKeeper::isMoving() const {
    return isMovingState(m_state);
}

bool DockKeeper::hidesDock() const {
    return m_state == State::hidingForEdge || m_state == State::masking || m_state == State::recovering ||
           m_state == State::forcing;
}

bool DockKeeper::isDockAway() const {
    return m_state == State::dockAway || m_state == State::masking || m_state == State::recovering ||
           m_state == State::forcing;
}

bool DockKeeper::enforcementPending() const {
    return m_enforceTask && !m_enforceTask.isDone() && !m_enforceTask.isCancelled();
}

std::uint64_t DockKeeper::begin(State state) {
    const bool wasEdgeChange = m_state == State::changingEdge || m_state == State::hidingForEdge;
    ++m_run;
    if (wasEdgeChange && state != State::idle)
        m_kept.edge = m_model.m_dockStyle.edge; // the superseded change never reached the Dock
    if (state != State::masking)
        m_maskTimeout.cancel();
    setState(state);
    return m_run;
}

void DockKeeper::setState(State state) {
    const bool wasMoving = isMoving();
    m_state = state;
    if (isMoving() != wasMoving)
        Q_EMIT m_model.isMovingChanged();
}

void DockKeeper::start() {
    if (const auto dock = m_dockSystem.dockApplication())
        m_dockPID = dock->processIdentifier;
    else
        begin(State::dockAway);
}

void DockKeeper::followDockProcess() {
    // The change may arrive on any thread: only hand it to the main executor.
    m_runningApps = m_model.m_services.platform.runningApplications.observeChanges(
        [&main = m_main, weak = m_lifetime.weak(), this] {
            main.postFromAnyThread([weak, this] {
                if (weak.isAlive())
                    checkDockProcess();
            });
        });
}

void DockKeeper::stop() {
    const State was = m_state;
    begin(State::stopped);
    m_enforceTask.cancel();
    if (was == State::idle || was == State::moving || was == State::stopped)
        return;
    if (was == State::changingEdge)
        return; // nothing of the user's was changed
    unmask();
}

// Enforcement.

void DockKeeper::scheduleEnforce(Duration delay) {
    m_enforceTask.cancel();
    m_enforceTask = spawn(m_main, [this, weak = m_lifetime.weak(), delay]() -> Async<void> {
        if (const bool due = co_await sleepUnlessCancelled(delay, weak); !due)
            co_return;
        // A request that comes due while a move runs is served once the move is over.
        while (isMoving() || m_mover.isMoving())
            if (const bool due = co_await sleepUnlessCancelled(pollStep, weak); !due)
                co_return;
        co_await enforce(false);
    });
}

void DockKeeper::cancelEnforcement() {
    m_enforceTask.cancel();
}

std::optional<DisplayInfo> DockKeeper::locateDock(DockEdge edge) {
    const std::vector<DisplayInfo>& displays = m_model.m_displays;
    if (const auto frame = dockFrame(m_accessibility, m_dockSystem))
        return dockDisplayOf(*frame, displays, edge);
    if (const auto match = displayByVisibleFrameInset(m_screens, displays, edge))
        return match->display;
    return std::nullopt;
}

std::optional<DisplayInfo> DockKeeper::guardedTarget() const {
    if (!m_model.guardingApplies())
        return std::nullopt;
    auto target = m_model.targetDisplay();
    if (target->isMain || !m_model.canPlaceDock(*target, m_model.m_dockStyle.edge))
        return std::nullopt;
    return target;
}

// The move runs as a task of its own: cancelling the enforcement that waits for it (a new request,
// the switch turned off, a relaunch) would cut every pause of the move short.
Async<bool> DockKeeper::moveDock(DisplayInfo target, DockEdge edge, bool force) {
    ++m_movesStarted;
    auto start = [this, target, edge, force](auto done) {
        spawn(m_main, [this, target, edge, force, done]() mutable -> Async<void> {
            const bool moved = co_await m_mover.move(target, m_model.m_displays, edge, force);
            done(moved);
        });
    };
    const bool moved = co_await awaitCallback<bool>(std::move(start));
    co_return moved;
}

Async<std::optional<bool>> DockKeeper::arrived(bool moved, DisplayId target, DockEdge edge,
                                               std::uint64_t run) {
    if (moved)
        co_return true;
    const Instant deadline = m_main.now() + lookAgainLimit;
    std::optional<DisplayInfo> found;
    for (;;) {
        // The move's Dock is gone (its quit or relaunch may not have been told yet): its handling
        // takes over, and the move did not fail.
        const auto dock = m_dockSystem.dockApplication();
        if (superseded(run) || !dock || dock->processIdentifier != m_dockPID)
            co_return std::nullopt;
        found = locateDock(edge);
        if (found || m_main.now() >= deadline)
            break;
        if (const bool go = co_await waitStep(run); !go)
            co_return std::nullopt;
    }
    co_return found && found->id == target;
}

// Unforced, it acts only while the Dock is up, handled and still; forced (the recovery), whenever
// no move runs.
Async<void> DockKeeper::enforce(bool force) {
    if (m_mover.isMoving() || isMoving() || (!force && m_state != State::idle) || m_state == State::stopped)
        co_return;
    if (!force && !m_dockSystem.dockApplication()) // its quit is not handled yet: it cannot be found
        co_return;
    AppModel& model = m_model;
    const DockEdge edge = model.m_dockStyle.edge;
    std::optional<DisplayInfo> dockDisplay;
    if (force) {
        for (const auto& display : model.m_displays)
            if (display.isMain) {
                dockDisplay = display;
                break;
            }
    } else {
        dockDisplay = locateDock(edge);
    }
    model.setDockDisplayID(dockDisplay ? std::optional<DisplayId>(dockDisplay->id) : std::nullopt);
    const auto target = model.targetDisplay();
    const bool elsewhere = !dockDisplay || (target && dockDisplay->id != target->id);
    if (model.guardingApplies() && model.canPlaceDock(*target, edge) && elsewhere) {
        const WeakLifetime weak = m_lifetime.weak();
        const State back = m_state;
        std::uint64_t run = m_run;
        if (force)
            setState(State::forcing);
        else
            run = begin(State::moving);
        const bool moved = co_await moveDock(*target, edge, force);
        if (!weak.isAlive() || superseded(run))
            co_return;
        const std::optional<bool> there = co_await arrived(moved, target->id, edge, run);
        if (!weak.isAlive() || superseded(run))
            co_return;
        if (force)
            setState(back);
        else
            begin(State::idle);
        if (there)
            model.setLastMoveFailed(!*there);
        const auto found = locateDock(edge);
        model.setDockDisplayID(found ? std::optional<DisplayId>(found->id) : std::nullopt);
        co_return;
    }
    const std::optional<DisplayId> targetID = target ? std::optional<DisplayId>(target->id) : std::nullopt;
    if (model.m_dockDisplayID == targetID)
        model.setLastMoveFailed(false);
}

// The user's choices.

DockStyle DockKeeper::KeptStyle::over(DockStyle style) const {
    style.edge = edge.value_or(style.edge);
    style.tileSize = tileSize.value_or(style.tileSize);
    style.autohide = autohide.value_or(style.autohide);
    return style;
}

void DockKeeper::keepChoiceIfAway(Field field) {
    if (!isDockAway())
        return;
    const DockStyle& chosen = m_model.m_dockStyle;
    switch (field) {
    case Field::edge:
        m_kept.edge = chosen.edge;
        return;
    case Field::tileSize:
        m_kept.tileSize = chosen.tileSize;
        return;
    case Field::autohide:
        m_kept.autohide = chosen.autohide;
        return;
    }
}

void DockKeeper::changeEdge(DockEdge edge) {
    AppModel& model = m_model;
    const bool dockAutohide = m_dockSystem.currentStyle().autohide;
    // The end of the change gives the Dock back its own auto-hide (or the one chosen meanwhile),
    // which the model may not know yet when it was changed outside.
    if (m_state == State::idle)
        model.m_dockStyle.autohide = dockAutohide;
    model.m_dockStyle.edge = edge;
    Q_EMIT model.dockStyleChanged();
    model.saveDockStyleToActiveSetup();
    cancelEnforcement();
    if (m_state != State::idle) {
        // The Dock takes it when it is handled; the guard follows the new edge now.
        keepChoiceIfAway(Field::edge);
        model.reconcile(false);
        return;
    }
    const auto target = guardedTarget();
    const bool hide = !dockAutohide;
    const std::uint64_t run = begin(hide ? State::hidingForEdge : State::changingEdge);
    spawn(m_main, changeEdgeTask(edge, target, hide, run));
}

// Restores what it changed unless a restart or a relaunch took over, which then owns the Dock.
Async<void> DockKeeper::changeEdgeTask(DockEdge edge, std::optional<DisplayInfo> target, bool hide,
                                       std::uint64_t run) {
    const WeakLifetime weak = m_lifetime.weak();
    if (!weak.isAlive() || superseded(run))
        co_return;
    if (hide) {
        m_dockSystem.setAutohide(true);
        if (const bool alive = co_await sleepUnlessCancelled(seconds(0.45), weak); !alive || superseded(run))
            co_return;
    }
    m_dockSystem.setEdge(edge);
    m_model.reconcile(false);
    if (const bool alive = co_await sleepUnlessCancelled(seconds(0.15), weak); !alive || superseded(run))
        co_return;
    bool succeeded = true;
    if (target) {
        const bool moved = co_await moveDock(*target, edge, false);
        if (!weak.isAlive() || superseded(run))
            co_return;
        const std::optional<bool> there = co_await arrived(moved, target->id, edge, run);
        if (!weak.isAlive() || superseded(run))
            co_return;
        succeeded = there.value_or(true); // a Dock that went is no failure of the move
    }
    if (hide)
        m_dockSystem.setAutohide(m_model.m_dockStyle.autohide);
    begin(State::idle);
    m_model.setLastMoveFailed(!succeeded);
    const auto found = locateDock(edge);
    m_model.setDockDisplayID(found ? std::optional<DisplayId>(found->id) : std::nullopt);
    scheduleEnforce(seconds(0.6));
}

void DockKeeper::chooseTileSize(double size) {
    m_dockSystem.setTileSize(size);
    keepChoiceIfAway(Field::tileSize);
}

void DockKeeper::chooseAutohide(bool on) {
    // A Dock hidden for a transition stays hidden; the end of the transition applies the choice.
    if (!hidesDock())
        m_dockSystem.setAutohide(on);
    keepChoiceIfAway(Field::autohide);
}

// Restart and relaunch.

void DockKeeper::restartDock() {
    const auto target = guardedTarget();
    const bool userAutohide = m_model.m_dockStyle.autohide;
    // A Dock we hide already comes back hidden: it stays ours to show again, kept or not.
    const bool mask = !userAutohide && (target || hidesDock());
    if (!m_dockSystem.forceRestartDock(mask)) {
        m_log.error(QStringLiteral("Dock restart failed"));
        return;
    }
    begin(mask ? State::masking : State::dockAway);
    if (mask)
        startMaskTimeout();
}

void DockKeeper::startMaskTimeout() {
    m_maskTimeout.cancel();
    m_maskTimeout = spawn(m_main, [this, weak = m_lifetime.weak()]() -> Async<void> {
        if (const bool due = co_await sleepUnlessCancelled(seconds(10.0), weak); !due)
            co_return;
        if (m_state != State::masking)
            co_return;
        unmask();
        begin(State::dockAway);
    });
}

void DockKeeper::unmask() {
    const DockStyle& user = m_model.m_dockStyle;
    if (m_dockSystem.dockApplication())
        m_dockSystem.apply(user);
    else // it would come back with the temporary auto-hide, or without what was chosen meanwhile
        m_dockSystem.presetStyle(user);
}

void DockKeeper::checkDockProcess() {
    if (m_state == State::stopped)
        return;
    const auto dock = m_dockSystem.dockApplication();
    if (!dock) {
        dockQuit();
        return;
    }
    if (m_dockPID == dock->processIdentifier)
        return;
    dockRelaunched(dock->processIdentifier);
}

void DockKeeper::dockQuit() {
    switch (m_state) {
    case State::masking:
        return;
    case State::dockAway: // a relaunch waiting to be handled is gone again
        begin(State::dockAway);
        return;
    case State::recovering:
    case State::forcing:
    case State::hidingForEdge:
        begin(State::masking); // it comes back hidden
        startMaskTimeout();
        return;
    default:
        begin(State::dockAway);
    }
}

void DockKeeper::dockRelaunched(std::int32_t pid) {
    m_dockPID = pid;
    m_log.info(QStringLiteral("Dock relaunched"));
    if (hidesDock()) {
        const std::uint64_t run = begin(State::recovering);
        spawn(m_main, recoverAfterRelaunch(run));
        return;
    }
    const std::uint64_t run = begin(State::dockAway);
    spawn(m_main, settleAfterRelaunch(pid, run));
}

DockStyle DockKeeper::dockStyleKeepingUserAutohide() {
    DockStyle style = m_dockSystem.currentStyle();
    if (hidesDock())
        style.autohide = m_model.m_dockStyle.autohide;
    return style;
}

bool DockKeeper::takeStyleOnReturn(bool hidden) {
    AppModel& model = m_model;
    model.m_hotCorners = m_dockSystem.hotCorners();
    const KeptStyle kept = std::exchange(m_kept, KeptStyle{});
    const DockStyle back = dockStyleKeepingUserAutohide();
    if (!kept.any()) {
        model.setDockStyle(back);
        return false;
    }
    const DockStyle user = kept.over(back);
    DockStyle onDock = user;
    if (hidden)
        onDock.autohide = true; // until the temporary auto-hide ends
    m_dockSystem.apply(onDock);
    model.setDockStyle(user);
    return true;
}

Async<void> DockKeeper::settleAfterRelaunch(std::int32_t pid, std::uint64_t run) {
    if (const bool alive = co_await sleepUnlessCancelled(seconds(1.5), m_lifetime.weak()); !alive)
        co_return;
    if (superseded(run) || m_dockPID != pid)
        co_return;
    begin(State::idle);
    takeStyleOnReturn(false);
    m_model.reconcile(true, seconds(0.3));
}

Async<bool> DockKeeper::waitStep(std::uint64_t run) {
    const bool alive = co_await sleepUnlessCancelled(pollStep, m_lifetime.weak());
    co_return alive && !superseded(run);
}

Async<void> DockKeeper::recoverAfterRelaunch(std::uint64_t run) {
    const WeakLifetime weak = m_lifetime.weak();
    if (!weak.isAlive() || superseded(run))
        co_return;
    const Instant deadline = m_main.now() + seconds(5.0);
    while (!dockListElement(m_accessibility, m_dockSystem) && m_main.now() < deadline)
        if (const bool go = co_await waitStep(run); !go)
            co_return;
    const bool appliedChoice = takeStyleOnReturn(true);
    m_model.reconcile(false);
    cancelEnforcement();
    while (m_mover.isMoving() && m_main.now() < deadline)
        if (const bool go = co_await waitStep(run); !go)
            co_return;
    m_model.setLastMoveFailed(false);
    // An enforcement that starts no move would repeat without end: stop repeating then.
    for (;;) {
        const int movesBefore = m_movesStarted;
        co_await enforce(true);
        if (!weak.isAlive() || superseded(run))
            co_return;
        if (!(m_model.m_lastMoveFailed && m_main.now() < deadline) || m_movesStarted == movesBefore)
            break;
    }
    const bool choseMeanwhile = m_kept.any();
    m_kept = {};
    begin(State::idle);
    unmask();
    // As after an edge change: a Dock that only looked placed while hidden is placed once shown.
    if (appliedChoice || choseMeanwhile)
        scheduleEnforce(seconds(0.6));
}

// The display refresh and the status.

DockStyle DockKeeper::styleForRefresh() {
    if (isDockAway())
        return m_model.m_dockStyle;
    return dockStyleKeepingUserAutohide();
}

void DockKeeper::restoreStyle(const DockStyle& style) {
    if (!isDockAway() && m_state != State::hidingForEdge) {
        m_dockSystem.apply(style);
        return;
    }
    m_model.setDockStyle(style);
    m_kept = {style.edge, style.tileSize, style.autohide};
}

std::optional<DockStyle> DockKeeper::readableStyle() {
    if (m_state != State::idle)
        return std::nullopt;
    return dockStyleKeepingUserAutohide();
}

} // namespace plenthorn
