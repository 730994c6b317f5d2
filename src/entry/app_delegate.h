#pragma once
// Starts and stops the model at the right moments of the application's life, starts the updater
// after the model, and turns a reopen of the running application into a window request.
#include "app/app_model.h"
#include "app/updater.h"
#include "platform/application.h"
#include "platform/notification_center.h"

#include <functional>

namespace plenthorn {

class AppDelegate {
public:
    AppDelegate(AppModel& model, Updater& updater, Application& application,
                NotificationCenter& notifications)
        : m_model(model), m_updater(updater), m_application(application), m_notifications(notifications) {}

    // Appearance, then the model, then the updater.
    void applicationDidFinishLaunching();
    // Before a quit the user asked for: what is not saved is tried once more; while it still fails,
    // `askToQuit` shows it and the quit waits for the answer (quitAnyway() or another quit).
    bool applicationShouldTerminate();
    void setUnsavedAtQuitHandler(std::function<void(const UnsavedChanges&)> askToQuit) {
        m_askToQuit = std::move(askToQuit);
    }
    void quitAnyway();
    void applicationWillTerminate();
    // Posts the onboarding request while onboarding is pending, else the settings request; returns
    // false so that the application does nothing further on its own.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

private:
    AppModel& m_model;
    Updater& m_updater;
    Application& m_application;
    NotificationCenter& m_notifications;
    std::function<void(const UnsavedChanges&)> m_askToQuit;
    bool m_quittingAnyway = false;
};

} // namespace plenthorn
