#pragma once
// The host's calendar time from QDateTime, in UTC.
#include "platform/wall_clock.h"

namespace plenthorn::host {

class QtWallClock final : public WallClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

} // namespace plenthorn::host
