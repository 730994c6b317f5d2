#include "entry/app_delegate.h"

#include "app/window_requests.h"

namespace plenthorn {

void AppDelegate::applicationDidFinishLaunching() {
    m_application.setAppearance(AppModel::appearanceNameOf(m_model.appearance()));
    m_model.start();
    m_updater.start();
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
