#pragma once
// The menu-bar extra for the whole run: the label in the system tray when the desktop has one,
// otherwise on a small window of its own that is always there (it refuses to close, and comes back
// when the application is opened again); a click on it drops the panel under it as a popup, which
// closes on a click elsewhere or when the panel asks for a window.
#include "menubar/menu_bar_label.h"
#include "menubar/menu_panel.h"

#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <memory>
#include <optional>

namespace plenthorn {

class MenuBarScene : public QObject {
    Q_OBJECT
public:
    // `label` must outlive the scene.
    MenuBarScene(MenuBarLabel& label, ViewServices services, QObject* parent = nullptr);
    ~MenuBarScene() override;

    MenuPanel& panel() const { return *m_panel; }
    // The label's own window; none while the label is in the tray.
    QWidget* labelWindow() const { return m_labelWindow.get(); }
    QToolButton* labelButton() const { return m_labelButton; }
    // Where the label's window lies on screen with its frame; none while the label is in the tray.
    QRect labelFrame() const;

    bool isPanelShown() const;
    void showPanel();
    void hidePanel();
    void togglePanel();
    // Shows the label's own window again, in front and not minimized, whatever became of it.
    void showLabel();

Q_SIGNALS:
    // The panel asks for the window with this identifier; the panel has closed.
    void openWindowRequested(const QString& identifier);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeLabelWindow(std::optional<QPoint> at = std::nullopt);
    void refreshLabelWindow();
    QPoint panelPosition() const;

    MenuBarLabel& m_label;
    std::unique_ptr<QWidget> m_labelWindow;
    QToolButton* m_labelButton = nullptr;
    std::unique_ptr<QWidget> m_panelWindow;
    MenuPanel* m_panel = nullptr;
};

} // namespace plenthorn
