#pragma once
// The content of the window under the menu-bar icon: the status with the on/off switch, the
// permission notice, the notice of changes not saved, the update banner, the display arrangement with the
// active setup's name and edge picker, and the command rows. Every value comes from the model and the
// updater, every change goes through their operations; the panel keeps no state of its own and redraws on
// their signals.
#include "app/app_model.h"
#include "app/updater.h"
#include "engine/wallpapers.h"
#include "platform/application.h"
#include "platform/platform.h"
#include "ui/text_style.h"
#include "views/view_services.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;

namespace plenthorn {

class AppStatusIcon;
class DisplayArrangementView;
class DockContents;
class EdgePicker;
class MenuRowButton;
class UnsavedNotice;
class UpdateBanner;

// What the arrangement miniature shows, from the model.
struct MenuArrangement {
    std::vector<DisplaySnapshot> displays;
    std::optional<QString> targetUUID; // none without an active setup
    DockStyle style;
    QSet<QString> unavailableUUIDs; // connected displays the Dock cannot use
    QHash<QString, DockEdge> tholmEdges;

    static MenuArrangement of(const AppModel& model);
};

// The first control of `panel` that Tab reaches (enabled, shown); null when there is none.
QWidget* firstFocusStop(QWidget& panel);

class MenuPanel : public QWidget {
    Q_OBJECT
public:
    enum class Command { moveDockNow, restartDock, settings, checkForUpdates, quit };

    explicit MenuPanel(ViewServices services, QWidget* parent = nullptr);

    // The parts, for the entry and tests.
    AppStatusIcon* statusIcon() const { return m_statusIcon; }
    ElidedLabel* statusLabel() const { return m_statusLabel; }
    QAbstractButton* tholmSwitch() const { return m_switch; }
    QWidget* permissionNotice() const { return m_permission; }
    QLabel* permissionMessage() const { return m_permissionMessage; }
    QPushButton* grantButton() const { return m_grant; }
    UnsavedNotice* unsavedNotice() const { return m_unsaved; }
    UpdateBanner* updateBanner() const { return m_banner; }
    DisplayArrangementView* arrangementView() const { return m_arrangement; }
    QWidget* setupRow() const { return m_setupRow; }
    ElidedLabel* setupName() const { return m_setupName; }
    EdgePicker* edgePicker() const { return m_edgePicker; }
    MenuRowButton* commandRow(Command command) const;

    // What the arrangement shows now.
    MenuArrangement arrangement() const { return MenuArrangement::of(m_services.model); }

Q_SIGNALS:
    // Open (or bring forward) the window with this identifier ("settings"); the panel then activates
    // the application.
    void openWindowRequested(const QString& identifier);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildPermissionNotice();
    QWidget* buildArrangementBox();
    QWidget* buildCommands();
    void observe();
    void refresh();
    void placeStatusIcon();
    void openSettings();

    ViewServices m_services;
    AppStatusIcon* m_statusIcon = nullptr;
    QWidget* m_statusIconSlot = nullptr;
    ElidedLabel* m_statusLabel = nullptr;
    QAbstractButton* m_switch = nullptr;
    QWidget* m_permission = nullptr;
    QLabel* m_permissionMessage = nullptr;
    QPushButton* m_grant = nullptr;
    UnsavedNotice* m_unsaved = nullptr;
    QWidget* m_bannerBox = nullptr;
    UpdateBanner* m_banner = nullptr;
    DisplayArrangementView* m_arrangement = nullptr;
    QWidget* m_setupRow = nullptr;
    ElidedLabel* m_setupName = nullptr;
    EdgePicker* m_edgePicker = nullptr;
    QHash<int, MenuRowButton*> m_commands;
};

} // namespace plenthorn
