#pragma once
// The application's three scenes: the menu-bar extra (label and panel) for the whole run, and the
// single windows "settings" and "welcome", made from the views' services when first opened. Window
// requests from the label, the panel and the windows open them here; at launch the launch rules pick
// at most one.
#include "entry/menu_bar_scene.h"
#include "entry/scene_windows.h"
#include "views/view_services.h"
#include "windows/settings_navigation.h"

#include <QObject>

#include <memory>

namespace plenthorn {

class AppScenes : public QObject {
    Q_OBJECT
public:
    // Everything in `services` must outlive the scenes.
    explicit AppScenes(ViewServices services, QObject* parent = nullptr);
    ~AppScenes() override;

    // Reads the model's two launch flags once and opens the window they ask for, if any.
    void presentLaunchWindow();

    SceneWindows& windows() { return *m_windows; }
    MenuBarLabel& label() { return *m_label; }
    MenuBarScene& menuBar() { return *m_menuBar; }
    SettingsNavigation& navigation() { return m_navigation; }

private:
    QWidget* makeSettings();
    QWidget* makeWelcome();
    void open(const QString& identifier);

    ViewServices m_services;
    SettingsNavigation m_navigation;
    std::unique_ptr<SceneWindows> m_windows;
    std::unique_ptr<MenuBarLabel> m_label;
    std::unique_ptr<MenuBarScene> m_menuBar;
};

} // namespace plenthorn
