#pragma once
// The one application model: the state every view shows, the user's settings (kept in the user
// defaults), and the operations that move, guard and restyle the Dock. Main thread only.
// Observed fields have a getter, a change signal and notify only when the value changes; a change
// made in place (one member of the Dock style, one setup) always notifies.
#include "app/app_appearance.h"
#include "app/dock_keeper.h"
#include "app/tholm_status.h"
#include "engine/display_info.h"
#include "engine/display_setup.h"
#include "engine/dock_mover.h"
#include "engine/dock_style.h"
#include "engine/dock_system.h"
#include "engine/edge_guard.h"
#include "engine/setup_resolver.h"
#include "engine/setup_saver.h"
#include "engine/wallpapers.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/lifetime.h"
#include "platform/login_item.h"
#include "platform/platform.h"
#include "platform/repeating_timer.h"
#include "platform/task.h"
#include "platform/user_defaults.h"
#include "platform/uuid_source.h"
#include "platform/wall_clock.h"

#include <QHash>
#include <QObject>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace plenthorn {

// What the user changed that could not be saved yet, each with the failure's description.
struct UnsavedChanges {
    std::optional<QString> setups;
    std::optional<QString> settings;
    // Why the settings last this run only: their file cannot be read, so it is never written.
    std::optional<QString> settingsThisRunOnly;
    // The setups file found unusable at launch: the run started without its setups.
    std::optional<UnusableSetupsFile> setupsFileUnusable;

    // Something is tried again until it is saved.
    bool any() const { return setups || settings; }
    // Something the user changes may be lost at quit, or the user's files were not read.
    bool showsNotice() const { return any() || settingsThisRunOnly || setupsFileUnusable; }
    friend bool operator==(const UnsavedChanges&, const UnsavedChanges&) = default;
};

// What the model is built with; the entry (or a test) chooses every implementation.
struct AppModelServices {
    Platform platform;
    UserDefaults& defaults;
    Application& application;
    DockSystem& dockSystem;
    DockMoverContext& moverContext;
    Wallpapers& wallpapers;
};

class AppModel final : public QObject {
    Q_OBJECT
public:
    explicit AppModel(AppModelServices services, QObject* parent = nullptr);
    ~AppModel() override;

    // Observed state.
    const std::vector<DisplayInfo>& displays() const { return m_displays; }
    const std::vector<DisplaySetup>& setups() const { return m_setups; }
    const std::optional<QUuid>& activeSetupID() const { return m_activeSetupID; }
    const DockStyle& dockStyle() const { return m_dockStyle; }
    std::optional<DisplayId> dockDisplayID() const { return m_dockDisplayID; }
    bool isTrusted() const { return m_isTrusted; }
    bool separateSpaces() const { return m_separateSpaces; }
    bool isMoving() const { return m_keeper.isMoving(); }
    // A display or an edge chosen now is taken: not while the user's own moves run. The forced move
    // after a Dock restart takes it and carries it out once the recovery ends.
    bool takesPlacementChoices() const { return m_keeper.takesPlacementChoices(); }
    bool lastMoveFailed() const { return m_lastMoveFailed; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    bool loginItemNeedsApproval() const { return m_loginItemNeedsApproval; }
    const std::optional<QString>& loginItemError() const { return m_loginItemError; }
    bool isTholmEnabled() const { return m_isTholmEnabled; }
    bool remembersDockStyle() const { return m_remembersDockStyle; }
    AppAppearance appearance() const { return m_appearance; }
    bool needsOnboarding() const { return m_needsOnboarding; }
    bool presentsSettingsOnLaunch() const { return m_presentsSettingsOnLaunch; }
    // What keeps the Dock in place: its state and the Dock process it follows.
    const DockKeeper& dockKeeper() const { return m_keeper; }
    // Kept in memory and tried again until saved; empty while everything is saved.
    const UnsavedChanges& unsaved() const { return m_unsaved; }
    // What of the user's own changes quitting now would lose: the setups' part only while the file
    // lacks a choice made for them (not only newer times of use or display details).
    UnsavedChanges unsavedUserChanges() const;

    // Settings with side effects.
    void setTholmEnabled(bool enabled);
    void setRemembersDockStyle(bool remembers);
    void setAppearance(AppAppearance appearance);
    // The application appearance of a theme, also applied once at launch by the delegate.
    static AppearanceName appearanceNameOf(AppAppearance appearance);
    // Views clear the failure before "Move Dock Now".
    void setLastMoveFailed(bool failed);

    void completeOnboarding();
    void setLaunchAtLogin(bool enabled);
    void renameSetup(const QUuid& id, const QString& name);
    void forgetSetup(const QUuid& id);

    // Derived values, computed afresh on every read.
    TholmStatus status() const;
    std::optional<DisplaySetup> activeSetup() const;
    std::optional<DisplayInfo> targetDisplay() const;
    bool setupSortsBefore(const DisplaySetup& a, const DisplaySetup& b) const;
    std::set<DockEdge> availableEdges() const;
    QHash<QString, DockEdge> edgeByDisplay() const;

    // Lifecycle.
    void start();
    // Tries once more to save what is not saved; what still fails is logged as lost.
    void stop();
    // The try before a quit: saves again what is not saved and waits for the setups' writes to end;
    // true once none of the user's changes is left unsaved.
    bool saveBeforeQuitting();
    // The setups are still being read from disk, off the main thread; nothing waits for that read.
    bool isLoadingSetups() const { return m_setupSaver.isLoading(); }
    // Reads the permission, the Spaces setting and the Dock again (a window comes forward).
    void refreshStatus();
    // Polls the permission at `interval` until it is granted.
    void startPermissionTimer(Duration interval);

    // Dock placement actions.
    void scheduleEnforce(Duration delay);
    void saveDockStyleToActiveSetup();
    void tholmDock(const QString& displayUUID);
    void setDockEdge(DockEdge edge);
    void setTileSize(double fraction);
    void setAutohide(bool on);
    void restartDock();

Q_SIGNALS:
    // Something status() is built from changed (displays, setups, the active setup, the Dock's
    // style and display, the permission, Spaces, a move and its failure, the switch). Sent once for
    // a burst of changes, on the main executor after the work that made them.
    void statusInputsChanged();
    void displaysChanged();
    void setupsChanged();
    void activeSetupIDChanged();
    void dockStyleChanged();
    void dockDisplayIDChanged();
    void isTrustedChanged();
    void separateSpacesChanged();
    void isMovingChanged();
    void lastMoveFailedChanged();
    void launchAtLoginChanged();
    void loginItemNeedsApprovalChanged();
    void loginItemErrorChanged();
    void isTholmEnabledChanged();
    void remembersDockStyleChanged();
    void appearanceChanged();
    void unsavedChanged();

private:
    friend class AppModelPeer; // tests only
    friend class DockKeeper;

    bool canPlaceDock(const DisplayInfo& display, std::optional<DockEdge> edge = std::nullopt) const;
    std::optional<DockEdge> preferredEdge(const DisplayInfo& display) const;

    // Reconciling.
    void scheduleDisplayRefresh(Duration delay);
    void refreshDisplays();
    void reconcile(bool enforce, Duration delay = Duration::zero());
    void checkPermission();
    void syncDockStyle();

    void moveDockEdge(DockEdge edge);

    void watchStatusInputs();
    void noteStatusInputChanged();
    void readLoginItemStatus();
    void installObservers();
    bool guardingApplies() const;
    void saveSetups();
    void setupsSaved(const std::optional<QString>& failure);
    void setupsLoaded(std::vector<DisplaySetup> setups, std::optional<UnusableSetupsFile> unusable);
    void renewRepeatedSetupIds(std::vector<DisplaySetup>& setups);
    void writeSetting(const QString& key, const QVariant& value);
    void removeSetting(const QString& key);
    void readSettingsSaveState();
    void setUnsaved(UnsavedChanges unsaved);
    void scheduleSaveRetry();
    void retrySaves();
    void saveBeforeQuit();
    void logLostAtQuit() const;

    // Observed setters: store and notify only on a change.
    void setDisplays(std::vector<DisplayInfo> displays);
    void setSetups(std::vector<DisplaySetup> setups);
    void setActiveSetupID(std::optional<QUuid> id);
    void setDockStyle(const DockStyle& style);
    void setDockDisplayID(std::optional<DisplayId> id);
    void setTrusted(bool trusted);
    void setSeparateSpaces(bool on);
    void setLaunchAtLoginState(bool enabled);
    void setLoginItemNeedsApproval(bool needs);
    void setLoginItemError(std::optional<QString> error);
    void setNeedsOnboarding(bool needs);
    // The active setup, for a change in place; none without one.
    DisplaySetup* activeSetupInPlace();

    AppModelServices m_services;
    Logger m_log;
    Lifetime m_lifetime;

    std::vector<DisplayInfo> m_displays;
    std::vector<DisplaySetup> m_setups;
    std::optional<QUuid> m_activeSetupID;
    DockStyle m_dockStyle;
    std::optional<DisplayId> m_dockDisplayID;
    bool m_isTrusted = false;
    bool m_separateSpaces = true;
    bool m_lastMoveFailed = false;
    bool m_launchAtLogin = false;
    bool m_loginItemNeedsApproval = false;
    std::optional<QString> m_loginItemError;
    bool m_isTholmEnabled = true;
    bool m_remembersDockStyle = true;
    AppAppearance m_appearance = AppAppearance::system;
    bool m_presentsSettingsOnLaunch = false;
    bool m_needsOnboarding = false;

    EdgeGuard m_edgeGuard;
    SetupSaver m_setupSaver;
    std::vector<NotificationCenter::Subscription> m_observers;
    TaskHandle m_displayRefreshTask;
    RepeatingTimer m_permissionTimer;
    ScreenCornerSet m_hotCorners;
    bool m_started = false;
    bool m_setupsLoaded = false; // nothing resolves or saves setups before
    bool m_statusInputsPending = false;
    DockKeeper m_keeper;
    UnsavedChanges m_unsaved;
    TaskHandle m_saveRetryTask;
    Duration m_saveRetryDelay = seconds(5);
};

} // namespace plenthorn
