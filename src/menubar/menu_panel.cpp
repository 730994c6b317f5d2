/*
 * Builds the menu-bar panel's column once in the constructor, then keeps it in step with the model
 * and updater by redrawing every part in refresh whenever their signals fire. The constructor
 * builds the header, permission notice, unsaved notice, banner box, arrangement box and command
 * rows in that order, and only then connects observers and runs a first refresh, so each part
 * exists before refresh touches it. Controls write back only through model or updater operations.
 * Showing the panel moves the focus to its first Tab stop and re-reads status, desktop pictures
 * and Dock items.
 */
#include "menubar/menu_panel.h"

#include "app/status_texts.h"
#include "app/system_actions.h"
#include "app/system_helpers.h"
#include "app/window_requests.h"
#include "menubar/menu_row_button.h"
#include "menubar/update_banner.h"
#include "ui/faint_plate.h"
#include "ui/notice_card.h"
#include "ui/symbol_tile.h"
#include "ui/text_style.h"
#include "views/app_status_icon.h"
#include "views/check_for_updates.h"
#include "views/display_arrangement_view.h"
#include "views/dock_contents.h"
#include "views/edge_picker.h"
#include "views/notices.h"
#include "views/refresh_on_show.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace plenthorn {

namespace {

// The width is fixed; the height comes from the content, which is why refresh ends by calling
// updateGeometry.
constexpr int panelWidth = 320;
// Fixed height for the miniature, so its height stays the same whatever it shows.
constexpr int arrangementHeight = 124;

// Wraps `content` with padding.
QWidget* padded(QWidget* content, QMargins margins) {
    // Created without a parent: adding it to the caller's layout reparents it to the panel.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
    return box;
}

} // namespace

QWidget* firstFocusStop(QWidget& panel) {
    // Walks the focus chain from the panel's successor until it wraps back to the panel or ends.
    // It skips widgets outside the panel, disabled ones, hidden ones, and those without the Tab
    // bit. ClickFocus alone fails the test, while TabFocus and StrongFocus pass, so a
    // MenuRowButton qualifies unless it is disabled.
    for (QWidget* w = panel.nextInFocusChain(); w && w != &panel; w = w->nextInFocusChain())
        if (panel.isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(&panel) &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    // The chain wrapped round without reaching a usable control.
    return nullptr;
}

// Rebuilt from the model on each call; it keeps no reference to the model.
MenuArrangement MenuArrangement::of(const AppModel& model) {
    MenuArrangement a;
    a.style = model.dockStyle();
    a.tholmEdges = model.edgeByDisplay();
    for (const DisplayInfo& display : model.displays()) {
        a.displays.emplace_back(display);
        // A display with no entry in edgeByDisplay is marked unavailable. With displays A and B
        // and edges known only for A, unavailableUUIDs is {B}.
        if (!a.tholmEdges.contains(display.uuid))
            a.unavailableUUIDs.insert(display.uuid);
    }
    // Without an active setup, targetUUID stays empty.
    if (const auto setup = model.activeSetup())
        a.targetUUID = setup->targetDisplayUUID;
    return a;
}

MenuPanel::MenuPanel(ViewServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)) {
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // m_permission is assigned here; refresh shows it only while the model is not trusted.
    column->addWidget(m_permission = buildPermissionNotice());
    // The side margins are 14, matching the header and the permission notice.
    m_unsaved = new UnsavedNotice(m_services.model, this);
    m_unsaved->setContentsMargins(14, 0, 14, 12);
    column->addWidget(m_unsaved);
    // It shows and hides itself; the window's size is told (see refresh).
    connect(&m_services.model, &AppModel::unsavedChanged, this, [this] { updateGeometry(); });
    // Starts empty: refresh creates the banner the first time an update is pending.
    m_bannerBox = new QWidget(this);
    auto* bannerLayout = new QVBoxLayout(m_bannerBox);
    bannerLayout->setContentsMargins(10, 0, 10, 8);
    column->addWidget(m_bannerBox);
    column->addWidget(padded(buildArrangementBox(), QMargins(10, 0, 10, 0)));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // The line is the inherited text colour at 12% alpha, so it stays faint on both light and dark
    // palettes.
    followPalette(divider, [](QPalette& own, const QPalette& inherited) {
        QColor faint = inherited.color(QPalette::WindowText);
        faint.setAlphaF(0.12f);
        own.setColor(QPalette::WindowText, faint);
    });
    column->addWidget(padded(divider, QMargins(14, 10, 14, 5)));
    column->addWidget(buildCommands());
    // Extra height goes here, so the rows stay at the top.
    column->addStretch(1);

    // Anywhere in the panel's window, whichever control has the focus or none.
    auto* settings = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    settings->setContext(Qt::WindowShortcut);
    connect(settings, &QShortcut::activated, this, &MenuPanel::openSettings);
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    // Does the same as the Quit row.
    connect(quit, &QShortcut::activated, this, [this] { m_services.application.terminate(); });

    // Runs after every part is built, because refresh dereferences each member pointer without
    // checking.
    observe();
    refresh();
}

QWidget* MenuPanel::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 12, 14, 10);
    row->setSpacing(10);
    // The icon draws at 40 points but takes 32 × 32 of the row: it lives on the panel, over this slot.
    m_statusIconSlot = new QWidget(header);
    m_statusIconSlot->setFixedSize(32, 32);
    // Moves and resizes of the slot reach eventFilter, which re-places the icon.
    m_statusIconSlot->installEventFilter(this);
    // The icon is parented to the panel, not the header, so it can spill over the 32-point slot.
    // That leaves 40 − 32 = 8 extra points, or 4 on each side, matching the (−4, −4) offset in
    // placeStatusIcon.
    m_statusIcon = new AppStatusIcon(m_services.main, m_services.model.status(),
                                     m_services.model.dockStyle().edge, 40, this);
    m_statusIcon->followReduceMotion(m_services.reduceMotion, m_services.notifications);
    row->addWidget(m_statusIconSlot);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = styledLabel(tr("Plenthorn"), TextRole::headline, TextColour::primary, header);
    // Holds a display's name: one plain line.
    m_statusLabel = new ElidedLabel({}, TextRole::caption, TextColour::secondary, header);
    texts->addWidget(name);
    texts->addWidget(m_statusLabel);
    row->addLayout(texts, 1);

    auto* toggle = new QCheckBox(header);
    toggle->setAccessibleName(tr("Keep the Dock on this display"));
    toggle->setToolTip(tr("Keep the Dock on this display"));
    // Only user toggles reach the model: refresh sets the check state with signals blocked.
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) { m_services.model.setTholmEnabled(on); });
    m_switch = toggle;
    row->addWidget(toggle);
    return header;
}

QWidget* MenuPanel::buildPermissionNotice() {
    auto* notice = new QWidget;
    auto* column = new QVBoxLayout(notice);
    column->setContentsMargins(14, 0, 14, 12);
    column->setSpacing(8);
    m_permissionMessage = styledLabel({}, TextRole::callout, TextColour::secondary, notice, true);
    m_grant = makeProminentButton(tr("Grant Access…"), true, notice);
    // Grant Access is shown only while the permission notice is visible, that is, while the model
    // is not trusted.
    connect(m_grant, &QPushButton::clicked, this,
            [this] { grantAccess(m_services.accessibility, m_services.model); });
    column->addWidget(m_permissionMessage);
    column->addWidget(m_grant, 0, Qt::AlignLeft);
    return notice;
}

QWidget* MenuPanel::buildArrangementBox() {
    auto* box = new FaintPlate(10);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    AppModel& model = m_services.model;
    m_arrangement =
        new DisplayArrangementView(m_services.main, &m_services.dockContents, &m_services.wallpapers, box);
    m_arrangement->setDensity(DisplayArrangementView::Density::compact);
    m_arrangement->setFixedHeight(arrangementHeight);
    // Choosing a display in the miniature asks the model to hold the Dock there. The model is
    // owned by m_services, so it lives as long as the panel.
    m_arrangement->setOnSelect([&model](const QString& uuid) { model.tholmDock(uuid); });
    column->addWidget(m_arrangement);

    m_setupRow = new QWidget(box);
    auto* row = new QHBoxLayout(m_setupRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(Symbol::rectangleStack, pointSize(TextRole::callout), TextColour::secondary,
                                  m_setupRow));
    // A user's own name for the setup: one plain line, elided.
    m_setupName = new ElidedLabel({}, TextRole::callout, TextColour::primary, m_setupRow);
    row->addWidget(m_setupName, 1);
    // The picker writes the chosen edge to the model; refresh then sets its selection and the
    // edges it offers.
    m_edgePicker = new EdgePicker(
        m_services.main, model.dockStyle().edge, model.availableEdges(), true,
        [&model](DockEdge edge) { model.setDockEdge(edge); }, m_setupRow);
    row->addWidget(m_edgePicker);
    column->addWidget(m_setupRow);
    return box;
}

QWidget* MenuPanel::buildCommands() {
    auto* commands = new QWidget;
    auto* column = new QVBoxLayout(commands);
    column->setContentsMargins(6, 0, 6, 6);
    column->setSpacing(0);
    // Each row is keyed by its Command in m_commands, which is how commandRow and refresh find it
    // later.
    const auto add = [&](Command command, Symbol symbol, const QString& title, auto action) {
        auto* row = new MenuRowButton(symbol, title, commands);
        connect(row, &QAbstractButton::clicked, this, action);
        column->addWidget(row);
        m_commands.insert(static_cast<int>(command), row);
    };
    add(Command::moveDockNow, Symbol::arrowUturnBackward, tr("Move Dock Now"), [this] {
        // The failure flag is cleared first, then an immediate enforce is scheduled. This row is
        // shown only while the status is failed.
        m_services.model.setLastMoveFailed(false);
        m_services.model.scheduleEnforce(Duration::zero());
    });
    add(Command::restartDock, Symbol::arrowClockwise, tr("Restart Dock"),
        [this] { m_services.model.restartDock(); });
    add(Command::settings, Symbol::gearshape, tr("Settings…"), [this] { openSettings(); });
    add(Command::checkForUpdates, Symbol::arrowDownCircle, tr("Check for Updates…"),
        [this] { checkForUpdates(m_services.application, m_services.updater); });
    add(Command::quit, Symbol::power, tr("Quit Plenthorn"), [this] { m_services.application.terminate(); });
    return commands;
}

MenuRowButton* MenuPanel::commandRow(Command command) const {
    // Returns null for a command that was never added. All five commands are added in
    // buildCommands.
    return m_commands.value(static_cast<int>(command));
}

void MenuPanel::observe() {
    // All three signals lead to the same full redraw; no part is updated on its own.
    connect(&m_services.model, &AppModel::statusInputsChanged, this, &MenuPanel::refresh);
    connect(&m_services.updater, &Updater::pendingChanged, this, &MenuPanel::refresh);
    connect(&m_services.updater, &Updater::canCheckForUpdatesChanged, this, &MenuPanel::refresh);
}

void MenuPanel::refresh() {
    const AppModel& model = m_services.model;
    const TholmStatus status = model.status();
    m_statusIcon->setStatus(status);
    m_statusIcon->setEdge(model.dockStyle().edge);
    m_statusLabel->setText(statusTitle(model));
    {
        // Blocked so setChecked does not emit toggled and call setTholmEnabled again with the
        // model's own value.
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(model.isTholmEnabled());
    }
    // Without trust the switch is shown but cannot be changed.
    m_switch->setEnabled(model.isTrusted());

    m_permission->setVisible(!model.isTrusted());
    m_permissionMessage->setText(tr("Turn on Plenthorn in Privacy & Security › %1 to keep the Dock in place.")
                                     .arg(privacyPaneName(m_services.system)));

    const auto& pending = m_services.updater.pending();
    // The banner is created once, on the first pending update, and kept. Later, if nothing is
    // pending, only the box is hidden.
    if (pending && !m_banner) {
        m_banner = new UpdateBanner(*pending, Bundle::appVersion(m_services.bundle), m_bannerBox);
        m_bannerBox->layout()->addWidget(m_banner);
        connect(m_banner->button(), &QPushButton::clicked, this,
                [this] { checkForUpdates(m_services.application, m_services.updater); });
    }
    // Reuses the existing banner and replaces only its texts, for example when an available update
    // becomes ready to install.
    if (m_banner && pending)
        m_banner->setPending(*pending);
    m_bannerBox->setVisible(pending.has_value());

    // Each field is moved into the view, so arrangement is not used after these calls.
    MenuArrangement arrangement = MenuArrangement::of(model);
    m_arrangement->setDisplays(std::move(arrangement.displays));
    m_arrangement->setTargetUUID(std::move(arrangement.targetUUID));
    m_arrangement->setStyle(arrangement.style);
    m_arrangement->setUnavailableUUIDs(std::move(arrangement.unavailableUUIDs));
    m_arrangement->setTholmEdges(std::move(arrangement.tholmEdges));

    const auto setup = model.activeSetup();
    m_setupRow->setVisible(setup.has_value());
    // With no active setup the row is hidden and its name is cleared.
    m_setupName->setText(setup ? setup->displayName() : QString());
    m_edgePicker->setSelection(model.dockStyle().edge);
    m_edgePicker->setAvailable(model.availableEdges());

    commandRow(Command::moveDockNow)->setVisible(status == TholmStatus::failed);
    MenuRowButton* check = commandRow(Command::checkForUpdates);
    const bool canCheck = m_services.updater.canCheckForUpdates();
    // Disabled with the focus, a row would hand it on to "Quit Plenthorn" below: it goes back up instead.
    if (!canCheck && check->hasFocus())
        focusPreviousChild();
    check->setEnabled(canCheck);
    // Parts shown or hidden while the window is closed change no size the window sees until told:
    // the next opening would keep the old height.
    updateGeometry();
}

// The panel takes the keyboard as it opens, on its first control every time, and shows it there: a key
// pressed at once never lands on a control that last had the focus, such as "Quit Plenthorn".
void MenuPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWidget* first = firstFocusStop(*this)) {
        // Marks the change as a keyboard focus change, so the first control shows its focus ring
        // at once.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        first->setFocus(Qt::PopupFocusReason);
    } else {
        // With no usable control, the panel takes the focus itself, so keys still arrive in its
        // window.
        setFocus(Qt::PopupFocusReason);
    }
    // Paired with the false call in hideEvent.
    m_services.wallpapers.setShownBy(this, true);
    // Passes the Dock contents, so the Dock's items are re-read as well as the status and
    // pictures.
    refreshOnShow(m_services.model, m_services.wallpapers, &m_services.dockContents);
    // Placed again now that the shown layout has settled the slot's position.
    placeStatusIcon();
}

void MenuPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_services.wallpapers.setShownBy(this, false);
}

bool MenuPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_statusIconSlot && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeStatusIcon();
    return QWidget::eventFilter(watched, event);
}

void MenuPanel::placeStatusIcon() {
    // (−4, −4) centres the 40-point icon on the 32-point slot: (40 − 32) / 2 = 4. Raising keeps it
    // above the header widgets it overlaps.
    m_statusIcon->move(m_statusIconSlot->mapTo(this, QPoint(-4, -4)));
    m_statusIcon->raise();
}

void MenuPanel::openSettings() {
    // The owner opens the window from the signal, and then the application is brought forward.
    Q_EMIT openWindowRequested(windowID::settings);
    m_services.application.activate();
}

} // namespace plenthorn
