// The logo's state: the shackle, the swing to a new edge, the click.
#include "views/dock_logo.h"

namespace plenthorn {

namespace {
const Motion openMotion = Motion::spring(0.22, 0.65);
const Motion closeMotion = Motion::easeIn(0.12);
const Motion swingMotion = Motion::spring(0.55, 0.78);
constexpr double openWait = 0.22;
constexpr double swingWait = 0.52;
} // namespace

DockLogo::DockLogo(Executor& executor, DockEdge edge, bool isLocked, QObject* parent)
    : QObject(parent), m_executor(executor), m_edge(edge), m_isLocked(isLocked), m_shownEdge(edge),
      m_isOpen(!isLocked), m_wantsLocked(isLocked), m_openness(Tween::at(isLocked ? 0 : 1)),
      m_angle(Tween::at(edgeAngle(edge))) {
    for (size_t i = 0; i < m_tileX.size(); ++i)
        m_tileX[i] = Tween::at(tileX(static_cast<int>(i), edge));
}

DockLogo::~DockLogo() {
    m_swing.cancel(); // the task wakes, sees the cancellation and touches nothing
}

void DockLogo::setEdge(DockEdge edge) {
    if (edge == m_edge)
        return;
    m_edge = edge;
    swingTo(edge);
}

void DockLogo::setLocked(bool isLocked) {
    if (isLocked == m_isLocked)
        return;
    m_isLocked = isLocked;
    m_wantsLocked = isLocked;
    if (!m_isSwinging)
        setOpen(!isLocked);
}

void DockLogo::setReduceMotion(bool on) {
    m_reduceMotion = on;
}

void DockLogo::setOpen(bool open) {
    if (open == m_isOpen)
        return;
    const Instant now = m_executor.now();
    m_isOpen = open;
    m_openness.retarget(open ? 1 : 0, now, open ? openMotion : closeMotion);
    if (!open) {
        ++m_clicks;
        m_clickStart = now;
    }
    Q_EMIT changed();
}

void DockLogo::swingTo(DockEdge edge) {
    m_swing.cancel();
    if (m_reduceMotion) {
        showEdge(edge, Motion::instant());
        // The cancelled swing can no longer settle the shackle: settle it here, or it stays open.
        if (m_isSwinging) {
            m_isSwinging = false;
            setOpen(!m_wantsLocked);
        }
        return;
    }
    m_isSwinging = true;
    m_swing = spawn(m_executor, runSwing(edge, m_lifetime.weak()));
}

Async<void> DockLogo::runSwing(DockEdge edge, WeakLifetime alive) {
    if (!alive.isAlive()) // the logo went away before the task started
        co_return;
    const bool wasOpen = m_isOpen;
    if (!wasOpen)
        setOpen(true);
    const Duration opening = wasOpen ? Duration::zero() : seconds(openWait);
    if (const bool due = co_await sleepUnlessCancelled(opening, alive); !due)
        co_return;
    showEdge(edge, swingMotion);
    if (const bool due = co_await sleepUnlessCancelled(seconds(swingWait), alive); !due)
        co_return;
    m_isSwinging = false;
    setOpen(!m_wantsLocked);
}

void DockLogo::showEdge(DockEdge edge, Motion motion) {
    const Instant now = m_executor.now();
    m_shownEdge = edge;
    m_angle.retarget(edgeAngle(edge), now, motion);
    for (size_t i = 0; i < m_tileX.size(); ++i)
        m_tileX[i].retarget(tileX(static_cast<int>(i), edge), now, motion);
    Q_EMIT changed();
}

DockLogo::Pose DockLogo::poseAt(Instant t, double size) const {
    Pose pose;
    pose.angle = m_angle.valueAt(t);
    pose.openness = m_openness.valueAt(t);
    for (size_t i = 0; i < m_tileX.size(); ++i)
        pose.tileX[i] = m_tileX[i].valueAt(t);
    if (m_clickStart)
        pose.click = clickAt(secondsBetween(*m_clickStart, t), size);
    pose.anchorEdge = m_shownEdge;
    return pose;
}

bool DockLogo::isAnimating(Instant t) const {
    bool moving = m_openness.isRunning(t) || m_angle.isRunning(t);
    for (const auto& x : m_tileX)
        moving = moving || x.isRunning(t);
    return moving || (m_clickStart && secondsBetween(*m_clickStart, t) < clickDuration());
}

} // namespace plenthorn
