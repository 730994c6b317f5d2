/*
 * Shows the model's status and Dock edge through one AppStatusIcon, either drawn off-screen into a
 * tray icon or placed as a widget in a small window when the desktop has no tray. The constructor
 * picks the mode once, then connects each listed model change signal to refresh, which hands the
 * status and edge to the icon. In tray mode each refresh restarts a frame timer, so an animation
 * the icon runs after a change reaches the tray's still image.
 */
#include "app/entry/menu_bar_extra.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace plenthorn {

namespace {
constexpr double trayIconSize = 22;
constexpr double windowIconSize = 40;
constexpr int trayFramesPerChange = 30;
} // namespace

MenuBarExtra::MenuBarExtra(AppModel& model, Executor& executor, QObject* parent)
    : QObject(parent), m_model(model), m_executor(executor) {
    const TholmStatus status = model.status();
    const DockEdge edge = model.dockStyle().edge;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // In the tray the icon is owned here and never shown itself; only the images it renders
        // are used.
        m_offscreenIcon = std::make_unique<AppStatusIcon>(executor, status, edge, trayIconSize);
        m_icon = m_offscreenIcon.get();
        m_tray = std::make_unique<QSystemTrayIcon>();
        connect(m_tray.get(), &QSystemTrayIcon::activated, this, &MenuBarExtra::activated);
        // At 33 ms a frame, the 30 frames of trayFramesPerChange span about one second.
        m_frames.setInterval(33);
        connect(&m_frames, &QTimer::timeout, this, &MenuBarExtra::renderTrayFrame);
        m_tray->show();
    } else {
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QCoreApplication::translate("MenuBarExtra", "Plenthorn"));
        // Here the window owns the icon through Qt parenting, so m_icon points either to
        // m_offscreenIcon or to a child of m_window.
        m_icon = new AppStatusIcon(executor, status, edge, windowIconSize, m_window.get());
        auto* layout = new QVBoxLayout(m_window.get());
        layout->addWidget(m_icon);
        m_window->show();
    }
    for (auto signal :
         {&AppModel::isTrustedChanged, &AppModel::isTholmEnabledChanged, &AppModel::separateSpacesChanged,
          &AppModel::displaysChanged, &AppModel::isMovingChanged, &AppModel::lastMoveFailedChanged,
          &AppModel::dockDisplayIDChanged, &AppModel::activeSetupIDChanged, &AppModel::setupsChanged,
          &AppModel::dockStyleChanged})
        connect(&model, signal, this, &MenuBarExtra::refresh);
    refresh();
}

MenuBarExtra::~MenuBarExtra() = default;

void MenuBarExtra::refresh() {
    m_icon->setStatus(m_model.status());
    m_icon->setEdge(m_model.dockStyle().edge);
    if (m_tray) {
        m_tray->setToolTip(QCoreApplication::translate("MenuBarExtra", "Plenthorn"));
        // Example: the count is set to 30, the frame rendered at once leaves 29, and the timer
        // renders the other 29 before stopping itself.
        m_framesLeft = trayFramesPerChange;
        renderTrayFrame();
        // Restarting with a fresh count extends the run, so a change that comes during an
        // animation still gets its full second of frames.
        m_frames.start();
    }
}

void MenuBarExtra::renderTrayFrame() {
    // Each frame draws the icon at the executor's current time, so the tray image follows the
    // animation as it progresses.
    m_tray->setIcon(QIcon(QPixmap::fromImage(m_icon->renderAt(m_executor.now(), 2.0))));
    if (--m_framesLeft <= 0)
        m_frames.stop();
}

} // namespace plenthorn
