#pragma once
// The three pages of the welcome window: what the application is and where it lives, the
// Accessibility permission, and a checklist of what is in place with launch at login.
#include "menubar/view_services.h"
#include "windows/welcome_parts.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QStackedWidget;

namespace plenthorn {

class WelcomeStep : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeStep(ViewServices& context, QWidget* parent = nullptr);
    MenuBarPreview* preview() const { return m_preview; }

private:
    MenuBarPreview* m_preview;
};

class PermissionStep : public QWidget {
    Q_OBJECT
public:
    explicit PermissionStep(ViewServices& context, QWidget* parent = nullptr);
    // The buttons while access is missing, the badge once it is granted.
    DoneBadge* grantedBadge() const { return m_granted; }
    QPushButton* grantButton() const { return m_grant; }
    QPushButton* openPaneButton() const { return m_openPane; }

private:
    void refresh();

    ViewServices& m_context;
    DoneBadge* m_granted;
    QWidget* m_actions;
    QPushButton* m_grant;
    QPushButton* m_openPane;
};

class ReadyStep : public QWidget {
    Q_OBJECT
public:
    explicit ReadyStep(ViewServices& context, QWidget* parent = nullptr);
    // The checklist rows in order: permission, Spaces, displays.
    QList<ChecklistRow*> rows() const;
    QCheckBox* launchAtLogin() const { return m_launchAtLogin; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* launchRow();
    void showLaunchAtLogin();

    ViewServices& m_context;
    QWidget* m_card;
    QCheckBox* m_launchAtLogin = nullptr;
};

} // namespace plenthorn
