// The status the user sees and the edge queries.
#include "app/model_fixture.h"

using namespace plenthorn;
using namespace plenthorn::testing;

// The default world has two displays. Each check changes one input, calls `refreshStatus` to
// re-read it, then restores it, so the next rule is tested alone.
TEST_F(ModelTest, StatusFollowsTheFirstRuleThatHolds) {
    AppModel& m = w.started();
    w.settle();
    EXPECT_EQ(m.status(), TholmStatus::tholmed);

    // Without separate Spaces per display, the status becomes `spansDisplays` even while tholmed.
    w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
    m.refreshStatus();
    EXPECT_EQ(m.status(), TholmStatus::spansDisplays);
    w.desktop.dock().setDisplaysHaveSeparateSpaces(true);
    m.refreshStatus();

    m.setTholmEnabled(false);
    EXPECT_EQ(m.status(), TholmStatus::paused);
    // Losing trust while paused yields `needsPermission`, so the permission rule is checked ahead
    // of the paused switch.
    w.desktop.accessibility().setTrusted(false);
    m.refreshStatus();
    EXPECT_EQ(m.status(), TholmStatus::needsPermission);
    w.desktop.accessibility().setTrusted(true);
    m.setTholmEnabled(true);
    m.refreshStatus();

    // Detaching display 2 leaves one display, which outranks everything left on.
    w.desktop.displayWorld().detach(2);
    w.settle();
    EXPECT_EQ(m.status(), TholmStatus::singleDisplay);
}

// Status-input changes made during one run of work are coalesced and told once, after the executor
// runs.
TEST_F(ModelTest, ABurstOfStatusInputsIsToldOnceAfterTheWorkThatMadeIt) {
    AppModel& m = w.started();
    int told = 0;
    QObject::connect(&m, &AppModel::statusInputsChanged, [&] { ++told; });
    m.setTholmEnabled(false);
    m.setLastMoveFailed(true);
    EXPECT_EQ(told, 0) << "not while the work runs";
    w.executor.runUntilIdle();
    EXPECT_EQ(told, 1);

    // Neither line counts: the first repeats the current value, and remembering the Dock style is
    // not a status input.
    m.setLastMoveFailed(true);      // no change
    m.setRemembersDockStyle(false); // not an input
    w.executor.runUntilIdle();
    EXPECT_EQ(told, 1);

    // A change made by a receiver is told again.
    QObject::connect(&m, &AppModel::statusInputsChanged, [&] { m.setLastMoveFailed(false); });
    // The count goes from 1 to 3. Enabling tells once. The second receiver then flips
    // lastMoveFailed from true to false, which is told once more. Its next attempt is no change,
    // so the chain stops.
    m.setTholmEnabled(true);
    w.executor.runUntilIdle();
    EXPECT_EQ(told, 3);

    // Gone before the burst is told: nothing runs.
    m.stop();
    m.setTholmEnabled(false);
    // Destroying the stopped model while a burst is pending must leave the receivers uncalled.
    w.model.reset();
    w.executor.runUntilIdle();
    EXPECT_EQ(told, 3);
}

TEST_F(ModelTest, AnEdgeTouchingANeighbourIsUnavailable) {
    // With no target display yet, every offered edge counts as available.
    EXPECT_EQ(w.make().availableEdges(),
              (std::set<DockEdge>{DockEdge::left, DockEdge::bottom, DockEdge::right}))
        << "no target yet";
    w.model.reset();
    AppModel& m = w.started();
    w.settle();
    const DisplayInfo left = m.displays()[0];
    // `displays()[0]` is the left display. Its right edge meets the second display, so the Dock
    // cannot go there.
    EXPECT_FALSE(AppModelPeer(m).canPlaceDock(left, DockEdge::right));
    EXPECT_TRUE(AppModelPeer(m).canPlaceDock(left, DockEdge::bottom));
    // Once tholmed to the second display, that display's left edge touches the first, leaving
    // bottom and right.
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    EXPECT_EQ(m.availableEdges(), (std::set<DockEdge>{DockEdge::bottom, DockEdge::right}));
    const auto edges = m.edgeByDisplay();
    EXPECT_EQ(edges.value(m.displays()[0].uuid), DockEdge::bottom);

    w.desktop.dock().setOrientationAndPinning(3, 2); // the left edge
    m.refreshStatus();
    // When the Dock already sits on an edge that fits, that edge is preferred.
    EXPECT_EQ(AppModelPeer(m).preferredEdge(m.displays()[0]), DockEdge::left)
        << "the current edge where it fits";

    // Neighbours on the left, the right and below leave the middle display no edge.
    w.attach(3, {3840, 0, 1920, 1080});
    // The fourth display sits below the second, at x 1920 and y 1080.
    w.attach(4, {1920, 1080, 1920, 1080});
    w.settle();
    ASSERT_EQ(m.displays().size(), 4u);
    // Display UUID-2 gets no entry in `edgeByDisplay`, while each of the other three keeps one.
    EXPECT_FALSE(m.edgeByDisplay().contains(QStringLiteral("UUID-2")));
    EXPECT_EQ(m.edgeByDisplay().size(), 3);
}

TEST_F(ModelTest, SetupsSortActiveFirstThenMostRecent) {
    AppModel& m = w.make();
    DisplaySetup a, b;
    a.id = QUuid::createUuid();
    b.id = QUuid::createUuid();
    a.lastUsedAt = b.lastUsedAt = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    // Equal `lastUsedAt` values sort neither way, as a strict ordering must.
    EXPECT_FALSE(m.setupSortsBefore(a, b));
    EXPECT_FALSE(m.setupSortsBefore(b, a));
    b.lastUsedAt = b.lastUsedAt.addSecs(1);
    // One second more recent is enough to sort first.
    EXPECT_TRUE(m.setupSortsBefore(b, a));

    w.model.reset();
    AppModel& started = w.started();
    const DisplaySetup active = *started.activeSetup();
    b.lastUsedAt = active.lastUsedAt.addSecs(3600);
    // The active setup sorts first even against a setup used an hour after it.
    EXPECT_TRUE(started.setupSortsBefore(active, b)) << "the active one first, however old";
    EXPECT_FALSE(started.setupSortsBefore(b, active));
}

// Many setups take a while to load, and the displays are read only after them: until then the model
// may not claim a display count it has not seen.
TEST_F(ModelTest, StatusClaimsNothingAboutTheDisplaysBeforeItHasThem) {
    // HeldBackground keeps the background loading from finishing until `releaseAll`, so the
    // displays are never read during `runUntilIdle`.
    HeldBackground held;
    w.modelBackground = &held;
    AppModel& m = w.make();
    m.start();
    w.executor.runUntilIdle();
    ASSERT_TRUE(m.displays().empty());
    // With no displays seen, the status stays `paused` rather than `singleDisplay`, and toggling
    // tholming does not change that.
    EXPECT_EQ(m.status(), TholmStatus::paused);
    m.setTholmEnabled(false);
    EXPECT_EQ(m.status(), TholmStatus::paused);
    m.setTholmEnabled(true);
    w.desktop.accessibility().setTrusted(false);
    m.refreshStatus();
    // The permission rule still applies before the displays are known.
    EXPECT_EQ(m.status(), TholmStatus::needsPermission);
    w.desktop.accessibility().setTrusted(true);
    m.refreshStatus();

    held.releaseAll();
    w.settle();
    EXPECT_EQ(m.displays().size(), 2u);
    // Once released, both displays are read and the status reaches `tholmed`.
    EXPECT_EQ(m.status(), TholmStatus::tholmed);
}
