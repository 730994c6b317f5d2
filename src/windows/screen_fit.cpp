/*
 * Sizes and places windows on the available area of the screen under the pointer, keeping them,
 * where there is room, out of a given rectangle. fitToScreen fixes the size through fittedClearOf
 * and then places the window through centreOnScreen. Both work on the framed size, adding
 * expectedFrame's margins so the title bar and borders count. When the obstacle is in the way, the
 * area is split into up to four rooms beside it: the size comes from the room giving the largest
 * window, the place from the fitting room nearest the centred position.
 */
#include "windows/screen_fit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace plenthorn {

namespace {

// A title bar and borders as window managers draw them, rounded up; used until the real frame is known.
constexpr QMargins guessedFrame(4, 32, 4, 4);

// Empty when there is no screen at all, which fitToScreen and centreOnScreen take as nothing to
// fit to.
QRect availableArea() {
    const QScreen* screen = openingScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QSize fittedSize(QSize preferred, QSize minimum, QSize room) {
    // min before max, so the minimum wins over a room too small for it: preferred 780, room 600,
    // minimum 620 gives 620.
    return QSize(std::max(std::min(preferred.width(), room.width()), minimum.width()),
                 std::max(std::min(preferred.height(), room.height()), minimum.height()));
}

QPoint placedOn(QSize frame, const QRect& area) {
    QPoint at(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    // The far-edge clamp comes first, so the near edge wins: a frame 900 wide centred on an area
    // at x 0, 800 wide, starts at -50, goes to min(-50, -100) = -100, then to max(0, -100) = 0.
    at.setX(std::max(area.x(), std::min(at.x(), area.x() + area.width() - frame.width())));
    at.setY(std::max(area.y(), std::min(at.y(), area.y() + area.height() - frame.height())));
    return at;
}

QList<QRect> roomsBeside(const QRect& area, const QRect& obstacle) {
    // An invalid obstacle, such as the default QRect that fitToScreen and centreOnScreen receive
    // when given nothing, or one wholly off the area leaves the whole area as the only room.
    if (!obstacle.isValid() || !area.intersects(obstacle))
        return {area};
    const int areaEnd = area.x() + area.width(), areaFoot = area.y() + area.height();
    const int end = obstacle.x() + obstacle.width(), foot = obstacle.y() + obstacle.height();
    // Above, below, left and right, in that order. Each spans the whole area along the other axis,
    // so neighbouring rooms overlap at the corners.
    QList<QRect> rooms{
        QRect(area.x(), area.y(), area.width(), obstacle.y() - area.y()),
        QRect(area.x(), foot, area.width(), areaFoot - foot),
        QRect(area.x(), area.y(), obstacle.x() - area.x(), area.height()),
        QRect(end, area.y(), areaEnd - end, area.height()),
    };
    // An obstacle that reaches or passes an edge of the area leaves zero or negative extent on
    // that side, and that room is dropped.
    rooms.removeIf([](const QRect& room) { return room.width() <= 0 || room.height() <= 0; });
    return rooms;
}

QSize fittedClearOf(QSize preferred, QSize minimum, QMargins frame, const QRect& area,
                    const QRect& obstacle) {
    // The fitting works on the client size, so the room is shrunk by the frame first and the
    // result is grown by it again before placing.
    const QSize whole = fittedSize(preferred, minimum, area.size().shrunkBy(frame));
    const QSize wholeFramed = whole.grownBy(frame);
    // When the window centred on the whole area already misses the obstacle, the rooms are not
    // needed.
    if (!QRect(placedOn(wholeFramed, area), wholeFramed).intersects(obstacle))
        return whole;
    std::optional<QSize> best;
    for (const QRect& room : roomsBeside(area, obstacle)) {
        const QSize size = fittedSize(preferred, minimum, room.size().shrunkBy(frame));
        const QSize framed = size.grownBy(frame);
        const bool fits = framed.width() <= room.width() && framed.height() <= room.height();
        // The largest client area wins, its width times height computed in 64 bits so the product
        // cannot overflow. On a tie the earlier room stays.
        if (fits && (!best || qint64(size.width()) * size.height() > qint64(best->width()) * best->height()))
            best = size;
    }
    // No room holds the window even at its minimum, so the whole-area size is used even though it
    // may cover the obstacle.
    return best.value_or(whole);
}

QPoint placedClearOf(QSize frame, const QRect& area, const QRect& obstacle) {
    const QPoint centred = placedOn(frame, area);
    if (!QRect(centred, frame).intersects(obstacle))
        return centred;
    std::optional<QPoint> best;
    for (const QRect& room : roomsBeside(area, obstacle)) {
        if (frame.width() > room.width() || frame.height() > room.height())
            continue;
        const QPoint at = placedOn(frame, room);
        // The nearest room wins, by Manhattan distance from the position centred on the whole
        // area. On a tie the earlier room stays.
        if (!best || (at - centred).manhattanLength() < (*best - centred).manhattanLength())
            best = at;
    }
    return best.value_or(centred);
}

QMargins expectedFrame(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    // Frameless windows, popups and tool tips get no margins at all.
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip)
        return {};
    if (const QWindow* handle = window.windowHandle(); handle && handle->isVisible()) {
        const QMargins reported = handle->frameMargins();
        // A zero report is taken as not yet known and falls back to the guess.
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

void fitToScreen(QWidget& window, QSize preferred, QSize minimum, const QRect& keepClear) {
    const QRect area = availableArea();
    if (area.isEmpty()) {
        // With no screen, the preferred size is used as it stands and the position is left alone.
        window.setFixedSize(preferred);
        return;
    }
    window.setFixedSize(fittedClearOf(preferred, minimum, expectedFrame(window), area, keepClear));
    // Placement reads window.size(), so the size has to be fixed first.
    centreOnScreen(window, keepClear);
}

// A window's position is that of its frame.
void centreOnScreen(QWidget& window, const QRect& keepClear) {
    const QRect area = availableArea();
    if (!area.isEmpty())
        window.move(placedClearOf(window.size().grownBy(expectedFrame(window)), area, keepClear));
}

} // namespace plenthorn
