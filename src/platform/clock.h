#pragma once
// Time on the continuous (monotonic) clock, as the executors report it.
#include <chrono>

namespace plenthorn {

struct ContinuousClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ContinuousClock>;
    static constexpr bool is_steady = true;
};

using Duration = ContinuousClock::duration;
using Instant = ContinuousClock::time_point;

// A delay given in seconds as the model states them (0.6 s, 1.5 s…), rounded to nanoseconds.
constexpr Duration seconds(double s) {
    return Duration(static_cast<Duration::rep>(s * 1e9 + (s >= 0 ? 0.5 : -0.5)));
}

} // namespace plenthorn
