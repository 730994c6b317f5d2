#pragma once
// Time curves of the views' animations as pure functions of the time since a change, so that a test
// can evaluate any instant without running a clock. Widgets only repaint while something moves.
#include "platform/clock.h"

#include <span>

namespace plenthorn {

// How a value moves to a new target.
struct Motion {
    enum class Kind { instant, spring, easeIn, easeOut, easeInOut };
    Kind kind = Kind::instant;
    double response = 0; // spring: period of the undamped oscillation, seconds
    double damping = 1;  // spring: damping fraction; 1 settles without overshoot
    double duration = 0; // easeIn, easeOut, easeInOut: seconds

    static Motion instant() { return {}; }
    static Motion spring(double response, double damping) { return {Kind::spring, response, damping, 0}; }
    // A spring stated by duration and bounce: the same spring as response = duration, damping = 1 - bounce.
    static Motion springWithBounce(double duration, double bounce) { return spring(duration, 1 - bounce); }
    static Motion easeIn(double duration) { return {Kind::easeIn, 0, 1, duration}; }
    static Motion easeOut(double duration) { return {Kind::easeOut, 0, 1, duration}; }
    static Motion easeInOut(double duration) { return {Kind::easeInOut, 0, 1, duration}; }
};

// Fraction of the way to the target after `elapsed` seconds: 0 at the start, exactly 1 once settled;
// an underdamped spring overshoots on the way.
double progress(const Motion& motion, double elapsed);
// Seconds after which progress() is exactly 1.
double settleTime(const Motion& motion);

double secondsBetween(Instant from, Instant to);

// One animated number: moves from `from` to `to` along `motion`, starting at `start`.
struct Tween {
    double from = 0;
    double to = 0;
    Instant start{};
    Motion motion{};

    static Tween at(double value) { return Tween{value, value}; }
    double valueAt(Instant t) const;
    bool isRunning(Instant t) const;
    // Heads for a new target from wherever the value is at `now`.
    void retarget(double target, Instant now, Motion newMotion);
};

// One keyframe of a track: moves from the previous keyframe's value to `to` over `duration` seconds,
// along a smooth cubic or along `spring`.
struct Keyframe {
    enum class Kind { cubic, spring };
    Kind kind = Kind::cubic;
    double to = 0;
    double duration = 0;
    Motion spring{};
};

// The track's value `elapsed` seconds after it started from `initial`. Each segment lands exactly on
// its keyframe at its end (a spring segment is its step response scaled to do so).
double keyframeValue(double initial, std::span<const Keyframe> track, double elapsed);
double keyframeDuration(std::span<const Keyframe> track);

} // namespace plenthorn
