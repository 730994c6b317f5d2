/*
 * Builds the welcome window's three pages as widgets over AppModel. Each page is a vertical column
 * whose leading stretch from column() and trailing stretch at the end of its constructor centre
 * the content vertically, while add() centres anything that does not wrap. PermissionStep shows
 * either its buttons or the DoneBadge, and refresh() swaps them whenever the model's trust
 * changes. ReadyStep deletes and rebuilds its whole checklist card, launch switch included, on
 * trust, Spaces and display changes, but updates the launch switch in place when only launch at
 * login changes.
 */
#include "windows/welcome_steps.h"

#include "app/system_actions.h"

#include "app/system_helpers.h"
#include "ui/faint_plate.h"
#include "ui/literal_title.h"
#include "ui/notice_card.h"
#include "ui/system_colours.h"
#include "windows/form_parts.h"
#include "windows/symbol_image.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace plenthorn {

namespace {

// A centred text in a role; a text that does not wrap ends in "…" when it does not fit.
QLabel* centred(const QString& text, TextRole role, TextColour colour, bool wraps) {
    // A wrapping text gets a styledLabel with wrapping on; a single-line one gets an ElidedLabel,
    // which shortens it with "…" instead of growing.
    QLabel* label =
        wraps ? styledLabel(text, role, colour, nullptr, true) : new ElidedLabel(text, role, colour);
    // Centring inside the label matters for wrapping labels: add() stretches them to the column's
    // width, so only this alignment centres each of their lines.
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// The steps' titles: the system font at a size of their own, bold, centred, wrapping.
QLabel* heading(const QString& text, double size) {
    QLabel* label = centred(text, TextRole::title, TextColour::primary, true);
    // The title role's font is replaced here. The system font at `size`, bold, is derived from the
    // label's current font.
    label->setFont(systemFont(size, QFont::Bold, label->font()));
    return label;
}

// A hairline indented by 36 on its leading side.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor line = palette().color(QPalette::WindowText);
        // The line is drawn in the window text colour at 12 % opacity, so it follows a light or
        // dark palette without a colour of its own.
        line.setAlphaF(0.12f);
        // visualRect mirrors the indented rectangle in right-to-left layouts. With a width of 300,
        // the line covers x 36 to 300 left to right and x 0 to 264 right to left.
        p.fillRect(QStyle::visualRect(layoutDirection(), rect(), rect().adjusted(36, 0, 0, 0)), line);
    }
};

// A checklist row's detail: one line, styled by the row.
QLabel* detailText(const QString& text) {
    // No role or colour is set here because ChecklistRow styles a label detail itself.
    auto* label = new ElidedLabel;
    label->setText(text);
    return label;
}

// Zero margins and spacing leave every gap to explicit addSpacing and add() calls. The leading
// stretch pairs with the addStretch(1) at the end of each page's constructor to centre the page
// vertically.
QVBoxLayout* column(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    return layout;
}

// Wrapping texts take the full width (their lines are centred); everything else is centred.
void add(QVBoxLayout* layout, QWidget* widget, int spaceAbove = 0) {
    // A spacing of 0 adds no item at all.
    if (spaceAbove)
        layout->addSpacing(spaceAbove);
    // qobject_cast yields null for widgets that are not labels, and those take the centred branch.
    auto* label = qobject_cast<QLabel*>(widget);
    // A wrapping label is added without alignment, so it fills the column's width. Any other
    // widget keeps its size hint and is centred horizontally.
    if (label && label->wordWrap())
        layout->addWidget(widget);
    else
        layout->addWidget(widget, 0, Qt::AlignHCenter);
}

} // namespace

WelcomeStep::WelcomeStep(AppModel& model, Executor& main, WallClock& clock, const QIcon& appIcon,
                         QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* layout = column(this);
    add(layout, appIconLabel(appIcon, 96));
    add(layout, heading(tr("Welcome to Plenthorn"), 28), 14);
    add(layout,
        centred(tr("Keeps your Dock on the display you choose, and remembers it for every desk you work at."),
                TextRole::title3, TextColour::secondary, true),
        6);
    // The lambda holds `clock` by reference, so the clock must outlive the preview. The edge is
    // read once here and then followed through the connection below.
    m_preview = new MenuBarPreview(
        main, model.dockStyle().edge, [&clock] { return clock.now(); }, this);
    // m_preview is the connection's context, so the connection ends when the preview is destroyed.
    connect(&model, &AppModel::dockStyleChanged, m_preview,
            [this, &model] { m_preview->setEdge(model.dockStyle().edge); });
    // The preview's shadow margins are part of the spacing around it.
    add(layout, m_preview, 30 - MenuBarPreview::shadowMargin);
    // The bar ends 10 inside the widget, so the visible gap below the bar is 6 + 10 = 16, just as
    // the spacing above gives 20 + 10 = 30.
    layout->addSpacing(16 - MenuBarPreview::shadowMargin);
    add(layout,
        centred(tr("Plenthorn lives in the menu bar"), TextRole::headline, TextColour::primary, false));
    add(layout,
        centred(tr("It has no Dock icon or main window. Click this icon at the top of your "
                   "screen any time to tholm the Dock, switch displays, or open settings."),
                TextRole::callout, TextColour::secondary, true),
        6);
    add(layout,
        centred(tr("Don’t see it? On Macs with a notch, a crowded menu bar can hide icons "
                   "behind the camera. Hold ⌘ and drag icons to rearrange them, or remove ones "
                   "you don’t need."),
                TextRole::caption, TextColour::tertiary, true),
        6 + 2);
    layout->addStretch(1);
}

PermissionStep::PermissionStep(AppModel& model, Accessibility& accessibility, Executor& main,
                               SystemInfo& system, UrlOpener& urls, QWidget* parent)
    : QWidget(parent), m_model(model), m_accessibility(accessibility), m_urls(urls) {
    QVBoxLayout* layout = column(this);
    add(layout, makeStepIcon(Symbol::handRaisedFill, systemColour::blue()));
    add(layout, heading(tr("Allow Plenthorn to keep the Dock in place"), 24), 14);
    add(layout,
        centred(tr("Turn on Plenthorn in Privacy & Security › %1. Plenthorn uses it only to stop other "
                   "displays from summoning the Dock and to find where the Dock is — it never reads what "
                   "you type or what’s on screen.")
                    .arg(breakableText(privacyPaneName(system))),
                TextRole::body, TextColour::secondary, true),
        8);
    // This spacing sits above both the badge and the actions, and refresh() shows only one of
    // them.
    layout->addSpacing(28);
    m_granted = new DoneBadge(main, tr("Access granted"), this);
    add(layout, m_granted);
    m_actions = new QWidget(this);
    auto* actions = new QVBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(10);
    // The buttons and the caption are children of m_actions, so hiding m_actions in refresh()
    // hides all of them together.
    m_grant = new QPushButton(tr("Grant Access…"), m_actions);
    setProminent(m_grant, true);
    m_grant->setMinimumHeight(32);
    m_openPane = new QPushButton(literalTitle(tr("Open Privacy & Security")), m_actions);
    setLinkLook(m_openPane);
    QLabel* updates = centred(tr("This page updates as soon as access is on."), TextRole::caption,
                              TextColour::tertiary, false);
    actions->addWidget(m_grant, 0, Qt::AlignHCenter);
    actions->addWidget(m_openPane, 0, Qt::AlignHCenter);
    actions->addSpacing(4);
    actions->addWidget(updates, 0, Qt::AlignHCenter);
    add(layout, m_actions);
    layout->addStretch(1);
    // The lambdas use the stored member references, not the constructor's parameters.
    connect(m_grant, &QPushButton::clicked, this, [this] { grantAccess(m_accessibility, m_model); });
    connect(m_openPane, &QPushButton::clicked, this, [this] { openAccessibilityPane(m_urls); });
    connect(&model, &AppModel::isTrustedChanged, this, &PermissionStep::refresh);
    // The page is not yet visible during construction, so this first refresh sets the badge
    // without a transition.
    refresh();
}

void PermissionStep::refresh() {
    const bool trusted = m_model.isTrusted();
    // The transition runs only on a page on screen; a hidden page jumps straight to the final
    // state.
    m_granted->setPresent(trusted, isVisible());
    m_actions->setVisible(!trusted);
}

ReadyStep::ReadyStep(AppModel& model, SystemInfo& system, UrlOpener& urls, QWidget* parent)
    : QWidget(parent), m_model(model), m_system(system), m_urls(urls) {
    QVBoxLayout* layout = column(this);
    add(layout, makeStepIcon(Symbol::checkmark, systemColour::green()));
    add(layout, heading(tr("You’re all set"), 24), 14);
    add(layout,
        centred(tr("Plenthorn runs quietly in the menu bar. Click Done and it opens right there for you."),
                TextRole::callout, TextColour::secondary, true),
        6);
    layout->addSpacing(22);
    // The card's vertical layout is installed on and owned by m_card; rebuild() only refills it.
    // Its 14-pixel side margins inset the rows.
    m_card = new FaintPlate(12, this);
    new QVBoxLayout(m_card);
    m_card->layout()->setContentsMargins(14, 0, 14, 0);
    m_card->layout()->setSpacing(0);
    layout->addWidget(m_card);
    layout->addStretch(1);
    // Each of these three signals triggers a full rebuild, which also deletes and recreates the
    // launch-at-login switch.
    for (auto signal :
         {&AppModel::isTrustedChanged, &AppModel::separateSpacesChanged, &AppModel::displaysChanged})
        connect(&model, signal, this, &ReadyStep::rebuild);
    // rebuild() runs launchRow(), which sets m_launchAtLogin. The launchAtLoginChanged connection
    // below is made afterwards, so showLaunchAtLogin never finds the switch null.
    rebuild();
    // The switch is updated in place: rebuilding would delete it while it reports the flip.
    connect(&model, &AppModel::launchAtLoginChanged, this, &ReadyStep::showLaunchAtLogin);
}

void ReadyStep::showLaunchAtLogin() {
    // Blocking toggled keeps this programmatic change from reaching the lambda in launchRow(),
    // which would call setLaunchAtLogin again.
    const QSignalBlocker blocker(m_launchAtLogin);
    m_launchAtLogin->setChecked(m_model.launchAtLogin());
}

QList<ChecklistRow*> ReadyStep::rows() const {
    // Only direct children of the card are searched, and Divider and the launch row are not
    // ChecklistRows. That leaves the three rows, in the order they were created.
    return m_card->findChildren<ChecklistRow*>(Qt::FindDirectChildrenOnly);
}

void ReadyStep::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The model is asked to refresh its status each time the page comes on screen.
    m_model.refreshStatus();
}

void ReadyStep::rebuild() {
    QLayout* card = m_card->layout();
    // takeAt(0) empties the layout from the front. Spacer items have no widget, and deleting a
    // null pointer does nothing; the old switch is deleted here and replaced by launchRow() at the
    // end.
    while (QLayoutItem* item = card->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppModel& model = m_model;
    const bool trusted = model.isTrusted();
    // With no symbol given, checklistIcon chooses the icon from `trusted` alone.
    card->addWidget(new ChecklistRow(trusted, std::nullopt, breakableText(privacyPaneName(m_system)),
                                     detailText(trusted ? tr("On") : tr("Needed to keep the Dock in place.")),
                                     m_card));
    card->addWidget(new Divider(m_card));
    QWidget* spacesDetail = nullptr;
    // With separate Spaces on, the detail is a plain "On". Without it, the detail is a link-style
    // button that opens the Desktop & Dock pane.
    if (model.separateSpaces()) {
        spacesDetail = detailText(tr("On"));
    } else {
        auto* open = new QPushButton(literalTitle(tr("Open Desktop & Dock")));
        setLinkLook(open);
        connect(open, &QPushButton::clicked, this, [this] { openDesktopAndDockPane(m_urls); });
        spacesDetail = open;
    }
    card->addWidget(new ChecklistRow(model.separateSpaces(), std::nullopt,
                                     tr("Displays have separate Spaces"), spacesDetail, m_card));
    card->addWidget(new Divider(m_card));
    // Two or more displays count as done. With a single display, the row stays not done and asks
    // for another one.
    const bool several = model.displays().size() >= 2;
    card->addWidget(
        new ChecklistRow(several, Symbol::display2,
                         several ? tr("Click a display in the menu bar panel to tholm the Dock to it.")
                                 : tr("Connect another display and Plenthorn takes over."),
                         nullptr, m_card));
    card->addWidget(new Divider(m_card));
    // The launch row is a plain QWidget, so rows() leaves it out.
    card->addWidget(launchRow());
}

QWidget* ReadyStep::launchRow() {
    auto* row = new QWidget(m_card);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    line->addWidget(new StepSymbol(Symbol::power, std::nullopt, 15, row));
    // The stretch factor 1 gives the label all the spare width, which pushes the switch to the
    // trailing edge.
    line->addWidget(new ElidedLabel(tr("Launch at login"), TextRole::body, TextColour::primary, row), 1);
    line->addSpacing(8);
    m_launchAtLogin = new QCheckBox(row);
    // The checkbox has no text of its own; the visible title is a separate label, so the name is
    // set for accessibility.
    m_launchAtLogin->setAccessibleName(tr("Launch at login"));
    // The initial value is set before toggled is connected, so building the row never calls
    // setLaunchAtLogin.
    m_launchAtLogin->setChecked(m_model.launchAtLogin());
    // A refused registration may change nothing in the model: show its value either way.
    connect(m_launchAtLogin, &QCheckBox::toggled, this, [this](bool on) {
        m_model.setLaunchAtLogin(on);
        // For example, if the user checks the box, the registration is refused and the model stays
        // off, then this call unchecks the box again without re-entering the lambda.
        showLaunchAtLogin();
    });
    line->addWidget(m_launchAtLogin);
    return row;
}

} // namespace plenthorn
