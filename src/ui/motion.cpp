/*
 * Animation curves as closed-form functions of elapsed seconds: ease curves through cubic Bézier
 * easing, and springs through the step response of a damped oscillator. settleTime says when each
 * motion is done, and progress returns exactly 1 from then on. Tween adds endpoints and a start
 * instant to a Motion, and retarget restarts from the current value so a new target never jumps.
 * Keyframe tracks chain segments, each beginning where the last one ended.
 */
#include "ui/motion.h"

#include <QEasingCurve>
#include <QPointF>

#include <cmath>
#include <numbers>

namespace plenthorn {

namespace {

constexpr double settledWithin = 1e-3; // springs snap to the target once this close

// Angular frequency of the undamped spring: a response of 0.5 s gives 2π/0.5 ≈ 12.57 rad/s.
double omega(const Motion& m) {
    return 2 * std::numbers::pi / m.response;
}

double springProgress(const Motion& m, double t) {
    const double w = omega(m);
    // Damping at or above 1 uses the critically damped curve, which rises to 1 without overshoot;
    // stronger damping is not slowed any further.
    if (m.damping >= 1)
        return 1 - std::exp(-w * t) * (1 + w * t);
    const double decay = m.damping * w;
    // Underdamped case: it oscillates at the damped frequency wd inside an envelope that decays at
    // damping·w. Damping below 1 keeps the root real.
    const double wd = w * std::sqrt(1 - m.damping * m.damping);
    return 1 - std::exp(-decay * t) * (std::cos(wd * t) + decay / wd * std::sin(wd * t));
}

QEasingCurve bezier(QPointF c1, QPointF c2) {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return c;
}

// The platform's standard ease-in, ease-out and ease-in-out curves.
double easeIn(double x) {
    static const QEasingCurve curve = bezier(QPointF(0.42, 0), QPointF(1, 1));
    return curve.valueForProgress(x);
}

double easeOut(double x) {
    static const QEasingCurve curve = bezier(QPointF(0, 0), QPointF(0.58, 1));
    return curve.valueForProgress(x);
}

double easeInOut(double x) {
    static const QEasingCurve curve = bezier(QPointF(0.42, 0), QPointF(0.58, 1));
    return curve.valueForProgress(x);
}

double smoothStep(double x) {
    return x * x * (3 - 2 * x);
}

} // namespace

double settleTime(const Motion& m) {
    switch (m.kind) {
    case Motion::Kind::instant:
        return 0;
    case Motion::Kind::easeIn:
    case Motion::Kind::easeOut:
    case Motion::Kind::easeInOut:
        return m.duration;
    case Motion::Kind::spring:
        break;
    }
    if (m.damping >= 1)
        return 9.2334 / omega(m); // e^-u (1 + u) = 1e-3
    // The underdamped envelope peaks at 1/√(1−ζ²) and counts as settled once it falls to
    // settledWithin. For example, ζ 0.5 and response 1 give w ≈ 6.283 and amplitude ≈ 1.155, so
    // ln(1155) ≈ 7.05 divided by 3.14 gives about 2.24 s.
    const double amplitude = 1 / std::sqrt(1 - m.damping * m.damping);
    return std::log(amplitude / settledWithin) / (m.damping * omega(m));
}

double progress(const Motion& m, double elapsed) {
    // Before the start, only instant is already at its target.
    if (elapsed <= 0)
        return m.kind == Motion::Kind::instant ? 1 : 0;
    // From settle time on the result is exactly 1, which hides the spring's remaining error of
    // under 1e-3; instant, with settle time 0, lands here for any positive elapsed.
    if (elapsed >= settleTime(m))
        return 1;
    if (m.kind == Motion::Kind::easeIn)
        return easeIn(elapsed / m.duration);
    if (m.kind == Motion::Kind::easeOut)
        return easeOut(elapsed / m.duration);
    if (m.kind == Motion::Kind::easeInOut)
        return easeInOut(elapsed / m.duration);
    return springProgress(m, elapsed);
}

double secondsBetween(Instant from, Instant to) {
    return std::chrono::duration<double>(to - from).count();
}

double Tween::valueAt(Instant t) const {
    return from + (to - from) * progress(motion, secondsBetween(start, t));
}

bool Tween::isRunning(Instant t) const {
    // A tween whose ends are equal never counts as running, so nothing repaints for it.
    return from != to && secondsBetween(start, t) < settleTime(motion);
}

void Tween::retarget(double target, Instant now, Motion newMotion) {
    // Sampling before overwriting start and motion keeps the value continuous when the target
    // changes mid-flight.
    from = valueAt(now);
    to = target;
    start = now;
    motion = newMotion;
}

double keyframeDuration(std::span<const Keyframe> track) {
    double total = 0;
    for (const auto& k : track)
        total += k.duration;
    return total;
}

double keyframeValue(double initial, std::span<const Keyframe> track, double elapsed) {
    double value = initial;
    for (const auto& k : track) {
        if (elapsed < k.duration) {
            // Clamping lets a negative elapsed, before the track begins, sit at the segment's
            // start.
            const double x = std::max(elapsed, 0.0) / k.duration;
            const double p = k.kind == Keyframe::Kind::cubic
                                 ? smoothStep(x)
                                 : springProgress(k.spring, elapsed > 0 ? elapsed : 0) /
                                       springProgress(k.spring, k.duration);
            return value + (k.to - value) * p;
        }
        // Consume this segment's time and carry its end value as the next segment's start; a
        // segment of zero duration is skipped this way.
        elapsed -= k.duration;
        value = k.to;
    }
    // Past the end of the track, the value is the last keyframe's; an empty track gives initial.
    return value;
}

} // namespace plenthorn
