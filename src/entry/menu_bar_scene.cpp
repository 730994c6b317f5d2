#include "entry/menu_bar_scene.h"

#include "windows/screen_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace plenthorn {

namespace {
constexpr double labelScale = 2; // the label's window shows the 20 × 16 picture at twice its size
constexpr int panelGap = 4;
} // namespace

MenuBarScene::MenuBarScene(MenuBarLabel& label, ViewServices services, QObject* parent)
    : QObject(parent), m_label(label),
      m_panelWindow(std::make_unique<QWidget>(nullptr, Qt::Popup | Qt::FramelessWindowHint)) {
    // A click on the label while the panel is open only closes it, as in the menu bar.
    m_panelWindow->setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(m_panelWindow.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new MenuPanel(std::move(services), m_panelWindow.get());
    layout->addWidget(m_panel);
    connect(m_panel, &MenuPanel::openWindowRequested, this, [this](const QString& id) {
        hidePanel();
        Q_EMIT openWindowRequested(id);
    });
    connect(&label, &MenuBarLabel::panelRequested, this, &MenuBarScene::togglePanel);
    if (!label.trayIcon())
        makeLabelWindow();
}

MenuBarScene::~MenuBarScene() = default;

void MenuBarScene::makeLabelWindow(std::optional<QPoint> at) {
    // Like the menu bar: always in reach, and not closed by the user.
    m_labelWindow = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint |
                                                           Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    m_labelWindow->setWindowTitle(QCoreApplication::translate("MenuBarScene", "Plenthorn"));
    m_labelButton = new QToolButton(m_labelWindow.get());
    m_labelButton->setAutoRaise(true);
    m_labelButton->setIconSize(QSize(static_cast<int>(statusImageWidth * labelScale),
                                     static_cast<int>(statusImageHeight * labelScale)));
    // The button is the whole window, as small as it goes round the picture: a click anywhere on it
    // opens the panel, and a window opened beside it keeps most of the screen.
    m_labelButton->setFixedSize(m_labelButton->iconSize() + QSize(4, 4));
    auto* layout = new QHBoxLayout(m_labelWindow.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_labelButton);
    connect(m_labelButton, &QToolButton::clicked, this, &MenuBarScene::togglePanel);
    connect(&m_label, &MenuBarLabel::changed, this, &MenuBarScene::refreshLabelWindow, Qt::UniqueConnection);
    refreshLabelWindow();
    m_labelWindow->adjustSize();
    // A fixed size also tells the window manager that there is nothing to maximise.
    m_labelWindow->setFixedSize(m_labelWindow->size());
    if (at) {
        m_labelWindow->move(*at);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Where a menu bar keeps its status items: the top-right corner.
        const QRect area = screen->availableGeometry();
        const int width = m_labelWindow->size().grownBy(expectedFrame(*m_labelWindow)).width();
        m_labelWindow->move(area.x() + area.width() - width, area.top());
    }
    m_labelWindow->installEventFilter(this);
    m_labelWindow->show();
}

// Made anew rather than shown again: another program may have destroyed its native window, and Qt
// would show nothing. It keeps its place unless it was minimized or maximized.
void MenuBarScene::showLabel() {
    if (!m_labelWindow)
        return;
    std::optional<QPoint> at;
    if (m_labelWindow->windowState() == Qt::WindowNoState)
        at = m_labelWindow->pos();
    m_labelWindow.reset();
    makeLabelWindow(at);
}

// A window manager may give the label's window a close button; closed, the panel could not be reached.
// The program's own closes (a quit closes every window first) go through. Maximised, the label would
// sit mid-screen with the panel dropping from there: a window manager that maximises it anyway (by a
// key of its own) gets the normal state back.
bool MenuBarScene::eventFilter(QObject* watched, QEvent* event) {
    // Whatever the window manager adds around the button (a minimum width) takes the click too.
    if (watched == m_labelWindow.get() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        togglePanel();
        return true;
    }
    if (watched == m_labelWindow.get() && event->type() == QEvent::Close && event->spontaneous()) {
        event->ignore();
        return true;
    }
    if (watched == m_labelWindow.get() && event->type() == QEvent::WindowStateChange &&
        m_labelWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        m_labelWindow->setWindowState(m_labelWindow->windowState() &
                                      ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    return QObject::eventFilter(watched, event);
}

void MenuBarScene::refreshLabelWindow() {
    m_labelButton->setIcon(m_label.icon());
    m_labelButton->setToolTip(m_label.accessibilityLabel());
    m_labelButton->setAccessibleName(m_label.accessibilityLabel());
}

QRect MenuBarScene::labelFrame() const {
    if (!m_labelWindow || !m_labelWindow->isVisible())
        return {};
    return m_labelWindow->geometry().marginsAdded(expectedFrame(*m_labelWindow));
}

bool MenuBarScene::isPanelShown() const {
    return m_panelWindow->isVisible();
}

void MenuBarScene::showPanel() {
    if (isPanelShown())
        return;
    // As tall as its content at its width: adjustSize() keeps a window within two thirds of the
    // screen, and on a small one the panel's rows would be squeezed over each other.
    const int width = m_panelWindow->sizeHint().width();
    m_panelWindow->resize(
        width, std::max(m_panelWindow->heightForWidth(width), m_panelWindow->minimumSizeHint().height()));
    m_panelWindow->move(panelPosition());
    m_panelWindow->show();
    m_panelWindow->activateWindow();
}

void MenuBarScene::hidePanel() {
    m_panelWindow->hide();
}

void MenuBarScene::togglePanel() {
    if (isPanelShown())
        hidePanel();
    else
        showPanel();
}

// Under the label, kept on the label's screen.
QPoint MenuBarScene::panelPosition() const {
    QRect anchor;
    if (m_labelButton)
        anchor = QRect(m_labelButton->mapToGlobal(QPoint(0, 0)), m_labelButton->size());
    else if (QSystemTrayIcon* tray = m_label.trayIcon())
        anchor = tray->geometry();
    const QScreen* screen = anchor.isValid() ? QGuiApplication::screenAt(anchor.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize size = m_panelWindow->size();
    if (!screen)
        return anchor.bottomLeft();
    const QRect area = screen->availableGeometry();
    if (!anchor.isValid()) // the tray does not say where its icon is: the top-right corner
        anchor = QRect(area.right() - 1, area.top(), 1, 0);
    // Past the area's last pixel (QRect's right and bottom are the last pixel itself).
    const int areaEnd = area.x() + area.width(), areaFoot = area.y() + area.height();
    QPoint at(anchor.center().x() - size.width() / 2, anchor.y() + anchor.height() + panelGap);
    if (at.y() + size.height() > areaFoot) // a tray at the bottom of the screen
        at.setY(anchor.top() - panelGap - size.height());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), areaEnd - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), areaFoot - size.height())));
    return at;
}

} // namespace plenthorn
