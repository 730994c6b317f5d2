/*
 * Draws the simulated desktop and drives it from the mouse and a set of controls. The canvas fits
 * the displays that mirror nothing into the widget, paints their pictures, the Dock's bar and the
 * pointer, and turns drags into pointer events in global coordinates. The controls below write
 * straight into the desktop, and each change of it comes back through its observer, which resets
 * the check boxes and repaints.
 */
#include "entry/desktop_simulator_window.h"

#include "platform/host/image_reader_thumbnailer.h"
#include "platform/sim/desktop_pictures.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace plenthorn {

namespace {
// Widget pixels kept free around the displays when fitView scales them into the canvas.
constexpr double canvasMargin = 40;
// Every display plugged from here has this size, whatever the others measure.
constexpr Size pluggedSize{1920, 1080};

QString tr(const char* text) {
    return QCoreApplication::translate("DesktopSimulatorWindow", text);
}

// Fractional seconds for the spin boxes, e.g. 1500 ms gives 1.5.
double inSeconds(Duration d) {
    return std::chrono::duration<double>(d).count();
}

// A delay of the Dock in seconds, 0 to 30, written to the desktop as it is edited.
QDoubleSpinBox* delayBox(Duration initial, std::function<void(Duration)> write, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, 30);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" s"));
    box->setValue(inSeconds(initial));
    // Every step or typed value is written at once; the range and one decimal bound what can be
    // written, e.g. nothing above 30 s.
    QObject::connect(box, &QDoubleSpinBox::valueChanged, parent,
                     [write = std::move(write)](double value) { write(seconds(value)); });
    return box;
}

// Pictures are read scaled to this size and then stretched over each display's rectangle, so the
// cache stays small whatever the files' sizes.
constexpr QSize pictureSize{384, 216};

void plugInto(sim::Desktop& desktop, const std::vector<QUrl>& pictures) {
    sim::DisplayWorld& world = desktop.displayWorld();
    // One above the highest id present, starting at 1: with displays 1 and 3 the new one is 4, so
    // a freed id comes back only if it was the highest.
    DisplayId id = 1;
    std::vector<Rect> rects;
    for (const sim::SimDisplay& d : world.displays()) {
        id = std::max(id, d.id + 1);
        rects.push_back(world.boundsOf(d));
    }
    sim::SimDisplay display;
    display.id = id;
    const Point origin = pluggedOrigin(rects);
    display.bounds = {origin.x, origin.y, pluggedSize.width, pluggedSize.height};
    // Derived from the id, so a display plugged again under the same id has the same UUID and
    // serial as before.
    display.uuid = QStringLiteral("SIM-DISPLAY-%1").arg(id);
    display.serial = id;
    display.screen.name = tr("Display %1").arg(id);
    // Dealt in turn by id: with three pictures, display 4 gets the first again; with none the
    // display is drawn in plain colour.
    if (!pictures.empty())
        display.screen.desktopPicture = pictures[std::size_t(id - 1) % pictures.size()];
    world.attach(display);
}
// On a dark plate, so that it reads on any picture.
void drawName(QPainter& p, const QRectF& display, const QString& name) {
    // The text box sits 6 and 4 inside the display's top-left corner, and the plate reaches 4 and
    // 2 beyond the text.
    const QRectF text = p.boundingRect(display.adjusted(6, 4, -6, -4), Qt::AlignTop | Qt::AlignLeft, name);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(text.adjusted(-4, -2, 4, 2), 3, 3);
    p.setPen(Qt::white);
    p.drawText(text, Qt::AlignTop | Qt::AlignLeft, name);
}

} // namespace

DesktopCanvas::DesktopCanvas(sim::Desktop& desktop, QWidget* parent) : QWidget(parent), m_desktop(desktop) {
    setMinimumSize(640, 300);
}

std::vector<Rect> DesktopCanvas::displayRects() const {
    std::vector<Rect> rects;
    // Mirrors are left out, so the view, the pointer's placement and the drawing all use the same
    // rectangles.
    for (const sim::SimDisplay& d : m_desktop.displayWorld().displays())
        if (d.mirrorOf == 0)
            rects.push_back(m_desktop.displayWorld().boundsOf(d));
    return rects;
}

const QImage& DesktopCanvas::picture(const QUrl& url) {
    const QString key = url.toString();
    auto found = m_pictures.find(key);
    // A failed read is kept as a null image, so a missing or unreadable file is not tried again on
    // each paint.
    if (found == m_pictures.end()) {
        // Read on the main thread: only a regular file within the limit, never waiting on it.
        const auto image = host::readPicture(url.toLocalFile(), [](QImageReader& reader) {
            reader.setScaledSize(pictureSize);
            return reader.read();
        });
        found = m_pictures.emplace(key, image.value_or(QImage())).first;
    }
    return found->second;
}

SimulatorView DesktopCanvas::view() const {
    // Computed afresh from the current displays and widget size on each call, so resizing or
    // rearranging needs no stored state.
    return fitView(displayRects(), QSizeF(size()), canvasMargin);
}

void DesktopCanvas::movePointer(QPointF from, QPointF to) {
    const SimulatorView v = view();
    const Point a = v.toGlobal(from);
    const Point b = v.toGlobal(to);
    // Only the location passes through pointerLocation; the delta is the plain global difference,
    // e.g. (100, 100) to (110, 105) gives (10, 5).
    sim::InputEvent event(EventType::mouseMoved, pointerLocation(b, displayRects()), {b.x - a.x, b.y - a.y});
    m_desktop.pointer().deliver(event);
}

void DesktopCanvas::mousePressEvent(QMouseEvent* event) {
    m_lastMouse = event->position();
    // The simulated pointer jumps from where it is to the click; later drags move it relative to
    // this point.
    movePointer(view().toWidget(m_desktop.pointer().location()), m_lastMouse);
}

void DesktopCanvas::mouseMoveEvent(QMouseEvent* event) {
    movePointer(m_lastMouse, event->position());
    m_lastMouse = event->position();
}

// Its picture (or a plain colour without one), its name, and a bright outline on the main display.
void DesktopCanvas::drawDisplay(QPainter& p, const sim::SimDisplay& d, const QRectF& r, bool isMain) {
    const QImage* image = d.screen.desktopPicture ? &picture(*d.screen.desktopPicture) : nullptr;
    if (image && !image->isNull())
        p.drawImage(r, *image);
    else
        p.fillRect(r, QColor(70, 110, 160));
    drawName(p, r, d.screen.name);
    p.setPen(QPen(isMain ? QColor(250, 250, 250) : QColor(150, 150, 160), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void DesktopCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(40, 40, 46));
    const SimulatorView v = view();
    const sim::DisplayWorld& world = m_desktop.displayWorld();
    for (const sim::SimDisplay& d : world.displays()) {
        if (d.mirrorOf != 0)
            continue;
        drawDisplay(p, d, v.toWidget(world.boundsOf(d)), d.id == world.mainId());
    }
    const sim::DockPlacement& placement = m_desktop.dockPlacement();
    // The bar is drawn only while the placement has a frame for it and reports it in the tree.
    if (const std::optional<Rect> bar = placement.barFrame(); bar && placement.barInTree()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 230, 235, 200));
        p.drawRoundedRect(v.toWidget(*bar), 4, 4);
    }
    const QPointF pointer = v.toWidget(m_desktop.pointer().location());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The arrow's tip is at the pointer's location; drawn last, it lies above the displays and the
    // bar.
    p.drawPolygon(
        QPolygonF({pointer, pointer + QPointF(0, 14), pointer + QPointF(4, 10), pointer + QPointF(10, 10)}));
}

DesktopSimulatorWindow::DesktopSimulatorWindow(sim::Desktop& desktop, std::vector<QUrl> pictures,
                                               QWidget* parent)
    : QWidget(parent), m_desktop(desktop), m_canvas(new DesktopCanvas(desktop, this)),
      m_pictures(std::move(pictures)) {
    setWindowTitle(tr("Desktop simulator"));
    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* label, auto slot) {
        auto* button = new QPushButton(tr(label), this);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton("Plug display", &DesktopSimulatorWindow::plugDisplay);
    addButton("Unplug display", &DesktopSimulatorWindow::unplugDisplay);
    addButton("Rearrange displays", &DesktopSimulatorWindow::rearrangeDisplays);
    addButton("Next desktop picture", &DesktopSimulatorWindow::showNextPicture);
    addButton("Restart Dock", [this] { m_desktop.dock().terminate(); });
    addButton("Crash Dock", [this] { m_desktop.dock().exit(); });
    addButton("Reopen Plenthorn", &DesktopSimulatorWindow::reopenRequested);
    m_trusted = new QCheckBox(tr("Accessibility permission"), this);
    connect(m_trusted, &QCheckBox::toggled, this,
            [this](bool on) { m_desktop.accessibility().setTrusted(on); });
    m_spaces = new QCheckBox(tr("Displays have separate Spaces"), this);
    connect(m_spaces, &QCheckBox::toggled, this,
            [this](bool on) { m_desktop.dock().setDisplaysHaveSeparateSpaces(on); });
    m_reduceMotion = new QCheckBox(tr("Reduce motion"), this);
    connect(m_reduceMotion, &QCheckBox::toggled, this,
            [this](bool on) { m_desktop.reduceMotion().setOn(on); });
    // Both boxes write straight into the parameters; desktopChanged never reads them back, so they
    // show the initial value and the edits made here.
    m_relaunchDelay = delayBox(
        desktop.dock().parameters().relaunchDelay,
        [&desktop](Duration d) { desktop.dock().parameters().relaunchDelay = d; }, this);
    m_barDelay = delayBox(
        desktop.dockPlacement().parameters().barAppearDelay,
        [&desktop](Duration d) { desktop.dockPlacement().parameters().barAppearDelay = d; }, this);
    auto* delays = new QHBoxLayout;
    for (const auto& [label, box] : {std::pair{"Dock relaunches after", m_relaunchDelay},
                                     std::pair{"and shows its bar after", m_barDelay}}) {
        auto* text = new QLabel(tr(label), this);
        text->setBuddy(box);
        delays->addWidget(text);
        delays->addWidget(box);
    }
    delays->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_canvas, 1);
    layout->addLayout(buttons);
    layout->addLayout(delays);
    layout->addWidget(m_trusted);
    layout->addWidget(m_spaces);
    layout->addWidget(m_reduceMotion);
    // Observes first, then fills the check boxes once from the desktop's current state.
    m_changes = desktop.changes().observe([this] { desktopChanged(); });
    desktopChanged();
}

void DesktopSimulatorWindow::desktopChanged() {
    // Blocked so that setting the boxes from the desktop does not fire toggled and write the same
    // value back.
    const QSignalBlocker trustedBlocker(m_trusted);
    const QSignalBlocker spacesBlocker(m_spaces);
    const QSignalBlocker reduceMotionBlocker(m_reduceMotion);
    m_trusted->setChecked(m_desktop.accessibility().isProcessTrusted());
    m_spaces->setChecked(m_desktop.dock().displaysHaveSeparateSpaces());
    m_reduceMotion->setChecked(m_desktop.reduceMotion().shouldReduceMotion());
    m_canvas->update();
}

void DesktopSimulatorWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void DesktopSimulatorWindow::attachDefaultDisplays(sim::Desktop& desktop, int count,
                                                   const std::vector<QUrl>& pictures) {
    // Each plug sees the displays attached before it, so on an empty world the ids run 1 to count.
    for (int i = 0; i < count; ++i)
        plugInto(desktop, pictures);
}

void DesktopSimulatorWindow::plugDisplay() {
    plugInto(m_desktop, m_pictures);
}

void DesktopSimulatorWindow::showNextPicture() {
    sim::DisplayWorld& world = m_desktop.displayWorld();
    std::vector<const sim::SimDisplay*> shown;
    std::vector<Rect> rects;
    for (const sim::SimDisplay& d : world.displays())
        if (d.mirrorOf == 0) {
            shown.push_back(&d);
            rects.push_back(world.boundsOf(d));
        }
    // Indices of rects match shown, both filled in one loop; with no display under the pointer the
    // main one changes.
    const std::optional<std::size_t> under = displayAt(m_desktop.pointer().location(), rects);
    const sim::SimDisplay* display = under ? shown[*under] : world.display(world.mainId());
    if (!display)
        return;
    if (const std::optional<QUrl> next = sim::nextDesktopPicture(m_pictures, display->screen.desktopPicture))
        world.setDesktopPicture(display->id, next);
}

void DesktopSimulatorWindow::unplugDisplay() {
    sim::DisplayWorld& world = m_desktop.displayWorld();
    const auto& displays = world.displays();
    // From the end of the list, the last display other than the main one goes; nothing happens
    // while only the main display is attached.
    for (auto it = displays.rbegin(); it != displays.rend(); ++it)
        if (it->id != world.mainId()) {
            world.detach(it->id);
            return;
        }
}

void DesktopSimulatorWindow::rearrangeDisplays() {
    sim::DisplayWorld& world = m_desktop.displayWorld();
    const sim::SimDisplay* main = world.display(world.mainId());
    if (!main)
        return;
    // Advanced before arranging, so the first click already uses the side after the initial one.
    m_side = nextSide(m_side);
    std::vector<DisplayId> ids;
    std::vector<Size> sizes;
    for (const sim::SimDisplay& d : world.displays())
        if (d.id != world.mainId() && d.mirrorOf == 0) {
            ids.push_back(d.id);
            sizes.push_back(world.boundsOf(d).size());
        }
    // The i-th origin belongs to ids[i]; the main display and mirrors stay where they are.
    const std::vector<Point> origins = arrangeAround(world.boundsOf(*main), sizes, m_side);
    for (std::size_t i = 0; i < ids.size(); ++i)
        world.moveTo(ids[i], origins[i]);
}

} // namespace plenthorn
