#pragma once
// The application's wrapper around the self-update framework: starts it once, is the delegate of its
// updater and standard interface, remembers a found or downloaded update across launches (`pending`),
// mirrors whether a check can start now and passes the framework's automatic settings through.
// Main thread only.
#include "platform/application.h"
#include "platform/executor.h"
#include "platform/lifetime.h"
#include "platform/update_framework.h"
#include "platform/user_defaults.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace plenthorn {

class Updater final : public QObject, public UpdaterDelegate, public UpdateInterfaceDelegate {
    Q_OBJECT

public:
    // An update found (`available`) or downloaded and waiting for the quit (`readyToInstall`), with the
    // version the user sees.
    struct Pending {
        enum class Kind { available, readyToInstall };
        Kind kind = Kind::available;
        QString displayVersion;

        static Pending available(QString v) { return {Kind::available, std::move(v)}; }
        static Pending readyToInstall(QString v) { return {Kind::readyToInstall, std::move(v)}; }
        friend bool operator==(const Pending&, const Pending&) = default;
    };

    static inline const QString pendingVersionKey = QStringLiteral("UpdaterPendingVersion");
    static inline const QString pendingBuildKey = QStringLiteral("UpdaterPendingBuild");

    // `runningBuild` is the running application's build number.
    Updater(UserDefaults& defaults, UpdateFramework& framework, Application& application, Executor& main,
            QString runningBuild, QObject* parent = nullptr);
    ~Updater() override;

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    const std::optional<Pending>& pending() const { return m_pending; }
    // Grows by one after each change of the framework's settings and after each update cycle.
    qint64 settingsRevision() const { return m_settingsRevision; }
    // None before start; views call its check action.
    UpdaterController* controller() const { return m_controller.get(); }

    // Starts the framework once; later calls do nothing.
    void start();
    void restorePending();

    // False while there is no controller. Views redraw on settingsRevisionChanged.
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    bool automaticallyDownloadsUpdates() const;
    void setAutomaticallyDownloadsUpdates(bool on);

    void updateFound(const UpdateItem& item) override;
    void noUpdateFound(const UpdateError& error) override;
    bool willInstallUpdateOnQuit(const UpdateItem& item, std::function<void()> installNow) override;
    void userMadeChoice(UpdateChoice choice, const UpdateItem& item, const UpdateState& state) override;
    void updateCycleFinished(UpdateCheck kind, const std::optional<UpdateError>& error) override;
    bool supportsGentleScheduledUpdateReminders() override { return true; }
    bool shouldStandardInterfaceShowScheduledUpdate(const UpdateItem&, bool) override { return true; }
    void standardInterfaceWillShowUpdate(bool handlesShowing, const UpdateItem& item,
                                         const UpdateState& state) override;

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);
    void pendingChanged();
    void settingsRevisionChanged(qint64 revision);

private:
    void setCanCheckForUpdates(bool canCheck);
    void setPending(std::optional<Pending> pending);
    void bumpSettingsRevision();
    void observeCanCheck();
    void rememberPending(Pending pending, const QString& build);
    void forgetPending();

    UserDefaults& m_defaults;
    UpdateFramework& m_framework;
    Application& m_application;
    Executor& m_main;
    const QString m_runningBuild;
    Lifetime m_lifetime;
    bool m_canCheckForUpdates = false;
    std::optional<Pending> m_pending;
    qint64 m_settingsRevision = 0;
    std::unique_ptr<UpdaterController> m_controller;
    // Declared after the controller so that it stops before the updater it observes goes.
    UpdateObservation m_observation;
};

} // namespace plenthorn
