#pragma once
// The calendar time of the world (not the continuous clock of the executors): when a setup was
// created or last used, and time stamps in file names. Always UTC, millisecond precision.
#include <QDateTime>

namespace plenthorn {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const = 0;
};

} // namespace plenthorn
