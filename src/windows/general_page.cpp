/*
 * Builds the General settings page and keeps it in step with the app model and the updater. The
 * constructor builds four sections into a scrolled column and wires every control to a model or
 * updater setter. It then fills the controls through refresh, which covers the model's state, and
 * refreshUpdates, which covers the updater's state; a RelativeDatesRefresh re-runs refreshUpdates
 * so the "Last checked" text ages. Change signals from the model and updater route back into those
 * two functions, which block the controls' own signals while writing values. The free functions
 * compute the update row's texts, the automatic-checks detail and the theme titles.
 */
#include "windows/general_page.h"

#include "app/system_actions.h"

#include "app/system_helpers.h"
#include "ui/literal_title.h"
#include "ui/notice_card.h"
#include "ui/system_colours.h"
#include "views/check_for_updates.h"
#include "windows/relative_date.h"
#include "windows/symbol_image.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>

namespace plenthorn {

// With no pending update, the row shows the current version, the last-check date and "Check Now",
// plain. For example, version "2.1" with no check date gives "Current version 2.1", an empty
// detail (which refreshUpdates hides) and no icon.
UpdateRowTexts updateRowTexts(const std::optional<Updater::Pending>& pending, const QString& appVersion,
                              const std::optional<QDateTime>& lastChecked, const QDateTime& now) {
    const QString current = GeneralPage::tr("Current version %1").arg(appVersion);
    if (!pending) {
        const QString checked =
            lastChecked ? GeneralPage::tr("Last checked %1").arg(relativeDateText(*lastChecked, now))
                        : QString();
        return {current, checked, GeneralPage::tr("Check Now"), false, false};
    }
    // Any kind other than `available` is treated as an update ready to install, which restarts
    // instead of opening the update flow.
    if (pending->kind == Updater::Pending::Kind::available)
        return {GeneralPage::tr("Plenthorn %1 is available").arg(pending->displayVersion), current,
                GeneralPage::tr("Update…"), true, true};
    // Both pending cases move the current version into the detail line and turn on the download
    // icon and the prominent button.
    return {GeneralPage::tr("Plenthorn %1 is ready to install").arg(pending->displayVersion), current,
            GeneralPage::tr("Restart to Update"), true, true};
}

// When downloads are automatic, the promise to ask before installing is left out.
QString automaticChecksDetail(bool automaticallyDownloads) {
    return automaticallyDownloads
               ? GeneralPage::tr("Plenthorn checks once a day.")
               : GeneralPage::tr("Plenthorn checks once a day and always asks before installing.");
}

QString themeTitle(AppAppearance appearance) {
    switch (appearance) {
    case AppAppearance::system:
        return GeneralPage::tr("Match System");
    case AppAppearance::light:
        return GeneralPage::tr("Light");
    case AppAppearance::dark:
        return GeneralPage::tr("Dark");
    }
    // Reached only for a value outside the three listed cases, which then gets an empty title.
    return {};
}

void openLoginItemsPane(UrlOpener& urls) {
    openURLString(urls, QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension"));
}

namespace {

// The value side holds both the green "On" mark and the action button, and showGranted shows
// exactly one of them. The title elides because it may hold outside text, such as the pane name.
PermissionRow permissionRow(const QString& title, const QString& detail, const QString& actionTitle) {
    auto* value = new QWidget;
    auto* line = new QHBoxLayout(value);
    line->setContentsMargins(0, 0, 0, 0);
    auto* granted = new QWidget(value);
    auto* onLine = new QHBoxLayout(granted);
    onLine->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(granted);
    mark->setPixmap(symbolImage(Symbol::checkmarkCircleFill, systemColour::green(), 14));
    auto* on = styledLabel(GeneralPage::tr("On"), TextRole::body, TextColour::green, granted);
    onLine->addWidget(mark);
    onLine->addWidget(on);
    auto* action = new QPushButton(actionTitle, value);
    line->addWidget(granted);
    line->addWidget(action);
    return {labelledRow(title, detail, value, true), granted, action};
}

void showGranted(const PermissionRow& row, bool isGranted) {
    row.granted->setVisible(isGranted);
    row.action->setVisible(!isGranted);
}

} // namespace

GeneralPage::GeneralPage(const Services& services, QWidget* parent) : QWidget(parent), m_services(services) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    column->addWidget(loginSection());
    column->addWidget(themeSection());
    column->addWidget(updateSection());
    column->addWidget(permissionSection());
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(formScroller(content));
    // connectControls reads the control pointers that the section builders above have just set, so
    // it must run after them.
    connectControls();
    // Both refresh calls block the controls' signals, so filling the initial state calls no
    // setter.
    refresh();
    refreshUpdates();
    new RelativeDatesRefresh(*this, services.main, [this] { refreshUpdates(); });
}

QWidget* GeneralPage::loginSection() {
    auto* section = new FormSection;
    const SwitchRow launch =
        switchRow(tr("Launch at login"), tr("Plenthorn lives in the menu bar and uses almost no resources."));
    m_controls.launchAtLogin = launch.toggle;
    section->addRow(launch.row);
    m_controls.openLoginItems = new QPushButton(tr("Open Login Items"));
    const LabelledRow approval =
        labelledRow(tr("Approval required"), tr("Allow Plenthorn in Login Items to finish turning this on."),
                    m_controls.openLoginItems);
    m_controls.approvalRow = approval.row;
    section->addRow(approval.row);
    // It is created without a parent; addRow reparents it into the group.
    m_controls.loginError = styledLabel({}, TextRole::callout, TextColour::red, nullptr, true);
    section->addRow(m_controls.loginError);
    return section;
}

QWidget* GeneralPage::themeSection() {
    auto* sections = new QWidget;
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    auto* theme = new FormSection;
    m_controls.theme = new QComboBox;
    // Items are added in allAppAppearances order. refresh selects by the enum's integer value and
    // the handler maps the index back through allAppAppearances, so that array's order must match
    // the enum's values.
    for (AppAppearance appearance : allAppAppearances)
        m_controls.theme->addItem(themeTitle(appearance), rawValue(appearance));
    theme->addRow(labelledRow(tr("Theme"), {}, m_controls.theme).row);
    column->addWidget(theme);
    auto* perSetup = new FormSection;
    const SwitchRow remembers = switchRow(
        tr("Remember Dock appearance for each setup"),
        tr("Restore position, size, and auto-hide when a setup reconnects. The tholmed display is always "
           "remembered."));
    m_controls.remembersDockStyle = remembers.toggle;
    perSetup->addRow(remembers.row);
    column->addWidget(perSetup);
    return sections;
}

QWidget* GeneralPage::updateSection() {
    auto* section = new FormSection;
    section->setHeader(tr("Software Update"));
    // This starts with the "asks before installing" text; refreshUpdates replaces it from the
    // updater's setting.
    const SwitchRow checks = switchRow(tr("Check for updates automatically"), automaticChecksDetail(false));
    m_controls.automaticChecks = checks.toggle;
    m_controls.automaticChecksDetail = checks.detail;
    section->addRow(checks.row);
    const SwitchRow downloads =
        switchRow(tr("Download and install updates automatically"),
                  tr("Updates download in the background and install the next time Plenthorn restarts."));
    m_controls.automaticDownloads = downloads.toggle;
    m_controls.automaticDownloadsRow = downloads.row;
    section->addRow(downloads.row);
    m_controls.updateButton = new QPushButton;
    // Title and detail stay empty until refreshUpdates runs. oneLineTitle makes the title an
    // ElidedLabel, which the cast on the next line depends on.
    m_controls.updateRow = labelledRow({}, {}, m_controls.updateButton, true);
    m_controls.updateTitle = static_cast<ElidedLabel*>(m_controls.updateRow.title);
    m_controls.updateIcon = new QLabel;
    // The icon's colour is taken from the page's palette once, at construction.
    m_controls.updateIcon->setPixmap(
        symbolImage(Symbol::arrowDownCircleFill, palette().color(QPalette::Highlight), 18));
    // The row's layout is the QHBoxLayout that labelledRow made, and index 0 places the icon
    // before the texts.
    static_cast<QHBoxLayout*>(m_controls.updateRow.row->layout())->insertWidget(0, m_controls.updateIcon);
    section->addRow(m_controls.updateRow.row);
    return section;
}

QWidget* GeneralPage::permissionSection() {
    auto* section = new FormSection;
    section->setHeader(tr("Permissions"));
    m_controls.accessibility = permissionRow(
        privacyPaneName(m_services.system),
        tr("Keeps the pointer from summoning the Dock on other displays."), tr("Grant Access…"));
    m_controls.spaces = permissionRow(tr("Displays have separate Spaces"),
                                      tr("Required by macOS for the Dock to appear on any display."),
                                      literalTitle(tr("Open Desktop & Dock")));
    section->addRow(m_controls.accessibility.row.row);
    section->addRow(m_controls.spaces.row.row);
    return section;
}

void GeneralPage::connectControls() {
    AppModel& model = m_services.model;
    Updater& updater = m_services.updater;
    const Controls& c = m_controls;
    // The model re-reads the login item, which may leave every value as it was (a second refusal):
    // show what it holds either way.
    connect(c.launchAtLogin, &QCheckBox::toggled, this, [this, &model](bool on) {
        model.setLaunchAtLogin(on);
        refresh();
    });
    connect(c.openLoginItems, &QPushButton::clicked, this, [this] { openLoginItemsPane(m_services.urls); });
    connect(c.theme, &QComboBox::currentIndexChanged, this,
            [&model](int index) { model.setAppearance(allAppAppearances.at(static_cast<size_t>(index))); });
    connect(c.remembersDockStyle, &QCheckBox::toggled, this,
            [&model](bool on) { model.setRemembersDockStyle(on); });
    connect(c.automaticChecks, &QCheckBox::toggled, this,
            [&updater](bool on) { updater.setAutomaticallyChecksForUpdates(on); });
    connect(c.automaticDownloads, &QCheckBox::toggled, this,
            [&updater](bool on) { updater.setAutomaticallyDownloadsUpdates(on); });
    connect(c.updateButton, &QPushButton::clicked, this,
            [this] { checkForUpdates(m_services.application, m_services.updater); });
    connect(c.accessibility.action, &QPushButton::clicked, this,
            [this] { grantAccess(m_services.accessibility, m_services.model); });
    connect(c.spaces.action, &QPushButton::clicked, this,
            [this] { openDesktopAndDockPane(m_services.urls); });
    // Each listed model signal re-runs the whole refresh, which rewrites every model-driven
    // control, not only the one that changed.
    for (auto signal : {&AppModel::launchAtLoginChanged, &AppModel::loginItemNeedsApprovalChanged,
                        &AppModel::loginItemErrorChanged, &AppModel::appearanceChanged,
                        &AppModel::remembersDockStyleChanged, &AppModel::isTrustedChanged,
                        &AppModel::separateSpacesChanged})
        connect(&model, signal, this, &GeneralPage::refresh);
    connect(&updater, &Updater::pendingChanged, this, &GeneralPage::refreshUpdates);
    connect(&updater, &Updater::canCheckForUpdatesChanged, this, &GeneralPage::refreshUpdates);
    connect(&updater, &Updater::settingsRevisionChanged, this, &GeneralPage::refreshUpdates);
}

void GeneralPage::refresh() {
    const AppModel& model = m_services.model;
    const Controls& c = m_controls;
    // The blockers keep setChecked and setCurrentIndex from emitting toggled or
    // currentIndexChanged, which would call the setters again with the values the model just gave.
    const QSignalBlocker b1(c.launchAtLogin), b2(c.theme), b3(c.remembersDockStyle);
    c.launchAtLogin->setChecked(model.launchAtLogin());
    c.approvalRow->setVisible(model.loginItemNeedsApproval());
    // With no error, the label gets empty text and is hidden on the next line.
    c.loginError->setText(breakableText(model.loginItemError().value_or(QString())));
    c.loginError->setVisible(model.loginItemError().has_value());
    c.theme->setCurrentIndex(static_cast<int>(model.appearance()));
    c.remembersDockStyle->setChecked(model.remembersDockStyle());
    showGranted(c.accessibility, model.isTrusted());
    showGranted(c.spaces, model.separateSpaces());
}

void GeneralPage::refreshUpdates() {
    const Updater& updater = m_services.updater;
    const Controls& c = m_controls;
    // Blocked for the same reason as in refresh: writing the updater's state must not call its
    // setters.
    const QSignalBlocker b1(c.automaticChecks), b2(c.automaticDownloads);
    c.automaticChecks->setChecked(updater.automaticallyChecksForUpdates());
    c.automaticChecksDetail->setText(automaticChecksDetail(updater.automaticallyDownloadsUpdates()));
    UpdaterController* controller = updater.controller();
    // The downloads row shows only when a controller exists and its updater allows automatic
    // updates; without a controller, lastChecked below is also empty.
    c.automaticDownloadsRow->setVisible(controller && controller->updater().allowsAutomaticUpdates());
    c.automaticDownloads->setChecked(updater.automaticallyDownloadsUpdates());
    // Automatic downloads can only be changed while automatic checks are on.
    c.automaticDownloads->setEnabled(updater.automaticallyChecksForUpdates());
    const auto lastChecked = controller ? controller->updater().lastUpdateCheckDate() : std::nullopt;
    const UpdateRowTexts texts = updateRowTexts(updater.pending(), Bundle::appVersion(m_services.bundle),
                                                lastChecked, m_services.wallClock.now());
    c.updateTitle->setText(texts.title);
    c.updateRow.detail->setText(texts.detail);
    c.updateRow.detail->setVisible(!texts.detail.isEmpty());
    c.updateIcon->setVisible(texts.showsDownloadIcon);
    c.updateButton->setText(texts.button);
    setProminent(c.updateButton, texts.prominent);
    // The button is enabled from canCheckForUpdates in every state, including "Update…" and
    // "Restart to Update".
    c.updateButton->setEnabled(updater.canCheckForUpdates());
}

} // namespace plenthorn
