/*
 * Checks SetupResolver::resolve, which takes the stored setups, the active setup's id, the
 * connected displays, the live dock style and the current time. It edits the list in place and
 * returns which setup is active, whether that setup is new, and which style to restore. A table of
 * cases compares both the returned Resolution and the whole list afterwards. A second test pins
 * which fields a match leaves alone. Every run uses a fresh SequentialUuids, so a setup created in
 * a case always gets its first identifier.
 */
#include "engine/setup_resolver.h"
#include "platform/sim/sequential_uuids.h"
#include "setup_printing.h"

#include <gtest/gtest.h>

using namespace plenthorn;
using SetupResolver::Resolution;

namespace {

// `earlier` marks stored setups and `now` marks what resolve touches. `now` carries 250 ms, so a
// date that is not updated shows up in the comparison.
const QDateTime earlier(QDate(2025, 1, 2), QTime(8, 0, 0), Qt::UTC);
const QDateTime now(QDate(2025, 3, 14), QTime(9, 26, 53, 250), Qt::UTC);
// `current` is the live style passed to every resolve. storedX and storedY differ from it and from
// each other, so each expectation shows whose style ended up where.
const DockStyle current{DockEdge::left, 0.5, true};
const DockStyle storedX{DockEdge::right, 0.2, false};
const DockStyle storedY{DockEdge::bottom, 0.8, true};

// Each display is 1920x1080 at y 0, with its x given. Its name is derived from its uuid, so a
// renamed copy differs only in name.
DisplaySnapshot display(const char* uuid, double x, bool isMain = false) {
    DisplaySnapshot d;
    d.uuid = QString::fromLatin1(uuid);
    d.name = QStringLiteral("Display ") + d.uuid;
    d.frame = Rect{x, 0, 1920, 1080};
    d.isMain = isMain;
    return d;
}

// Builds a stored setup whose id embeds n padded to twelve digits (n = 1 gives
// "...-000000000001"), so ids stay distinct and readable. Both dates are `earlier`.
DisplaySetup setup(int n, const std::vector<DisplaySnapshot>& displays, const char* target, DockStyle dock) {
    return DisplaySetup{
        QUuid(QStringLiteral("{11111111-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))),
        DisplaySetup::signatureOf(displays),
        std::nullopt,
        displays,
        QString::fromLatin1(target),
        dock,
        earlier,
        earlier};
}

// A: main, B and C externals; X is {A, B}, Y is {A, C}.
const DisplaySnapshot A = display("A", 0, true), B = display("B", 1920), C = display("C", -1920);
// Y lists C before A. The "rearranged" and "renamed" cases expect matching to ignore display
// order, frames and names.
const DisplaySetup X = setup(1, {A, B}, "B", storedX);
const DisplaySetup Y = setup(2, {C, A}, "C", storedY);

// Describes what resolve must do to a matched setup: replace its displays with the current
// snapshots (order, frames and names), set lastUsedAt to now, and set its dock only when a style
// is given.
DisplaySetup matched(DisplaySetup s, const std::vector<DisplaySnapshot>& displays,
                     std::optional<DockStyle> dock = {}) {
    s.displays = displays;
    s.lastUsedAt = now;
    if (dock)
        s.dock = *dock;
    return s;
}

// Describes a setup being left: only its dock takes the outgoing live style, and lastUsedAt stays
// unchanged.
DisplaySetup leftWith(DisplaySetup s, DockStyle dock) {
    s.dock = dock;
    return s;
}

// Describes a new setup: the first id from SequentialUuids, the live style, and both dates set to
// now.
DisplaySetup created(const std::vector<DisplaySnapshot>& displays, const char* target) {
    return DisplaySetup{sim::SequentialUuids::nth(1),
                        DisplaySetup::signatureOf(displays),
                        std::nullopt,
                        displays,
                        QString::fromLatin1(target),
                        current,
                        now,
                        now};
}

struct Case {
    const char* label;
    std::vector<DisplaySetup> setups;
    std::optional<QUuid> activeID;
    std::vector<DisplaySnapshot> displays;
    // Holds the expected list, not the expected change, so a case also fails if resolve touches a
    // setup it should leave alone.
    std::vector<DisplaySetup> expectedSetups; // the list after resolving in place
    Resolution expected;
};

} // namespace

TEST(SetupResolver, ResolvesEachCase) {
    DisplaySnapshot renamedB = B;
    renamedB.name = QStringLiteral("Renamed");
    DisplaySnapshot movedB = B;
    movedB.frame = Rect{-1920, 200, 1920, 1080};
    const QUuid unknown = QUuid(QStringLiteral("{99999999-0000-4000-8000-000000000000}"));
    const DisplaySnapshot D = display("D", 3840), E = display("E", 5760);
    // Has the same displays as X but a different id, target and style. It checks that only the
    // first setup with a signature is matched and that later ones stay untouched.
    const DisplaySetup XAgain = setup(3, {A, B}, "A", storedY);

    // The cases show that the live style is written into the matched setup only when no setup was
    // active (no id, or an unknown one). When switching away, the style goes into the setup being
    // left. A new setup's target is the outgoing target if that display is still connected,
    // otherwise the main display, otherwise the first display, otherwise empty.
    const Case cases[] = {
        {"first after launch, matching: adopts the current style",
         {X, Y},
         std::nullopt,
         {A, B},
         {matched(X, {A, B}, current), Y},
         {X.id, std::nullopt, false}},
        {"active id naming no setup, matching: same as absent",
         {X, Y},
         unknown,
         {A, B},
         {matched(X, {A, B}, current), Y},
         {X.id, std::nullopt, false}},
        {"rearranged: same setup, new frames and order",
         {X, Y},
         X.id,
         {movedB, A},
         {matched(X, {movedB, A}), Y},
         {X.id, std::nullopt, false}},
        {"renamed display: still matches, name updated",
         {X, Y},
         X.id,
         {A, renamedB},
         {matched(X, {A, renamedB}), Y},
         {X.id, std::nullopt, false}},
        {"staying: style neither kept nor restored",
         {X, Y},
         X.id,
         {A, B},
         {matched(X, {A, B}), Y},
         {X.id, std::nullopt, false}},
        {"switching X to Y: X keeps the current style, Y's is restored",
         {X, Y},
         X.id,
         {C, A},
         {leftWith(X, current), matched(Y, {C, A})},
         {Y.id, storedY, false}},
        {"two with one signature: only the first matches",
         {X, XAgain},
         std::nullopt,
         {A, B},
         {matched(X, {A, B}, current), XAgain},
         {X.id, std::nullopt, false}},
        {"empty list: a new setup on the main display",
         {},
         std::nullopt,
         {B, A},
         {created({B, A}, "A")},
         {sim::SequentialUuids::nth(1), std::nullopt, true}},
        {"no displays: a new setup without a target",
         {},
         std::nullopt,
         {},
         {created({}, "")},
         {sim::SequentialUuids::nth(1), std::nullopt, true}},
        {"no main display: the first display",
         {X},
         std::nullopt,
         {D, E},
         {X, created({D, E}, "D")},
         {sim::SequentialUuids::nth(1), std::nullopt, true}},
        {"active id naming no setup, creating: no outgoing target",
         {X},
         unknown,
         {A, D, B},
         {X, created({A, D, B}, "A")},
         {sim::SequentialUuids::nth(1), std::nullopt, true}},
        {"leaving X for new displays: X's target still connected",
         {X, Y},
         X.id,
         {A, B, D},
         {leftWith(X, current), Y, created({A, B, D}, "B")},
         {sim::SequentialUuids::nth(1), std::nullopt, true}},
        {"leaving X for new displays: X's target gone, main display",
         {X, Y},
         X.id,
         {D, A},
         {leftWith(X, current), Y, created({D, A}, "A")},
         {sim::SequentialUuids::nth(1), std::nullopt, true}},
    };
    for (const Case& c : cases) {
        sim::SequentialUuids ids;
        // resolve edits the list in place, so each case works on its own copy.
        std::vector<DisplaySetup> setups = c.setups;
        EXPECT_EQ(SetupResolver::resolve(setups, c.activeID, c.displays, current, now, ids), c.expected)
            << c.label;
        EXPECT_EQ(setups, c.expectedSetups) << c.label;
    }
}

// Matching must not touch the id, signature, custom name, target or creation time, even when the
// displays come back in another order.
TEST(SetupResolver, MatchingKeepsIdentityNameTargetAndCreation) {
    DisplaySetup named = X;
    named.customName = QStringLiteral("Desk");
    sim::SequentialUuids ids;
    std::vector<DisplaySetup> setups{named};
    SetupResolver::resolve(setups, std::nullopt, {B, A}, current, now, ids);
    const DisplaySetup& s = setups.front();
    EXPECT_EQ(s.id, named.id);
    EXPECT_EQ(s.signature, named.signature);
    EXPECT_EQ(s.customName, named.customName);
    EXPECT_EQ(s.targetDisplayUUID, named.targetDisplayUUID);
    EXPECT_EQ(s.createdAt, earlier);
    // issued() counts the ids taken from SequentialUuids, so zero proves a match did not consume
    // one.
    EXPECT_EQ(ids.issued(), 0u); // no identifier is made up for a match
}
