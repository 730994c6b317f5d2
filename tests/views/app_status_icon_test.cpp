// The status icon's colour, opacity and badge per status, and how they move between statuses.
#include "support/virtual_executor.h"
#include "views/app_status_icon.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

// One expected row per status: whether the icon is active, meaning full colour, and which badge it
// carries, if any.
struct StatusCase {
    TholmStatus status;
    bool active;
    std::optional<BadgeStyle> badge;
};

// The two badge styles the table expects; the three warning rows share the orange exclamation
// mark.
constexpr BadgeStyle hand{BadgeSymbol::raisedHand, BadgeTint::accent};
constexpr BadgeStyle warning{BadgeSymbol::exclamationMark, BadgeTint::orange};

// Covers eight statuses. Only moving and tholmed are active, and paused and singleDisplay are the
// inactive ones without a badge.
const StatusCase statusCases[] = {
    {TholmStatus::needsPermission, false, hand},
    {TholmStatus::paused, false, {}},
    {TholmStatus::spansDisplays, false, warning},
    {TholmStatus::singleDisplay, false, {}},
    {TholmStatus::unreachable, false, warning},
    {TholmStatus::moving, true, {}},
    {TholmStatus::tholmed, true, {}},
    {TholmStatus::failed, false, warning},
};

// Turns seconds into an instant counted from the default Instant, the origin every frame in these
// tests is sampled against.
Instant at(double s) {
    return Instant{} + seconds(s);
}

} // namespace

TEST(AppStatusIconState, ColourOpacityAndBadgePerStatus) {
    for (const auto& c : statusCases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(AppStatusIconState::isActive(c.status), c.active);
        EXPECT_EQ(AppStatusIconState::badge(c.status), c.badge);
        // With no status change, the frame at 0 is the resting look. An active status shows full
        // saturation and opacity, an inactive one saturation 0 at 0.72 opacity, and any badge is
        // at full size with one centred symbol.
        const auto frame = AppStatusIconState(c.status).frameAt(at(0));
        EXPECT_DOUBLE_EQ(frame.saturation, c.active ? 1 : 0);
        EXPECT_DOUBLE_EQ(frame.opacity, c.active ? 1 : 0.72);
        ASSERT_EQ(frame.badge.has_value(), c.badge.has_value());
        if (!c.badge)
            continue;
        EXPECT_DOUBLE_EQ(frame.badge->scale, 1);
        EXPECT_DOUBLE_EQ(frame.badge->opacity, 1);
        EXPECT_EQ(frame.badge->tint, c.badge->tint);
        ASSERT_EQ(frame.badge->symbols.size(), 1u);
        EXPECT_EQ(frame.badge->symbols[0].symbol, c.badge->symbol);
        EXPECT_DOUBLE_EQ(frame.badge->symbols[0].offset, 0);
    }
}

// Both needsPermission and spansDisplays carry a badge, so across the change the badge keeps full
// opacity and scale and only its symbol and tint move.
TEST(AppStatusIconState, BadgeThatStaysSwapsItsSymbolAndTint) {
    AppStatusIconState state(TholmStatus::needsPermission);
    state.setStatus(TholmStatus::spansDisplays, at(0));
    bool sawBoth = false;
    // Samples every 0.01 s over the first second; at least one frame must show the old and new
    // symbols together.
    for (double t = 0; t < 1; t += 0.01) {
        const auto frame = state.frameAt(at(t));
        ASSERT_TRUE(frame.badge.has_value());
        EXPECT_DOUBLE_EQ(frame.badge->opacity, 1);
        EXPECT_DOUBLE_EQ(frame.badge->scale, 1);
        if (frame.badge->symbols.size() == 2) {
            sawBoth = true;
            EXPECT_EQ(frame.badge->symbols[0].symbol, BadgeSymbol::raisedHand);
            EXPECT_GE(frame.badge->symbols[0].offset, 0); // the old one leaves downward
        }
    }
    EXPECT_TRUE(sawBoth);
    // By 1 s the change is over: the new tint is fully mixed in and only the exclamation mark
    // remains.
    const auto end = state.frameAt(at(1));
    EXPECT_FALSE(state.isAnimating(at(1)));
    EXPECT_EQ(end.badge->tint, BadgeTint::orange);
    EXPECT_DOUBLE_EQ(end.badge->tintMix, 1);
    ASSERT_EQ(end.badge->symbols.size(), 1u);
    EXPECT_EQ(end.badge->symbols[0].symbol, BadgeSymbol::exclamationMark);
}

// Goes from failed, which is inactive with the warning badge, to moving, which is active with no
// badge.
TEST(AppStatusIconState, BecomingActiveRemovesTheBadgeAndRegainsColourWithoutOvershoot) {
    AppStatusIconState state(TholmStatus::failed);
    state.setStatus(TholmStatus::moving, at(0));
    double saturation = 0;
    double badgeOpacity = 1;
    // Each sample is compared with the one before. Saturation only rises and stays at most 1, and
    // badge opacity only falls, counting as 0 once the badge is gone.
    for (double t = 0.01; t < 1; t += 0.01) {
        const auto frame = state.frameAt(at(t));
        EXPECT_GE(frame.saturation, saturation);
        EXPECT_LE(frame.saturation, 1);
        saturation = frame.saturation;
        const double opacity = frame.badge ? frame.badge->opacity : 0;
        EXPECT_LE(opacity, badgeOpacity);
        badgeOpacity = opacity;
    }
    const auto end = state.frameAt(at(1));
    EXPECT_FALSE(end.badge.has_value());
    EXPECT_DOUBLE_EQ(end.saturation, 1);
    EXPECT_DOUBLE_EQ(end.opacity, 1);
}

// Going from paused to needsPermission keeps the icon inactive, so saturation stays 0 while the
// hand badge appears.
TEST(AppStatusIconState, BadgeArrivingWhileActivityStaysBouncesIn) {
    AppStatusIconState state(TholmStatus::paused);
    state.setStatus(TholmStatus::needsPermission, at(0));
    double largest = 0;
    for (double t = 0; t < 1; t += 0.01) {
        const auto frame = state.frameAt(at(t));
        EXPECT_DOUBLE_EQ(frame.saturation, 0);
        ASSERT_TRUE(frame.badge.has_value());
        largest = std::max(largest, frame.badge->scale);
    }
    // The badge starts at 0.3 of its size and must exceed 1.01 at some sample, which is the
    // bounce.
    EXPECT_DOUBLE_EQ(state.frameAt(at(0)).badge->scale, 0.3);
    EXPECT_GT(largest, 1.01);
}

// The edge change is checked only after the virtual executor has been advanced by 2 s, since
// nothing runs until the test moves time.
TEST(AppStatusIcon, PassesItsInputsToTheLogoAndIsHiddenFromAccessibility) {
    VirtualExecutor executor;
    AppStatusIcon icon(executor, TholmStatus::tholmed, DockEdge::bottom);
    // tholmed shows the logo locked, and failed unlocks it.
    EXPECT_TRUE(icon.logo().isLocked());
    icon.setStatus(TholmStatus::failed);
    EXPECT_FALSE(icon.logo().isLocked());
    icon.setEdge(DockEdge::left);
    executor.advance(seconds(2));
    EXPECT_EQ(icon.logo().shownEdge(), DockEdge::left);
    // The width is the 40-wide icon plus the overhang AppStatusIcon reports for 40, rounded up.
    EXPECT_EQ(icon.width(), static_cast<int>(std::ceil(40 + AppStatusIcon::overhang(40))));

    // The icon must still have an accessibility interface, but that interface is marked invisible.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&icon);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().invisible);
}
