/*
 * Derives calendar time from a start moment plus the executor's elapsed virtual time.
 */
#include "platform/sim/virtual_wall_clock.h"

namespace plenthorn::sim {

VirtualWallClock::VirtualWallClock(const Executor& executor)
    : m_executor(executor), m_start(QDate(2025, 3, 14), QTime(9, 26, 53, 250), Qt::UTC),
      m_startInstant(executor.now()) {}

QDateTime VirtualWallClock::now() const {
    // Truncated to whole milliseconds, so 1.5 s of virtual time after the start adds 1500.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_executor.now() - m_startInstant);
    return m_start.addMSecs(elapsed.count());
}

void VirtualWallClock::set(const QDateTime& time) {
    m_start = time.toUTC();
    m_startInstant = m_executor.now();
}

} // namespace plenthorn::sim
