#pragma once
// The General page: launch at login, theme, per-setup appearance, software update and the two
// permissions. No state of its own: it shows the model and the updater and calls them; its "Last
// checked" date is written again when it is shown and each minute while it is.
#include "app/app_model.h"
#include "app/updater.h"
#include "platform/accessibility.h"
#include "platform/application.h"
#include "platform/bundle_info.h"
#include "platform/executor.h"
#include "platform/system_info.h"
#include "platform/url_opener.h"
#include "platform/wall_clock.h"
#include "windows/form_parts.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace plenthorn {

// The software-update row's texts for the current state of the updater.
struct UpdateRowTexts {
    QString title;
    QString detail; // may be empty
    QString button;
    bool showsDownloadIcon = false;
    bool prominent = false;
};
UpdateRowTexts updateRowTexts(const std::optional<Updater::Pending>& pending, const QString& appVersion,
                              const std::optional<QDateTime>& lastChecked, const QDateTime& now);
QString automaticChecksDetail(bool automaticallyDownloads);
QString themeTitle(AppAppearance appearance);
// Opens the Login Items pane of the system settings.
void openLoginItemsPane(UrlOpener& urls);

// A permission: its title and detail, and either a green "On" or the action button.
struct PermissionRow {
    LabelledRow row;
    QWidget* granted;
    QPushButton* action;
};

class GeneralPage : public QWidget {
    Q_OBJECT
public:
    // The model and the updater it shows and drives, what the update row reads (version, clock),
    // and the system's settings panes and permission prompt its rows open.
    struct Services {
        AppModel& model;
        Updater& updater;
        Application& application;
        BundleInfo& bundle;
        WallClock& wallClock;
        Executor& main;
        Accessibility& accessibility;
        SystemInfo& system;
        UrlOpener& urls;
    };
    explicit GeneralPage(const Services& services, QWidget* parent = nullptr);

    struct Controls {
        QCheckBox* launchAtLogin;
        QWidget* approvalRow;
        QPushButton* openLoginItems;
        QLabel* loginError;
        QComboBox* theme;
        QCheckBox* remembersDockStyle;
        QCheckBox* automaticChecks;
        QLabel* automaticChecksDetail;
        QWidget* automaticDownloadsRow;
        QCheckBox* automaticDownloads;
        LabelledRow updateRow;
        ElidedLabel* updateTitle; // the row's title: it holds the feed's version
        QLabel* updateIcon;
        QPushButton* updateButton;
        PermissionRow accessibility;
        PermissionRow spaces;
    };
    const Controls& controls() const { return m_controls; }

private:
    QWidget* loginSection();
    QWidget* themeSection();
    QWidget* updateSection();
    QWidget* permissionSection();
    void connectControls();
    void refresh();
    void refreshUpdates();

    Services m_services;
    Controls m_controls{};
};

} // namespace plenthorn
