#pragma once
// What the status icon shows for a status and how it moves between statuses: the logo in colour while
// the Dock is held or moving, grey and 72 % opaque otherwise, and a badge for the statuses that need
// the user's attention. Pure state over a clock given by the caller; AppStatusIcon paints it.
#include "app/tholm_status.h"
#include "ui/badge_symbol.h"
#include "ui/motion.h"

#include <optional>
#include <vector>

namespace plenthorn {

enum class BadgeTint { accent, orange };

struct BadgeStyle {
    BadgeSymbol symbol;
    BadgeTint tint;
    friend bool operator==(const BadgeStyle&, const BadgeStyle&) = default;
};

// The icon at one instant.
struct StatusIconFrame {
    struct SymbolLayer {
        BadgeSymbol symbol;
        double offset;  // downward, in badge diameters
        double opacity; // 0…1
    };
    struct Badge {
        double scale = 1;   // about the badge's centre
        double opacity = 1; // 0…1
        BadgeTint fromTint = BadgeTint::accent;
        BadgeTint tint = BadgeTint::accent;
        double tintMix = 1; // 0 fromTint … 1 tint
        std::vector<SymbolLayer> symbols;
    };
    double saturation = 1;
    double opacity = 1;
    std::optional<Badge> badge;
};

class AppStatusIconState {
public:
    // Moving or tholmed: the logo in full colour.
    static bool isActive(TholmStatus status);
    static std::optional<BadgeStyle> badge(TholmStatus status);

    explicit AppStatusIconState(TholmStatus status);

    TholmStatus status() const { return m_status; }
    // Starts the animations of a change; false when the status is the same.
    bool setStatus(TholmStatus status, Instant now);
    StatusIconFrame frameAt(Instant t) const;
    bool isAnimating(Instant t) const;

private:
    TholmStatus m_status;
    Tween m_activity; // 1 in colour, 0 grey
    Tween m_presence; // of the badge: 1 shown, 0 gone
    BadgeStyle m_shown;
    BadgeStyle m_previous; // the badge that the shown one replaces
    Tween m_swap;          // 0 → 1 while the previous symbol and tint give way
};

} // namespace plenthorn
