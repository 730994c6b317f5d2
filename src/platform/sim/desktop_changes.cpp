#include "platform/sim/desktop_changes.h"

namespace plenthorn::sim {

namespace {
const QString changed = QStringLiteral("SimulatedDesktopChanged");
} // namespace

// Observers of one name are called in the order they came, so the burst ends before any watcher
// reads the desktop: a change made while they run is told again.
DesktopChanges::DesktopChanges(Executor& main)
    : m_center(main),
      m_burstEnds(m_center.observe(changed, [pending = m_pending] { pending->store(false); })) {}

DesktopChanges::Subscription DesktopChanges::observe(Observer observer) {
    return m_center.observe(changed, std::move(observer));
}

void DesktopChanges::notify() {
    // One delivery is enough for every change made before it runs.
    if (!m_pending->exchange(true))
        m_center.post(changed);
}

} // namespace plenthorn::sim
