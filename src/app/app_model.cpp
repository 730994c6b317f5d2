// The model's state, its settings in the user defaults, and the settings operations.
#include "app/app_model.h"

#include "app/system_helpers.h"

namespace plenthorn {

namespace keys {
// These strings name the entries in the user defaults, so a different string would leave the
// values already stored there unread.
const QString tholmEnabled = QStringLiteral("TholmEnabled");
const QString remembersDockStyle = QStringLiteral("RemembersDockStyle");
const QString appearance = QStringLiteral("Appearance");
const QString hasLaunchedBefore = QStringLiteral("HasLaunchedBefore");
const QString onboardingPending = QStringLiteral("OnboardingPending");
} // namespace keys

namespace {
// System maps to none, which appearancePalette answers with the system palette unchanged.
AppearanceName appearanceName(AppAppearance appearance) {
    switch (appearance) {
    case AppAppearance::light:
        return AppearanceName::aqua;
    case AppAppearance::dark:
        return AppearanceName::darkAqua;
    case AppAppearance::system:
        break;
    }
    return AppearanceName::none;
}
} // namespace

AppModel::AppModel(AppModelServices services, QObject* parent)
    : QObject(parent), m_services(services), m_log(services.platform.log, QStringLiteral("AppModel")),
      m_edgeGuard(services.platform.eventTaps, services.platform.runLoops, services.platform.log),
      m_setupSaver(services.platform.files, services.platform.wallClock, services.platform.log,
                   services.platform.main, services.platform.background,
                   [this](const std::optional<QString>& failure) { setupsSaved(failure); }),
      m_keeper(*this, m_services) {
    UserDefaults& defaults = m_services.defaults;
    // Others write to the same defaults (the updater, the update framework's settings).
    defaults.observeWrites(whileAlive(m_lifetime, [this] { readSettingsSaveState(); }));
    m_isTrusted = m_services.platform.accessibility.isProcessTrusted();
    readLoginItemStatus();
    // A file with no value for these two keys reads true, matching the members' initial values.
    defaults.registerDefaults({{keys::tholmEnabled, true}, {keys::remembersDockStyle, true}});
    m_isTholmEnabled = defaults.boolValue(keys::tholmEnabled);
    m_remembersDockStyle = defaults.boolValue(keys::remembersDockStyle);
    // A missing key becomes an empty string, and an empty or unknown string becomes system. The
    // match is exact, so "Dark" also falls back to system.
    m_appearance = parseAppAppearance(defaults.stringValue(keys::appearance).value_or(QString()))
                       .value_or(AppAppearance::system);
    // On a first launch onboarding is marked pending before it is read back below. On later
    // launches the stored flag stays until completeOnboarding removes it.
    if (!defaults.boolValue(keys::hasLaunchedBefore))
        writeSetting(keys::onboardingPending, true);
    const bool pending = defaults.boolValue(keys::onboardingPending);
    // Settings open at launch only when onboarding is not pending and the permission is missing.
    // While onboarding is pending it takes their place.
    m_presentsSettingsOnLaunch = !pending && !m_services.platform.accessibility.isProcessTrusted();
    m_needsOnboarding = pending;
    // This must stay after the onboarding check above, which relies on this key still reading
    // false on a first launch.
    if (!defaults.boolValue(keys::hasLaunchedBefore)) // its own value again would change nothing
        writeSetting(keys::hasLaunchedBefore, true);
    // Connected last, so the signals emitted earlier in the constructor post no
    // statusInputsChanged.
    watchStatusInputs();
}

AppModel::~AppModel() = default;

void AppModel::watchStatusInputs() {
    for (auto signal :
         {&AppModel::displaysChanged, &AppModel::setupsChanged, &AppModel::activeSetupIDChanged,
          &AppModel::dockStyleChanged, &AppModel::dockDisplayIDChanged, &AppModel::isTrustedChanged,
          &AppModel::separateSpacesChanged, &AppModel::isMovingChanged, &AppModel::lastMoveFailedChanged,
          &AppModel::isTholmEnabledChanged})
        connect(this, signal, this, &AppModel::noteStatusInputChanged);
}

// One delivery covers every change made before it runs; a change made by its receivers is told again.
void AppModel::noteStatusInputChanged() {
    // For example, displaysChanged followed by dockStyleChanged in the same pass post a single
    // task. The flag is cleared before the emit, so a change made by a receiver posts a new one.
    if (m_statusInputsPending)
        return;
    m_statusInputsPending = true;
    m_services.platform.main.post(whileAlive(m_lifetime, [this] {
        m_statusInputsPending = false;
        Q_EMIT statusInputsChanged();
    }));
}

void AppModel::readLoginItemStatus() {
    // An enabled status gives true and false, requiresApproval gives false and true, and any other
    // status gives false for both.
    setLaunchAtLoginState(m_services.platform.loginItem.status() == LoginItemStatus::enabled);
    setLoginItemNeedsApproval(m_services.platform.loginItem.status() == LoginItemStatus::requiresApproval);
}

void AppModel::setTholmEnabled(bool enabled) {
    // An unchanged value writes nothing and starts no reconcile, unlike the other setters.
    if (enabled == m_isTholmEnabled)
        return;
    m_isTholmEnabled = enabled;
    Q_EMIT isTholmEnabledChanged();
    writeSetting(keys::tholmEnabled, enabled);
    reconcile(true, seconds(0.3));
}

void AppModel::setRemembersDockStyle(bool remembers) {
    // The value is written even when unchanged; only the signal depends on a change.
    const bool changed = remembers != m_remembersDockStyle;
    m_remembersDockStyle = remembers;
    writeSetting(keys::remembersDockStyle, remembers);
    if (changed)
        Q_EMIT remembersDockStyleChanged();
}

void AppModel::setAppearance(AppAppearance appearance) {
    const bool changed = appearance != m_appearance;
    m_appearance = appearance;
    writeSetting(keys::appearance, rawValue(appearance));
    // Applied to the application on every call, including when the value is unchanged.
    m_services.application.setAppearance(appearanceName(appearance));
    if (changed)
        Q_EMIT appearanceChanged();
}

AppearanceName AppModel::appearanceNameOf(AppAppearance appearance) {
    return appearanceName(appearance);
}

void AppModel::completeOnboarding() {
    setNeedsOnboarding(false);
    // No signal is sent, because setNeedsOnboarding only stores the value.
    removeSetting(keys::onboardingPending);
}

void AppModel::setLaunchAtLogin(bool enabled) {
    const auto error = setLoginItemRegistered(m_services.platform.loginItem, enabled);
    // Success clears any earlier error. The status is then read back, so the shown state is what
    // the login item reports, whether or not registering failed.
    setLoginItemError(error ? std::optional<QString>(error->localizedDescription) : std::nullopt);
    readLoginItemStatus();
}

void AppModel::renameSetup(const QUuid& id, const QString& name) {
    auto it = std::find_if(m_setups.begin(), m_setups.end(), [&](const auto& s) { return s.id == id; });
    // An unknown id changes nothing and saves nothing.
    if (it == m_setups.end())
        return;
    const QString trimmed = name.trimmed();
    // "  Desk " is stored as "Desk", while an empty or blank name clears the custom name.
    it->customName = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    Q_EMIT setupsChanged();
    saveSetups();
}

void AppModel::forgetSetup(const QUuid& id) {
    // The active setup cannot be forgotten. An unknown id still emits setupsChanged and saves.
    if (m_activeSetupID == id)
        return;
    std::erase_if(m_setups, [&](const DisplaySetup& s) { return s.id == id; });
    Q_EMIT setupsChanged();
    saveSetups();
}

// The pointer points into m_setups and holds only until that vector changes.
DisplaySetup* AppModel::activeSetupInPlace() {
    if (!m_activeSetupID)
        return nullptr;
    for (auto& setup : m_setups)
        if (setup.id == *m_activeSetupID)
            return &setup;
    return nullptr;
}

// Observed setters.

namespace {
// The comparison comes before the move, so every setter below stores and notifies only when
// operator== reports a difference.
template <class T, class Signal> void assign(AppModel* model, T& field, T value, Signal signal) {
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(model->*signal)();
}
} // namespace

void AppModel::setDisplays(std::vector<DisplayInfo> v) {
    assign(this, m_displays, std::move(v), &AppModel::displaysChanged);
}
void AppModel::setSetups(std::vector<DisplaySetup> v) {
    assign(this, m_setups, std::move(v), &AppModel::setupsChanged);
}
void AppModel::setActiveSetupID(std::optional<QUuid> v) {
    assign(this, m_activeSetupID, v, &AppModel::activeSetupIDChanged);
}
void AppModel::setDockStyle(const DockStyle& v) {
    assign(this, m_dockStyle, v, &AppModel::dockStyleChanged);
}
void AppModel::setDockDisplayID(std::optional<DisplayId> v) {
    assign(this, m_dockDisplayID, v, &AppModel::dockDisplayIDChanged);
}
void AppModel::setTrusted(bool v) {
    assign(this, m_isTrusted, v, &AppModel::isTrustedChanged);
}
void AppModel::setSeparateSpaces(bool v) {
    assign(this, m_separateSpaces, v, &AppModel::separateSpacesChanged);
}
void AppModel::setLastMoveFailed(bool v) {
    assign(this, m_lastMoveFailed, v, &AppModel::lastMoveFailedChanged);
}
void AppModel::setLaunchAtLoginState(bool v) {
    assign(this, m_launchAtLogin, v, &AppModel::launchAtLoginChanged);
}
void AppModel::setLoginItemNeedsApproval(bool v) {
    assign(this, m_loginItemNeedsApproval, v, &AppModel::loginItemNeedsApprovalChanged);
}
void AppModel::setLoginItemError(std::optional<QString> v) {
    assign(this, m_loginItemError, std::move(v), &AppModel::loginItemErrorChanged);
}
void AppModel::setNeedsOnboarding(bool v) {
    // No comparison and no signal, unlike the setters above.
    m_needsOnboarding = v;
}

} // namespace plenthorn
