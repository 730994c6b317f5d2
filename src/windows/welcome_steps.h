#pragma once
// The three pages of the welcome window: what the application is and where it lives, the
// Accessibility permission, and a checklist of what is in place with launch at login.
#include "app/app_model.h"
#include "platform/accessibility.h"
#include "platform/executor.h"
#include "platform/system_info.h"
#include "platform/url_opener.h"
#include "platform/wall_clock.h"
#include "windows/welcome_parts.h"

#include <QIcon>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QStackedWidget;

namespace plenthorn {

class WelcomeStep : public QWidget {
    Q_OBJECT
public:
    WelcomeStep(AppModel& model, Executor& main, WallClock& clock, const QIcon& appIcon,
                QWidget* parent = nullptr);
    MenuBarPreview* preview() const { return m_preview; }

private:
    MenuBarPreview* m_preview;
};

class PermissionStep : public QWidget {
    Q_OBJECT
public:
    PermissionStep(AppModel& model, Accessibility& accessibility, Executor& main, SystemInfo& system,
                   UrlOpener& urls, QWidget* parent = nullptr);
    // The buttons while access is missing, the badge once it is granted.
    DoneBadge* grantedBadge() const { return m_granted; }
    QPushButton* grantButton() const { return m_grant; }
    QPushButton* openPaneButton() const { return m_openPane; }

private:
    void refresh();

    AppModel& m_model;
    Accessibility& m_accessibility;
    UrlOpener& m_urls;
    DoneBadge* m_granted;
    QWidget* m_actions;
    QPushButton* m_grant;
    QPushButton* m_openPane;
};

class ReadyStep : public QWidget {
    Q_OBJECT
public:
    ReadyStep(AppModel& model, SystemInfo& system, UrlOpener& urls, QWidget* parent = nullptr);
    // The checklist rows in order: permission, Spaces, displays.
    QList<ChecklistRow*> rows() const;
    QCheckBox* launchAtLogin() const { return m_launchAtLogin; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* launchRow();
    void showLaunchAtLogin();

    AppModel& m_model;
    SystemInfo& m_system;
    UrlOpener& m_urls;
    QWidget* m_card;
    QCheckBox* m_launchAtLogin = nullptr;
};

} // namespace plenthorn
