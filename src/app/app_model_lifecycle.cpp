// Start and stop, the system events the model follows, the display refresh and reconciling.
#include "app/app_model.h"

#include "engine/guard_plan.h"
#include "engine/setup_resolver.h"

namespace plenthorn {

// Later calls return at once. If the setups have not finished loading, the refreshDisplays below
// returns early, and setupsLoaded does the first refresh when the load completes.
void AppModel::start() {
    if (m_started)
        return;
    m_started = true;
    m_setupSaver.load([this](std::vector<DisplaySetup> setups, std::optional<UnusableSetupsFile> unusable) {
        setupsLoaded(std::move(setups), std::move(unusable));
    });
    m_hotCorners = m_services.dockSystem.hotCorners();
    m_keeper.start();
    // A Dock that is down reads as an empty style; it comes back with the one it stored.
    setDockStyle(m_keeper.isDockAway() ? m_services.dockSystem.storedStyle()
                                       : m_services.dockSystem.currentStyle());
    refreshDisplays();
    installObservers();
    // Without accessibility trust, trust is polled every second; checkPermission reconciles once
    // trust arrives.
    if (!m_isTrusted)
        startPermissionTimer(seconds(1.0));
    // setUnsaved arms retries only after m_started is set, so failures recorded before start get
    // their retry armed here.
    if (m_unsaved.any())
        scheduleSaveRetry();
}

void AppModel::stop() {
    saveBeforeQuit();
    m_edgeGuard.stop();
    m_keeper.stop();
}

void AppModel::installObservers() {
    NotificationCenter& center = m_services.platform.notifications;
    // Each observer delays its refresh: 0.6 s after a screen parameter change, 1 s after wake or
    // session activation. scheduleDisplayRefresh cancels the pending task, so a burst of
    // notifications collapses into one refresh after the last one.
    auto refreshAfter = [this](double delay) {
        return whileAlive(m_lifetime, [this, delay] { scheduleDisplayRefresh(seconds(delay)); });
    };
    m_observers.push_back(center.observe(notifications::screenParametersChanged, refreshAfter(0.6)));
    for (const QString& name :
         {notifications::didWake, notifications::screensDidWake, notifications::sessionDidBecomeActive})
        m_observers.push_back(center.observe(name, refreshAfter(1.0)));
    m_keeper.followDockProcess();
}

void AppModel::scheduleDisplayRefresh(Duration delay) {
    // Only the latest request survives; its delay counts from this call.
    m_displayRefreshTask.cancel();
    m_displayRefreshTask =
        spawn(m_services.platform.main, [this, weak = m_lifetime.weak(), delay]() -> Async<void> {
            if (const bool due = co_await sleepUnlessCancelled(delay, weak); !due)
                co_return;
            refreshDisplays();
        });
}

void AppModel::refreshDisplays() {
    // A refresh during a move would work from displays that the move is changing, so it retries
    // each second until no move runs.
    if (isMoving()) {
        scheduleDisplayRefresh(seconds(1.0));
        return;
    }
    if (!m_setupsLoaded)
        return; // the load refreshes once it is in
    auto infos = DisplayInfo::activeDisplays(m_services.platform.displays, m_services.platform.screens);
    // An empty list keeps the previous displays and setups untouched.
    if (infos.empty())
        return;
    setDisplays(infos);
    m_services.wallpapers.refreshWhileShown(infos);
    setSeparateSpaces(m_services.dockSystem.displaysHaveSeparateSpaces());
    std::vector<DisplaySnapshot> snapshots;
    snapshots.reserve(infos.size());
    for (const auto& info : infos)
        snapshots.emplace_back(info);
    // The resolver can create a setup or change existing ones in place. That is why setupsChanged
    // is emitted here without any check.
    auto resolution = SetupResolver::resolve(m_setups, m_activeSetupID, snapshots, m_keeper.styleForRefresh(),
                                             m_services.platform.wallClock.now(), m_services.platform.uuids);
    Q_EMIT setupsChanged(); // changed in place
    setActiveSetupID(resolution.activeID);
    // A style stored with the setup is restored only when remembering the Dock style is on.
    if (resolution.styleToRestore && m_remembersDockStyle)
        m_keeper.restoreStyle(*resolution.styleToRestore);
    const auto active = activeSetup();
    m_log.info(QStringLiteral("%1 setup %2")
                   .arg(resolution.isNew ? QStringLiteral("Created") : QStringLiteral("Using"),
                        active ? logText(active->displayName()) : QString()));
    setDockStyle(m_keeper.styleForRefresh());
    setLastMoveFailed(false);
    saveSetups();
    // Reconciling comes last, so the guard plan uses the new displays and active setup;
    // enforcement follows 0.7 s later.
    reconcile(true, seconds(0.7));
}

// Every condition must hold. The target must also be present among the current displays, which is
// why targetDisplay is checked and not just the setup.
bool AppModel::guardingApplies() const {
    return m_isTrusted && m_isTholmEnabled && m_separateSpaces && m_displays.size() > 1 &&
           targetDisplay().has_value();
}

void AppModel::reconcile(bool enforce, Duration delay) {
    // A pending enforcement is cancelled and the guard is cleared, so nothing keeps acting on a
    // plan that no longer applies.
    if (!guardingApplies()) {
        m_keeper.cancelEnforcement();
        m_edgeGuard.setPlan(GuardPlan::empty());
        m_edgeGuard.stop();
        return;
    }
    const auto target = targetDisplay();
    std::vector<Rect> frames;
    std::optional<std::size_t> index;
    // Frames keep the order of m_displays, so index is the target's position in frames; it is the
    // first display with a matching id.
    for (std::size_t i = 0; i < m_displays.size(); ++i) {
        frames.push_back(m_displays[i].frame);
        if (!index && m_displays[i].id == target->id)
            index = i;
    }
    GuardPlan plan{GuardPlan::makeZones(frames, index, m_dockStyle.edge, m_hotCorners)};
    m_edgeGuard.setPlan(std::move(plan));
    // When the guard starts, trust is rechecked every 5 s. When it does not start, trust is
    // checked at once, and that reconciles again only if trust changed.
    if (m_edgeGuard.start())
        startPermissionTimer(seconds(5.0));
    else
        checkPermission();
    if (enforce)
        scheduleEnforce(delay);
}

void AppModel::refreshStatus() {
    checkPermission();
    setSeparateSpaces(m_services.dockSystem.displaysHaveSeparateSpaces());
    m_hotCorners = m_services.dockSystem.hotCorners();
    readLoginItemStatus();
    readSettingsSaveState();
    syncDockStyle();
    // The Dock is looked for at the current edge. When it is not found, the recorded Dock display
    // is cleared.
    const auto dock = m_keeper.locateDock(m_dockStyle.edge);
    setDockDisplayID(dock ? std::optional<DisplayId>(dock->id) : std::nullopt);
    reconcile(true, seconds(0.3));
}

void AppModel::checkPermission() {
    const bool trusted = m_services.platform.accessibility.isProcessTrusted();
    // Unchanged trust costs nothing, which lets the repeating timer call this freely.
    if (trusted == m_isTrusted)
        return;
    setTrusted(trusted);
    if (trusted) {
        m_log.info(QStringLiteral("Accessibility access granted"));
        // On revocation, reconcile finds guarding no longer applies and tears down the guard.
        // Polling then resumes every second to catch trust being given back.
        m_permissionTimer = RepeatingTimer(); // replacing a timer invalidates it
        reconcile(true, seconds(0.3));
    } else {
        m_log.notice(QStringLiteral("Accessibility access revoked"));
        reconcile(true, seconds(0.3));
        startPermissionTimer(seconds(1.0));
    }
}

void AppModel::startPermissionTimer(Duration interval) {
    // A timer already running at this interval is kept, so repeated calls do not restart its
    // count.
    if (m_permissionTimer.isValid() && m_permissionTimer.interval() == interval)
        return;
    m_permissionTimer = RepeatingTimer(m_services.platform.main, interval, interval / 2,
                                       whileAlive(m_lifetime, [this] { checkPermission(); }));
}

void AppModel::syncDockStyle() {
    // While a move changes the Dock, or it is away (read as an empty style) or not given the
    // choices made meanwhile yet, there is nothing to adopt or save.
    const std::optional<DockStyle> style = m_keeper.readableStyle();
    // No readable style, or one equal to the model's, means there is nothing to adopt or save.
    if (!style || *style == m_dockStyle)
        return;
    setDockStyle(*style);
    saveDockStyleToActiveSetup();
}

} // namespace plenthorn
