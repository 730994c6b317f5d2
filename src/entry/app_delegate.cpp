/*
 * Passes the application's lifecycle callbacks on to the model, the updater and the notification
 * center; only the quit path keeps state between calls, the flag set by quitAnyway().
 */
#include "entry/app_delegate.h"

#include "app/window_requests.h"

namespace plenthorn {

void AppDelegate::applicationDidFinishLaunching() {
    m_application.setAppearance(AppModel::appearanceNameOf(m_model.appearance()));
    m_model.start();
    m_updater.start();
}

bool AppDelegate::applicationShouldTerminate() {
    // Short-circuits: after quitAnyway() no save is tried again, and without a handler a failed
    // save still quits.
    if (m_quittingAnyway || m_model.saveBeforeQuitting() || !m_askToQuit)
        return true;
    m_askToQuit(m_model.unsavedUserChanges());
    return false;
}

void AppDelegate::quitAnyway() {
    m_quittingAnyway = true;
    m_application.terminate();
}

void AppDelegate::applicationWillTerminate() {
    m_model.stop();
}

bool AppDelegate::applicationShouldHandleReopen(bool /*hasVisibleWindows*/) {
    m_notifications.post(m_model.needsOnboarding() ? notifications::openOnboardingRequested
                                                   : notifications::openSettingsRequested);
    return false;
}

} // namespace plenthorn
