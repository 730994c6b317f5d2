#include "windows/screen_fit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace plenthorn {

namespace {

// A title bar and borders as window managers draw them, rounded up; used until the real frame is known.
constexpr QMargins guessedFrame(4, 32, 4, 4);

QRect availableArea() {
    const QScreen* screen = openingScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QSize fittedSize(QSize preferred, QSize minimum, QSize room) {
    return QSize(std::max(std::min(preferred.width(), room.width()), minimum.width()),
                 std::max(std::min(preferred.height(), room.height()), minimum.height()));
}

QPoint placedOn(QSize frame, const QRect& area) {
    QPoint at(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    at.setX(std::max(area.x(), std::min(at.x(), area.x() + area.width() - frame.width())));
    at.setY(std::max(area.y(), std::min(at.y(), area.y() + area.height() - frame.height())));
    return at;
}

QMargins expectedFrame(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip)
        return {};
    if (const QWindow* handle = window.windowHandle(); handle && handle->isVisible()) {
        const QMargins reported = handle->frameMargins();
        if (!reported.isNull())
            return reported;
    }
    return guessedFrame;
}

QScreen* openingScreen() {
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

void fitToScreen(QWidget& window, QSize preferred, QSize minimum) {
    const QRect area = availableArea();
    if (area.isEmpty()) {
        window.setFixedSize(preferred);
        return;
    }
    const QMargins frame = expectedFrame(window);
    const QSize room = area.size().shrunkBy(frame);
    window.setFixedSize(fittedSize(preferred, minimum, room));
    centreOnScreen(window);
}

// A window's position is that of its frame.
void centreOnScreen(QWidget& window) {
    const QRect area = availableArea();
    if (!area.isEmpty())
        window.move(placedOn(window.size().grownBy(expectedFrame(window)), area));
}

} // namespace plenthorn
