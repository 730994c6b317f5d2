#pragma once
// Starts and stops the model at the right moments of the application's life, starts the updater
// after the model, and turns a reopen of the running application into a window request.
#include "app/app_model.h"
#include "app/updater.h"
#include "platform/application.h"
#include "platform/notification_center.h"

namespace plenthorn {

class AppDelegate {
public:
    AppDelegate(AppModel& model, Updater& updater, Application& application,
                NotificationCenter& notifications)
        : m_model(model), m_updater(updater), m_application(application), m_notifications(notifications) {}

    // Appearance, then the model, then the updater.
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // Posts the onboarding request while onboarding is pending, else the settings request; returns
    // false so that the application does nothing further on its own.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

private:
    AppModel& m_model;
    Updater& m_updater;
    Application& m_application;
    NotificationCenter& m_notifications;
};

} // namespace plenthorn
