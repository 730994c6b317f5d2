#pragma once
// Repaints a widget every frame while its animation runs. The animation itself is a pure function of
// time on the executor's clock, so this only asks for paints; it never moves a value.
#include <QObject>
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

private:
    void tick();

    QWidget* m_target;
    std::function<bool()> m_isAnimating;
    QTimer m_timer;
};

} // namespace plenthorn
