/*
 * Drives the update framework. start restores any pending update from user defaults, creates the
 * standard controller with this object as delegate, and subscribes to the can-check flag. Delegate
 * callbacks then record or clear the pending update, writing its display version and build to
 * defaults so that restorePending can rebuild it at the next launch. Setting changes and finished
 * cycles bump a revision counter that views watch, and the state setters emit only on an actual
 * change.
 */
#include "app/updater.h"

#include "app/decimal_integer.h"

namespace plenthorn {

Updater::Updater(UserDefaults& defaults, UpdateFramework& framework, Application& application, Executor& main,
                 QString runningBuild, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_framework(framework), m_application(application), m_main(main),
      m_runningBuild(std::move(runningBuild)) {}

Updater::~Updater() = default;

void Updater::start() {
    if (m_controller)
        return;
    // Restoring before the controller exists means no delegate call can land first and then be
    // overwritten by the restored state.
    restorePending();
    m_controller = m_framework.createStandardController(true, this, this);
    bumpSettingsRevision();
    observeCanCheck();
}

// The handler may run on any thread: it only reads the flag and hands it to the main executor.
void Updater::observeCanCheck() {
    FrameworkUpdater& updater = m_controller->updater();
    m_observation =
        updater.observeCanCheckForUpdates([this, &updater, &main = m_main, weak = m_lifetime.weak()] {
            const bool canCheck = updater.canCheckForUpdates();
            main.postFromAnyThread([this, weak, canCheck] {
                if (weak.isAlive())
                    setCanCheckForUpdates(canCheck);
            });
        });
}

void Updater::restorePending() {
    const auto version = m_defaults.stringValue(pendingVersionKey);
    const auto build = m_defaults.stringValue(pendingBuildKey);
    // Builds are compared as decimal integers; a missing or non-numeric value on either side drops
    // the stored update. Example: stored build "42" with running build "41" restores the update as
    // available, while a running build of "42" or later forgets it.
    const auto stored = build ? readDecimalInteger(*build) : std::nullopt;
    const auto running = readDecimalInteger(m_runningBuild);
    // Whatever state it was left in, a stored update comes back as found, not as downloaded.
    if (version && stored && running && *running < *stored) {
        setPending(Pending::available(*version));
        return;
    }
    forgetPending();
}

bool Updater::automaticallyChecksForUpdates() const {
    return m_controller && m_controller->updater().automaticallyChecksForUpdates();
}

void Updater::setAutomaticallyChecksForUpdates(bool on) {
    if (m_controller)
        m_controller->updater().setAutomaticallyChecksForUpdates(on);
    bumpSettingsRevision();
}

bool Updater::automaticallyDownloadsUpdates() const {
    return m_controller && m_controller->updater().automaticallyDownloadsUpdates();
}

void Updater::setAutomaticallyDownloadsUpdates(bool on) {
    if (m_controller)
        m_controller->updater().setAutomaticallyDownloadsUpdates(on);
    bumpSettingsRevision();
}

void Updater::updateFound(const UpdateItem& item) {
    // An update already downloaded for the same version keeps its readyToInstall state instead of
    // falling back to available.
    if (m_pending == Pending::readyToInstall(item.displayVersion))
        return;
    rememberPending(Pending::available(item.displayVersion), item.version);
}

void Updater::noUpdateFound(const UpdateError&) {
    forgetPending();
}

// The framework installs the update when the application quits; the application does not take it over.
bool Updater::willInstallUpdateOnQuit(const UpdateItem& item, std::function<void()>) {
    rememberPending(Pending::readyToInstall(item.displayVersion), item.version);
    return false;
}

void Updater::userMadeChoice(UpdateChoice choice, const UpdateItem&, const UpdateState&) {
    // Only skipping clears the pending update; other choices keep it.
    if (choice == UpdateChoice::skip)
        forgetPending();
    bumpSettingsRevision();
}

void Updater::updateCycleFinished(UpdateCheck, const std::optional<UpdateError>&) {
    bumpSettingsRevision();
}

void Updater::standardInterfaceWillShowUpdate(bool, const UpdateItem&, const UpdateState&) {
    // Activation is posted to the main executor rather than done inside the framework's callback.
    m_main.post([&application = m_application] { application.activate(); });
}

void Updater::setCanCheckForUpdates(bool canCheck) {
    // Emitting only on change keeps repeated reports of the same flag from reaching views.
    if (m_canCheckForUpdates == canCheck)
        return;
    m_canCheckForUpdates = canCheck;
    Q_EMIT canCheckForUpdatesChanged(canCheck);
}

void Updater::setPending(std::optional<Pending> pending) {
    if (m_pending == pending)
        return;
    m_pending = std::move(pending);
    Q_EMIT pendingChanged();
}

void Updater::bumpSettingsRevision() {
    ++m_settingsRevision;
    Q_EMIT settingsRevisionChanged(m_settingsRevision);
}

void Updater::rememberPending(Pending pending, const QString& build) {
    m_defaults.setValue(pendingVersionKey, pending.displayVersion);
    m_defaults.setValue(pendingBuildKey, build);
    setPending(std::move(pending));
}

void Updater::forgetPending() {
    setPending(std::nullopt);
    m_defaults.remove(pendingVersionKey);
    m_defaults.remove(pendingBuildKey);
}

} // namespace plenthorn
