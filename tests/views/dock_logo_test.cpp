// The logo's shackle, swing and click on virtual time.
#include "support/virtual_executor.h"
#include "views/dock_logo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace plenthorn;

namespace {

class DockLogoTest : public ::testing::Test {
protected:
    void after(double s) { executor.advance(seconds(s)); }
    // Samples the animation at a moment ahead of the virtual clock without advancing it, so no
    // timer fires while a curve is read.
    DockLogo::Pose pose(const DockLogo& logo, double later = 0) {
        return logo.poseAt(executor.now() + seconds(later), 40);
    }
    // A resting pose also has a neutral click: scale 1 and no drop.
    static void expectResting(const DockLogo::Pose& pose, DockEdge edge, bool locked) {
        const auto rest = DockLogo::restingPose(edge, locked);
        EXPECT_DOUBLE_EQ(pose.angle, rest.angle);
        EXPECT_DOUBLE_EQ(pose.openness, rest.openness);
        EXPECT_EQ(pose.tileX, rest.tileX);
        EXPECT_DOUBLE_EQ(pose.click.scale, 1);
        EXPECT_DOUBLE_EQ(pose.click.drop, 0);
    }

    VirtualExecutor executor;
};

} // namespace

// A new logo starts in the resting pose for its edge and lock state, with the shackle open exactly
// when unlocked.
TEST_F(DockLogoTest, FirstValuesShowWithoutAnimation) {
    for (DockEdge edge : allDockEdges)
        for (bool locked : {true, false}) {
            DockLogo logo(executor, edge, locked);
            EXPECT_EQ(logo.isOpen(), !locked);
            EXPECT_EQ(logo.shownEdge(), edge);
            EXPECT_FALSE(logo.isAnimating(executor.now()));
            expectResting(pose(logo), edge, locked);
        }
}

TEST_F(DockLogoTest, LockingShutsTheShackleWithOneClickAndUnlockingSpringsItOpen) {
    DockLogo logo(executor, DockEdge::bottom, false);
    logo.setLocked(true);
    EXPECT_FALSE(logo.isOpen());
    EXPECT_EQ(logo.clicks(), 1);
    // Closing takes 0.12 s and eases in, so halfway through it is still more than half open.
    EXPECT_GT(pose(logo, 0.06).openness, 0.5); // ease-in: slow at first
    EXPECT_DOUBLE_EQ(pose(logo, 0.12).openness, 0);
    // The click counted at once plays in step with the close: 0.2 s in is the bottom of its dip,
    // 0.035 × 40 = 1.4.
    EXPECT_NEAR(pose(logo, 0.2).click.drop, 0.035 * 40, 1e-9);
    after(1);
    EXPECT_FALSE(logo.isAnimating(executor.now()));
    expectResting(pose(logo), DockEdge::bottom, true);

    logo.setLocked(false);
    EXPECT_TRUE(logo.isOpen());
    // Unlocking adds no click; the count stays at the one from locking.
    EXPECT_EQ(logo.clicks(), 1);
    double highest = 0;
    for (double t = 0; t < 0.4; t += 0.01)
        highest = std::max(highest, pose(logo, t).openness);
    EXPECT_GT(highest, 1.01); // the opening spring overshoots a little
    after(1);
    expectResting(pose(logo), DockEdge::bottom, false);
}

TEST_F(DockLogoTest, EdgeChangeWhileLockedOpensTurnsAndShutsWithAClick) {
    DockLogo logo(executor, DockEdge::bottom, true);
    logo.setEdge(DockEdge::right);
    // A locked logo does not turn shut: it opens first, and the shown edge changes only after
    // that.
    EXPECT_TRUE(logo.isSwinging());
    executor.runUntilIdle();
    EXPECT_TRUE(logo.isOpen());
    EXPECT_EQ(logo.shownEdge(), DockEdge::bottom);
    after(0.22);
    EXPECT_EQ(logo.shownEdge(), DockEdge::right);
    const double midTurn = pose(logo, 0.15).angle;
    // Turning from bottom to right the angle passes through negative values, between -10 and -80
    // mid-turn.
    EXPECT_LT(midTurn, -10);
    EXPECT_GT(midTurn, -80);
    after(0.51);
    EXPECT_TRUE(logo.isOpen());
    // After 0.22 + 0.51 s the swing is still on and the shackle open; 0.01 s later it has ended,
    // shut and clicked once.
    EXPECT_EQ(logo.clicks(), 0);
    after(0.01);
    EXPECT_FALSE(logo.isSwinging());
    EXPECT_FALSE(logo.isOpen());
    EXPECT_EQ(logo.clicks(), 1);
    after(1);
    expectResting(pose(logo), DockEdge::right, true); // tile 0 at the top of the right-hand bar
}

TEST_F(DockLogoTest, QuickSecondEdgeChangeReplacesTheSwingAndShutsOnce) {
    DockLogo logo(executor, DockEdge::bottom, true);
    std::vector<DockEdge> shown;
    // Every change signal records the edge then shown, so any moment the logo showed the left edge
    // would be caught here.
    QObject::connect(&logo, &DockLogo::changed, [&] { shown.push_back(logo.shownEdge()); });
    logo.setEdge(DockEdge::left);
    after(0.1);
    logo.setEdge(DockEdge::right);
    after(2);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), DockEdge::left), 0);
    EXPECT_EQ(logo.shownEdge(), DockEdge::right);
    EXPECT_FALSE(logo.isSwinging());
    // The replaced swing shuts nothing; only the final one closes the shackle, with one click.
    EXPECT_EQ(logo.clicks(), 1);
    expectResting(pose(logo), DockEdge::right, true);
}

TEST_F(DockLogoTest, LockChangesDuringASwingWaitForItsEndAndTakeTheLastValue) {
    struct Case {
        bool initiallyLocked;
        std::vector<bool> duringSwing;
        bool open;
        int clicks;
    };
    // Lock changes arrive 0.3 s into the swing. Unlocking leaves the shackle open with no click;
    // locking, or unlocking then locking again, shuts it once.
    const Case cases[] = {
        {false, {true}, false, 1},
        {true, {false}, true, 0},
        {true, {false, true}, false, 1},
    };
    for (const auto& c : cases) {
        DockLogo logo(executor, DockEdge::bottom, c.initiallyLocked);
        logo.setEdge(DockEdge::left);
        after(0.3);
        for (bool locked : c.duringSwing)
            logo.setLocked(locked);
        // While the swing runs the shackle stays open and nothing clicks, whatever was asked.
        EXPECT_TRUE(logo.isOpen());
        EXPECT_EQ(logo.clicks(), 0);
        after(1);
        EXPECT_EQ(logo.isOpen(), c.open);
        EXPECT_EQ(logo.clicks(), c.clicks);
    }
}

TEST_F(DockLogoTest, ReduceMotionMovesTheBarAtOnceAndLeavesTheShackle) {
    DockLogo logo(executor, DockEdge::bottom, true);
    // With reduced motion the edge change lands at once and the locked shackle never opens, so no
    // click is queued for later.
    logo.setReduceMotion(true);
    logo.setEdge(DockEdge::left);
    EXPECT_EQ(logo.shownEdge(), DockEdge::left);
    EXPECT_FALSE(logo.isSwinging());
    EXPECT_FALSE(logo.isAnimating(executor.now()));
    expectResting(pose(logo), DockEdge::left, true);
    executor.runUntilIdle();
    EXPECT_EQ(logo.clicks(), 0);
}

TEST_F(DockLogoTest, ReduceMotionEdgeChangeDuringASwingStillSettlesTheShackle) {
    DockLogo logo(executor, DockEdge::bottom, true);
    logo.setEdge(DockEdge::left);
    after(0.1);
    // Reduce motion is turned on 0.1 s into a swing that has opened the shackle; the next edge
    // change must still end the swing and shut it.
    logo.setReduceMotion(true);
    logo.setEdge(DockEdge::right);
    after(1);
    EXPECT_FALSE(logo.isSwinging());
    EXPECT_FALSE(logo.isOpen());
    logo.setLocked(false); // applies at once again
    EXPECT_TRUE(logo.isOpen());
}

// The swing's task outlives the logo; it must end without touching it (ASan sees a touch) and
// leave nothing behind.
TEST_F(DockLogoTest, LogoDestroyedDuringASwingIsLeftAlone) {
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "swing under way" : "swing not yet started");
        auto logo = std::make_unique<DockLogo>(executor, DockEdge::bottom, true);
        logo->setEdge(DockEdge::left);
        if (started) {
            after(0.1);
            EXPECT_TRUE(logo->isOpen()); // the shackle opened first
            // Once the swing is under way its single timer is pending.
            EXPECT_EQ(executor.pendingTimers(), 1);
        }
        logo.reset();
        // 2 s covers the whole swing; with the logo gone no timer may remain and running the queue
        // returns 0.
        after(2);
        EXPECT_EQ(executor.pendingTimers(), 0);
        EXPECT_EQ(executor.runUntilIdle(), 0);
    }
}
