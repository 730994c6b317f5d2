// What any tray program does before its first window maps: a QApplication, a tray icon (or, with no
// system tray, a small window of a tool button at the top-right corner, as the program's label) and
// the event loop. The start benchmark measures the program against it.
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace {
QIcon trayIcon() {
    QImage image(40, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(4, 20, 32, 8), 3, 3);
    return QIcon(QPixmap::fromImage(image));
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QIcon icon = trayIcon();
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<QWidget> window;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray = std::make_unique<QSystemTrayIcon>(icon);
        tray->show();
    } else {
        window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint |
                                                        Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
        window->setWindowTitle(QStringLiteral("Bare tray"));
        auto* button = new QToolButton(window.get());
        button->setAutoRaise(true);
        button->setIconSize(QSize(40, 32));
        button->setIcon(icon);
        auto* layout = new QHBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(button);
        window->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().topRight() - QPoint(window->width(), 0));
        window->show();
    }
    return QApplication::exec();
}
