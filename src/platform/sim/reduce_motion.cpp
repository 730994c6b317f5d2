/*
 * Posts the accessibility notification and notifies desktop watchers only when the setting
 * actually flips.
 */
#include "platform/sim/reduce_motion.h"

namespace plenthorn::sim {

void ReduceMotion::setOn(bool on) {
    if (on == m_on)
        return;
    m_on = on;
    m_notifications.post(notifications::accessibilityDisplayOptionsDidChange);
    m_changes.notify();
}

} // namespace plenthorn::sim
