/*
 * Repaints one widget for as long as the predicate reports an animation. kick paints at once and
 * starts a 16 ms precise timer if needed; each tick repaints and stops the timer once the
 * predicate turns false.
 */
#include "ui/animation_ticker.h"

#include <QWidget>

namespace plenthorn {

namespace {
constexpr int frameMilliseconds = 16;
}

AnimationTicker::AnimationTicker(QWidget* target, std::function<bool()> isAnimating)
    : QObject(target), m_target(target), m_isAnimating(std::move(isAnimating)) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(frameMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &AnimationTicker::tick);
}

void AnimationTicker::kick() {
    m_target->update();
    if (m_isAnimating() && !m_timer.isActive())
        m_timer.start();
}

void AnimationTicker::tick() {
    // Also paints the settled frame once the animation ends.
    m_target->update();
    if (!m_isAnimating())
        m_timer.stop();
}

} // namespace plenthorn
