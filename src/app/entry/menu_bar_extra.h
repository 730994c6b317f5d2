#pragma once
// The menu-bar item for the whole run: the status icon in the system tray when the desktop has
// one, otherwise in a small ordinary window. Follows the model's status and the Dock's edge.
#include "app/app_model.h"
#include "menubar/app_status_icon.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

namespace plenthorn {

class MenuBarExtra : public QObject {
    Q_OBJECT
public:
    MenuBarExtra(AppModel& model, Executor& executor, QObject* parent = nullptr);
    ~MenuBarExtra() override;

    // Null when the icon shows in the tray.
    QWidget* window() const { return m_window.get(); }
    bool inTray() const { return m_tray != nullptr; }

signals:
    // The tray icon was clicked: the panel's toggle.
    void activated();

private:
    void refresh();
    void renderTrayFrame();

    AppModel& m_model;
    Executor& m_executor;
    std::unique_ptr<QWidget> m_window;
    AppStatusIcon* m_icon = nullptr;
    std::unique_ptr<AppStatusIcon> m_offscreenIcon;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QTimer m_frames; // a second of tray frames after a change, so its animation shows
    int m_framesLeft = 0;
};

} // namespace plenthorn
