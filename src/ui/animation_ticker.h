#pragma once
// Repaints a widget every frame while its animation runs. The animation itself is a pure function of
// time on the executor's clock, so this only asks for paints; it never moves a value.
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>

class QWidget;

namespace plenthorn {

class AnimationTicker : public QObject {
    Q_OBJECT
public:
    AnimationTicker(QWidget* target, std::function<bool()> isAnimating);

    // Something changed: repaint now, and on every frame until the animation has settled.
    void kick();
    // What a frame repaints (the whole target by default): animations that move only a small part
    // of a large widget repaint that part.
    void setFrameRect(std::function<QRect()> frameRect) { m_frameRect = std::move(frameRect); }
    // Time between frames (about 60 a second by default): slow, soft motions need fewer.
    void setFrameInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

private:
    void tick();

    QWidget* m_target;
    std::function<bool()> m_isAnimating;
    std::function<QRect()> m_frameRect;
    QTimer m_timer;
};

} // namespace plenthorn
