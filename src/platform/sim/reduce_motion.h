#pragma once
// The simulated system's reduce-motion setting, off at first; a change is posted to the
// application and shown to the desktop's watchers.
#include "platform/notification_center.h"
#include "platform/reduce_motion.h"
#include "platform/sim/desktop_changes.h"

namespace plenthorn::sim {

class ReduceMotion final : public ReduceMotionSetting {
public:
    ReduceMotion(NotificationCenter& notifications, DesktopChanges& changes)
        : m_notifications(notifications), m_changes(changes) {}

    bool shouldReduceMotion() const override { return m_on; }
    void setOn(bool on);

private:
    NotificationCenter& m_notifications;
    DesktopChanges& m_changes;
    bool m_on = false;
};

} // namespace plenthorn::sim
