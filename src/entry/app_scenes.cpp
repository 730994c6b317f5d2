#include "entry/app_scenes.h"

#include "app/system_actions.h"
#include "entry/launch_rules.h"
#include "windows/onboarding_window.h"
#include "windows/screen_fit.h"
#include "windows/settings_window.h"

namespace plenthorn {

AppScenes::AppScenes(ViewServices services, QObject* parent)
    : QObject(parent), m_services(services), m_windows(std::make_unique<SceneWindows>(services.log)) {
    // Centred too: left to the window manager, it can land partly off a small screen.
    m_windows->declare(windowID::settings, {tr("Plenthorn"), [this] { return makeSettings(); }, true, false});
    m_windows->declare(windowID::welcome,
                       {tr("Welcome to Plenthorn"), [this] { return makeWelcome(); }, true, true});
    m_label = std::make_unique<MenuBarLabel>(services.model, services.updater, services.notifications,
                                             services.application);
    connect(m_label.get(), &MenuBarLabel::openWindowRequested, this, &AppScenes::open);
    m_menuBar = std::make_unique<MenuBarScene>(*m_label, services);
    connect(m_menuBar.get(), &MenuBarScene::openWindowRequested, this, &AppScenes::open);
    // The label's own window stays on top: a window under it would lose its title bar's buttons.
    m_windows->setKeepClear([this] { return m_menuBar ? m_menuBar->labelFrame() : QRect(); });
}

// The windows go before the label and the panel, and all of them before the services they read.
AppScenes::~AppScenes() {
    m_windows.reset();
    m_menuBar.reset();
    m_label.reset();
}

void AppScenes::presentLaunchWindow() {
    if (const auto id =
            launchWindow(m_services.model.needsOnboarding(), m_services.model.presentsSettingsOnLaunch()))
        open(*id);
}

void AppScenes::open(const QString& identifier) {
    m_windows->open(identifier);
}

QWidget* AppScenes::makeSettings() {
    auto* window = new SettingsWindow(m_services, m_navigation);
    fitToScreen(*window, SettingsWindow::preferredSize, SettingsWindow::minimumSize, m_menuBar->labelFrame());
    connect(window, &SettingsWindow::openWindowRequested, this, &AppScenes::open);
    return window;
}

// Dismissing the welcome window discards it, so that the guide starts at its first step next time.
QWidget* AppScenes::makeWelcome() {
    QPointer<MenuBarScene> menuBar = m_menuBar.get();
    auto* window = new OnboardingWindow(m_services, [menuBar] {
        if (menuBar)
            menuBar->showPanel();
    });
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &OnboardingWindow::dismissRequested, window, &QWidget::close);
    return window;
}

} // namespace plenthorn
