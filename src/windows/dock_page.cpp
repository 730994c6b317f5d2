/*
 * Builds the Dock settings page: two notices, a current-setup section (display arrangement, status
 * row, keep switch) and an appearance section (edge picker, size slider, autohide), all inside a
 * scroller. User actions go to AppModel, mostly through the DockPageActions helpers. The model's
 * statusInputsChanged and remembersDockStyleChanged signals run refresh, which writes model state
 * back into every control with their signals blocked. The status icon sits outside its row's
 * layout and is kept over a fixed slot by an event filter.
 */
#include "windows/dock_page.h"

#include "app/status_texts.h"
#include "platform/tile_size.h"
#include "ui/notice_card.h"
#include "views/app_status_icon.h"
#include "views/display_arrangement_view.h"
#include "views/edge_picker.h"
#include "views/notices.h"
#include "windows/symbol_image.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>

#include <cmath>

namespace plenthorn {

// Falls back to the smallest tile size in whole points when wholeTilePoints yields nothing.
QString sizeLabelText(double tileSize) {
    return DockPage::tr("%1 pt").arg(wholeTilePoints(tileSize).value_or(int(smallestTilePoints)));
}

// With fewer than two displays there is nothing to choose, so the caption asks for another
// display; from two on, it explains clicking.
QString arrangementCaption(size_t displayCount) {
    return displayCount >= 2 ? DockPage::tr("Click a display to tholm the Dock to it.")
                             : DockPage::tr("Connect another display to choose where the Dock lives.");
}

// A display counts as unavailable when edgeByDisplay has no edge for its UUID. The arrangement
// view is given these to mark.
QSet<QString> unavailableUUIDs(const AppModel& model) {
    const QHash<QString, DockEdge> edges = model.edgeByDisplay();
    QSet<QString> unavailable;
    for (const DisplayInfo& display : model.displays())
        if (!edges.contains(display.uuid))
            unavailable.insert(display.uuid);
    return unavailable;
}

namespace {

// A wheel over the slider scrolls the page unless the slider has the focus.
class SizeSlider : public QSlider {
public:
    // Strong focus lets a click or Tab give the slider the focus that unlocks its wheel. Steps are
    // in slider units, with sizeSteps units spread over tilePointRange points, so a single step is
    // one point and a page step eight.
    explicit SizeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
        setFocusPolicy(Qt::StrongFocus);
        setRange(0, DockPage::sizeSteps);
        setSingleStep(DockPage::sizeSteps / int(tilePointRange)); // one whole point
        setPageStep(DockPage::sizeSteps / int(tilePointRange) * 8);
    }

protected:
    // Ignoring the event lets it travel on to the parent scroll area, so scrolling past an
    // unfocused slider moves the page instead of changing the size.
    void wheelEvent(QWheelEvent* event) override {
        if (hasFocus())
            QSlider::wheelEvent(event);
        else
            event->ignore();
    }
};

} // namespace

namespace DockPageActions {

void selectDisplay(AppModel& model, const QString& displayUUID) {
    model.tholmDock(displayUUID);
}

void selectEdge(AppModel& model, DockEdge edge) {
    model.setDockEdge(edge);
}

// Clears the recorded failure, then asks for enforcement with zero delay instead of waiting for a
// scheduled pass.
void moveDockNow(AppModel& model) {
    model.setLastMoveFailed(false);
    model.scheduleEnforce(Duration::zero());
}

// Saves only when an edit ends; a call with `editing` true leaves the model untouched.
void sizeEditingChanged(AppModel& model, bool editing) {
    if (!editing)
        model.saveDockStyleToActiveSetup();
}

} // namespace DockPageActions

// The sections are built before connectModel and refresh because both reach every control through
// m_controls.
DockPage::DockPage(const Services& services, QWidget* parent) : QWidget(parent), m_services(services) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    // Each notice card gets its own section, so that refresh can show or hide the whole section.
    m_controls.accessibilityNotice = new FormSection(content);
    m_controls.accessibilityCard =
        new AccessibilityNotice(services.model, services.accessibility, services.urls, services.system);
    m_controls.accessibilityNotice->addRow(m_controls.accessibilityCard);
    m_controls.spacesNotice = new FormSection(content);
    m_controls.spacesCard = new SeparateSpacesNotice(services.urls);
    m_controls.spacesNotice->addRow(m_controls.spacesCard);
    column->addWidget(m_controls.accessibilityNotice);
    column->addWidget(m_controls.spacesNotice);
    column->addWidget(setupSection());
    column->addWidget(appearanceSection());
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(formScroller(content));
    connectModel();
    refresh();
}

QWidget* DockPage::setupSection() {
    auto* section = new FormSection;
    m_controls.setupSection = section;
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* title = styledLabel(tr("Current Setup"), TextRole::headline, TextColour::primary, header);
    auto* dot = styledLabel(QStringLiteral("·"), TextRole::headline, TextColour::tertiary, header);
    m_controls.setupName = new ElidedLabel({}, TextRole::headline, TextColour::secondary, header);
    line->addWidget(title);
    line->addWidget(dot);
    line->addWidget(m_controls.setupName, 1);
    m_controls.setupHeader = header;
    section->setHeaderWidget(header);

    section->addRow(arrangementBlock());
    QWidget* status = statusRow();
    section->addRow(status);
    // Over the rows, so that its overhang is not clipped by the row.
    m_controls.statusIcon->setParent(status->parentWidget());
    status->installEventFilter(this);
    const SwitchRow keep = switchRow(tr("Keep the Dock on this display"),
                                     tr("When off, the Dock follows your pointer from display to display."));
    m_controls.keepDock = keep.toggle;
    section->addRow(keep.row);
    return section;
}

QWidget* DockPage::arrangementBlock() {
    auto* block = new QWidget;
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 6);
    stack->setSpacing(0);
    // The view gets the Dock contents and the wallpapers so that its tiles can draw previews.
    auto* view =
        new DisplayArrangementView(m_services.main, &m_services.dockContents, &m_services.wallpapers, block);
    view->setDensity(DisplayArrangementView::Density::regular);
    view->setFixedHeight(arrangementHeight);
    AppModel& model = m_services.model;
    // A click on a tile passes that display's UUID to the model.
    view->setOnSelect([&model](const QString& uuid) { DockPageActions::selectDisplay(model, uuid); });
    m_controls.arrangement = view;
    stack->addWidget(view);
    m_controls.caption = styledLabel({}, TextRole::callout, TextColour::secondary, block);
    stack->addWidget(m_controls.caption, 0, Qt::AlignHCenter);
    return block;
}

QWidget* DockPage::statusRow() {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    const AppModel& model = m_services.model;
    // A fixed 32 × 32 slot holds the icon's place in the layout. The icon itself is not in the
    // layout; placeStatusIcon moves it over the slot whenever the slot is moved or resized.
    m_statusIconSlot = new QWidget(row);
    m_statusIconSlot->setFixedSize(32, 32);
    m_statusIconSlot->installEventFilter(this);
    m_controls.statusIcon =
        new AppStatusIcon(m_services.main, model.status(), model.dockStyle().edge, 40, row);
    m_controls.statusIcon->followReduceMotion(m_services.reduceMotion, m_services.notifications);
    line->addWidget(m_statusIconSlot);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_controls.statusTitle = new ElidedLabel({}, TextRole::body, TextColour::primary, row);
    m_controls.statusTitle->setFont(textFont(TextRole::body, m_controls.statusTitle->font(), QFont::Medium));
    m_controls.statusDetail = styledLabel({}, TextRole::callout, TextColour::secondary, row, true);
    texts->addWidget(m_controls.statusTitle);
    texts->addWidget(m_controls.statusDetail);
    line->addLayout(texts, 1);
    m_controls.moveDockNow = new QPushButton(tr("Move Dock Now"), row);
    line->addWidget(m_controls.moveDockNow);
    m_controls.statusRow = row;
    return row;
}

QWidget* DockPage::appearanceSection() {
    auto* section = new FormSection;
    m_controls.appearance = section;
    section->setHeader(tr("Appearance"));
    AppModel& model = m_services.model;
    m_controls.edgePicker =
        new EdgePicker(m_services.main, model.dockStyle().edge, model.availableEdges(), false,
                       [&model](DockEdge edge) { DockPageActions::selectEdge(model, edge); });
    section->addRow(labelledRow(tr("Position on screen"), {}, m_controls.edgePicker).row);
    auto* sizeValue = new QWidget;
    auto* line = new QHBoxLayout(sizeValue);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    const QColor secondary(128, 128, 128);
    auto* small = new QLabel(sizeValue);
    // Small and large grey squares at either end of the slider show which way is smaller.
    small->setPixmap(symbolImage(Symbol::squareFill, secondary, 7));
    m_controls.size = new SizeSlider(sizeValue);
    m_controls.size->setFixedWidth(210);
    auto* large = new QLabel(sizeValue);
    large->setPixmap(symbolImage(Symbol::squareFill, secondary, 14));
    m_controls.sizeLabel = styledLabel({}, TextRole::callout, TextColour::secondary, sizeValue);
    // A fixed width keeps the slider from shifting as the label's digits change.
    m_controls.sizeLabel->setFixedWidth(46);
    m_controls.sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* part : {static_cast<QWidget*>(small), static_cast<QWidget*>(m_controls.size),
                          static_cast<QWidget*>(large), static_cast<QWidget*>(m_controls.sizeLabel)})
        line->addWidget(part);
    section->addRow(labelledRow(tr("Size"), {}, sizeValue).row);
    const SwitchRow autohide = switchRow(tr("Automatically hide and show the Dock"), {});
    m_controls.autohide = autohide.toggle;
    section->addRow(autohide.row);
    return section;
}

void DockPage::connectModel() {
    AppModel& model = m_services.model;
    const Controls& c = m_controls;
    connect(c.moveDockNow, &QPushButton::clicked, this, [&model] { DockPageActions::moveDockNow(model); });
    connect(c.keepDock, &QCheckBox::toggled, this, [&model](bool on) { model.setTholmEnabled(on); });
    // Keys, wheel and clicks on the track are whole edits: saved at once, as a drag is when it ends.
    connect(c.size, &QSlider::valueChanged, this, [&model, slider = c.size](int value) {
        const double before = model.dockStyle().tileSize;
        model.setTileSize(static_cast<double>(value) / sizeSteps);
        if (!slider->isSliderDown() && model.dockStyle().tileSize != before)
            DockPageActions::sizeEditingChanged(model, false);
    });
    // A drag begins an edit on press and saves on release, so a drag saves once instead of on
    // every value.
    connect(c.size, &QSlider::sliderPressed, this,
            [&model] { DockPageActions::sizeEditingChanged(model, true); });
    connect(c.size, &QSlider::sliderReleased, this,
            [&model] { DockPageActions::sizeEditingChanged(model, false); });
    connect(c.autohide, &QCheckBox::toggled, this, [&model](bool on) { model.setAutohide(on); });
    // Either model signal triggers a full refresh of the page.
    connect(&model, &AppModel::statusInputsChanged, this, &DockPage::refresh);
    connect(&model, &AppModel::remembersDockStyleChanged, this, &DockPage::refresh);
}

void DockPage::refresh() {
    const AppModel& model = m_services.model;
    const Controls& c = m_controls;
    // Blocking signals stops the setChecked and setValue calls below from reaching the handlers in
    // connectModel, which would write the model's own values back into it or save the dock style.
    const QSignalBlocker b1(c.keepDock), b2(c.size), b3(c.autohide);
    const bool trusted = model.isTrusted();
    c.accessibilityNotice->setVisible(!trusted);
    // The spaces notice needs trust, and the accessibility notice needs its absence, so at most
    // one of the two is ever shown.
    c.spacesNotice->setVisible(trusted && !model.separateSpaces());
    const auto active = model.activeSetup();
    // Without an active setup, the header with the setup's name is hidden.
    c.setupHeader->setVisible(active.has_value());
    c.setupName->setText(active ? active->displayName() : QString());
    c.caption->setText(arrangementCaption(model.displays().size()));
    c.statusRow->setVisible(trusted);
    // The icon is hidden separately because it is no longer a child of the status row.
    c.statusIcon->setVisible(trusted);
    c.statusIcon->setStatus(model.status());
    c.statusTitle->setText(statusTitle(model));
    c.statusDetail->setText(statusDetail(model, m_services.system));
    c.statusIcon->setEdge(model.dockStyle().edge);
    // Move Dock Now appears only after a failed move, and stays disabled while a move is running.
    c.moveDockNow->setVisible(model.status() == TholmStatus::failed);
    c.moveDockNow->setEnabled(!model.isMoving());
    c.keepDock->setChecked(model.isTholmEnabled());
    c.keepDock->setEnabled(trusted);
    c.edgePicker->setSelection(model.dockStyle().edge);
    c.edgePicker->setAvailable(model.availableEdges());
    // lround turns the tile size into the nearest whole slider unit.
    c.size->setValue(static_cast<int>(std::lround(model.dockStyle().tileSize * sizeSteps)));
    c.sizeLabel->setText(sizeLabelText(model.dockStyle().tileSize));
    c.autohide->setChecked(model.dockStyle().autohide);
    c.appearance->setFooter(model.remembersDockStyle()
                                ? tr("Appearance is remembered for this setup and restored "
                                     "when you reconnect the same displays.")
                                : QString());
    refreshArrangement();
}

void DockPage::refreshArrangement() {
    const AppModel& model = m_services.model;
    DisplayArrangementView& view = *m_controls.arrangement;
    std::vector<DisplaySnapshot> displays;
    for (const DisplayInfo& display : model.displays())
        displays.emplace_back(display);
    view.setDisplays(std::move(displays));
    const auto active = model.activeSetup();
    // Without an active setup, no tile is marked as the target.
    view.setTargetUUID(active ? std::optional(active->targetDisplayUUID) : std::nullopt);
    view.setStyle(model.dockStyle());
    view.setUnavailableUUIDs(unavailableUUIDs(model));
    view.setTholmEdges(model.edgeByDisplay());
}

bool DockPage::eventFilter(QObject* watched, QEvent* event) {
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (moved && (watched == m_statusIconSlot || watched == m_controls.statusRow))
        placeStatusIcon();
    // Events are passed on and the base result returned, so the filter never consumes a move or
    // resize.
    return QWidget::eventFilter(watched, event);
}

void DockPage::placeStatusIcon() {
    AppStatusIcon* icon = m_controls.statusIcon;
    // Maps a point 4 pixels above and left of the slot's corner into the icon's parent's
    // coordinates, so the icon overhangs the slot on each side.
    icon->move(m_statusIconSlot->mapTo(icon->parentWidget(), QPoint(-4, -4)));
    // Raised so that siblings do not paint over it.
    icon->raise();
}

} // namespace plenthorn
