/*
 * Holds the tweens behind the status icon: activity (colour or grey), badge presence, and a swap
 * from the previous badge style to the current one. setStatus retargets them at an instant, using
 * a spring chosen by what changed. frameAt samples them into a StatusIconFrame, and isAnimating
 * reports whether any of the three tweens is still running.
 */
#include "views/app_status_icon_state.h"

#include <algorithm>

namespace plenthorn {

namespace {

const Motion activityMotion = Motion::spring(0.3, 1.0); // when `active` changes: no overshoot
const Motion statusMotion = Motion::spring(0.35, 0.65); // other changes: a slight bounce
constexpr double greyOpacity = 0.72;
constexpr double symbolTravel = 0.35; // of the badge's diameter, as one symbol replaces another

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

bool AppStatusIconState::isActive(TholmStatus status) {
    // Only these two statuses show the logo in full colour.
    return status == TholmStatus::moving || status == TholmStatus::tholmed;
}

std::optional<BadgeStyle> AppStatusIconState::badge(TholmStatus status) {
    switch (status) {
    case TholmStatus::needsPermission:
        return BadgeStyle{BadgeSymbol::raisedHand, BadgeTint::accent};
    case TholmStatus::spansDisplays:
    case TholmStatus::unreachable:
    case TholmStatus::failed:
        return BadgeStyle{BadgeSymbol::exclamationMark, BadgeTint::orange};
    case TholmStatus::paused:
    case TholmStatus::singleDisplay:
    case TholmStatus::moving:
    case TholmStatus::tholmed:
        break;
    }
    return std::nullopt;
}

// Every tween starts settled. Without a badge, m_shown holds a placeholder style, so the style
// fields are always valid.
AppStatusIconState::AppStatusIconState(TholmStatus status)
    : m_status(status), m_activity(Tween::at(isActive(status) ? 1 : 0)),
      m_presence(Tween::at(badge(status) ? 1 : 0)),
      m_shown(badge(status).value_or(BadgeStyle{BadgeSymbol::exclamationMark, BadgeTint::orange})),
      m_previous(m_shown), m_swap(Tween::at(1)) {}

bool AppStatusIconState::setStatus(TholmStatus status, Instant now) {
    if (status == m_status)
        return false;
    // Crossing between active and inactive uses the spring without overshoot; any other change
    // uses the bouncy one.
    const Motion motion = isActive(status) != isActive(m_status) ? activityMotion : statusMotion;
    const bool hadBadge = badge(m_status).has_value();
    const auto next = badge(status);
    m_status = status;
    m_activity.retarget(isActive(status) ? 1 : 0, now, motion);
    m_presence.retarget(next ? 1 : 0, now, motion);
    if (!next)
        return true; // the badge fades out as it was
    // A badge appearing from none takes its style at once with the swap finished, so nothing
    // cross-fades from the placeholder. An unchanged style starts no swap; a different one starts
    // a new swap from 0.
    if (!hadBadge) {
        m_shown = m_previous = *next;
        m_swap = Tween::at(1);
    } else if (*next != m_shown) {
        m_previous = m_shown;
        m_shown = *next;
        m_swap = Tween{0, 1, now, motion};
    }
    return true;
}

StatusIconFrame AppStatusIconState::frameAt(Instant t) const {
    StatusIconFrame frame;
    const double activity = m_activity.valueAt(t);
    frame.saturation = clamp01(activity);
    // Activity 0 gives 0.72 and 1 gives 1; 0.5 gives 0.86. Saturation and opacity are clamped
    // against spring overshoot.
    frame.opacity = clamp01(greyOpacity + (1 - greyOpacity) * activity);
    // Once presence has settled at 0, no badge is produced at all.
    if (m_presence.to == 0 && !m_presence.isRunning(t))
        return frame;
    const double presence = m_presence.valueAt(t);
    const double swap = m_swap.valueAt(t);
    StatusIconFrame::Badge b;
    // Only opacity is clamped, so any overshoot in presence shows in the scale alone.
    b.scale = 0.3 + 0.7 * presence;
    b.opacity = clamp01(presence);
    b.fromTint = m_previous.tint;
    b.tint = m_shown.tint;
    b.tintMix = clamp01(swap);
    // At swap 0.4 the old symbol sits 0.14 d lower at opacity 0.6, and the new one sits 0.21 d
    // lower at 0.4 and rises to its place as the swap reaches 1.
    if (m_previous.symbol != m_shown.symbol && swap < 1) // the old one sinks away, the new one rises in
        b.symbols.push_back({m_previous.symbol, symbolTravel * swap, clamp01(1 - swap)});
    b.symbols.push_back({m_shown.symbol, symbolTravel * (1 - swap), clamp01(swap)});
    frame.badge = b;
    return frame;
}

bool AppStatusIconState::isAnimating(Instant t) const {
    return m_activity.isRunning(t) || m_presence.isRunning(t) || m_swap.isRunning(t);
}

} // namespace plenthorn
