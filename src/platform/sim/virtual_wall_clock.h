#pragma once
// Calendar time in the simulation: a start time plus the virtual time that the executor has
// advanced since, so advancing the executor also moves this clock.
#include "platform/executor.h"
#include "platform/wall_clock.h"

namespace plenthorn::sim {

class VirtualWallClock final : public WallClock {
public:
    explicit VirtualWallClock(const Executor& executor);

    QDateTime now() const override;
    // From now on, now() reads `time` at the executor's present instant.
    void set(const QDateTime& time);

private:
    const Executor& m_executor;
    QDateTime m_start;
    Instant m_startInstant;
};

} // namespace plenthorn::sim
