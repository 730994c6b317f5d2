// The Dock's settings through the private functions and through the preferences fallback.
#include "engine/dock_system_fixture.h"
#include "platform/tile_size.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <variant>

using namespace plenthorn;
using plenthorn::testing::DockSystemTest;

namespace {

const QString dockDomain = sim::dockDomain;
const QString spacesDomain = sim::spacesDomain;
// Quiet NaN and the infinities test clamping and rejection of sizes and stored values.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// ---- Fallback reads ----------------------------------------------------------------------------

using Reading = std::variant<DockEdge, double, bool, ScreenCornerSet>;

// One fallback case: the preference key, the value written under it (nullopt for none), and what
// the system must read back.
struct FallbackRead {
    const char* label;
    QString key;
    std::optional<PrefValue> stored;
    Reading expected;
};

// Routes a key to the reader for it. The three style keys come from currentStyle, spans-displays
// from displaysHaveSeparateSpaces, and any other key is read as a hot corner through hotCorners.
Reading readKey(DockSystem& system, const QString& key) {
    if (key == QLatin1String("orientation"))
        return system.currentStyle().edge;
    if (key == QLatin1String("tilesize"))
        return system.currentStyle().tileSize;
    if (key == QLatin1String("autohide"))
        return system.currentStyle().autohide;
    if (key == QLatin1String("spans-displays"))
        return system.displaysHaveSeparateSpaces();
    return system.hotCorners();
}

// A test name from a case label: letters and digits kept, anything else an underscore.
std::string testName(const char* label) {
    std::string name(label);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

void PrintTo(const FallbackRead& c, std::ostream* os) {
    *os << c.label;
}

class FallbackReads : public DockSystemTest, public ::testing::WithParamInterface<FallbackRead> {};

// Passes only if each fallback reader synchronizes the domain before reading, since the value is
// written after a first read has filled the cache.
TEST_P(FallbackReads, ReadAfterSynchronizing) {
    const FallbackRead& c = GetParam();
    removeCoreDock();
    // spans-displays is kept in the Spaces domain; every other key here is the Dock's.
    const QString domain = c.key == QLatin1String("spans-displays") ? spacesDomain : dockDomain;
    readKey(system, c.key); // loads this process's cache; only a synchronize shows what follows
    store().write(domain, c.key, c.stored);
    EXPECT_EQ(readKey(system, c.key), c.expected);
}

const QString tl = QStringLiteral("wvous-tl-corner");
const ScreenCornerSet none{};
const ScreenCornerSet topLeft{ScreenCorner::topLeft};
const QString orientation = QStringLiteral("orientation");
const QString tilesize = QStringLiteral("tilesize");
const QString autohide = QStringLiteral("autohide");
const QString spans = QStringLiteral("spans-displays");
// The default Dock of 48 points, that is 32 points above the 16-point minimum, over the 112-point
// span.
const double defaultSize = 32.0 / 112.0;

// Orientation reads left or right only from those exact strings, anything else as bottom. A stored
// size of p points reads as (p − 16) / 112 clamped to 0..1, so 50.5 gives 34.5 / 112 and 200 gives
// 1; strings and NaN give the default. Auto-hide is true for true or any nonzero number, false for
// strings. A finite corner number of 2 or more marks the corner, so 2.9 counts and 1.9 does not.
// Spans-displays is inverted: true or a nonzero number means no separate spaces.
INSTANTIATE_TEST_SUITE_P(
    DockSystem, FallbackReads,
    ::testing::Values(
        FallbackRead{"orientation missing", orientation, std::nullopt, DockEdge::bottom},
        FallbackRead{"orientation left", orientation, PrefValue("left"), DockEdge::left},
        FallbackRead{"orientation right", orientation, PrefValue("right"), DockEdge::right},
        FallbackRead{"orientation title case", orientation, PrefValue("Left"), DockEdge::bottom},
        FallbackRead{"orientation top", orientation, PrefValue("top"), DockEdge::bottom},
        FallbackRead{"orientation Boolean", orientation, PrefValue(true), DockEdge::bottom},
        FallbackRead{"orientation number", orientation, PrefValue(3), DockEdge::bottom},
        FallbackRead{"tilesize missing", tilesize, std::nullopt, defaultSize},
        FallbackRead{"tilesize 128", tilesize, PrefValue(128), 1.0},
        FallbackRead{"tilesize 16", tilesize, PrefValue(16), 0.0},
        FallbackRead{"tilesize 10", tilesize, PrefValue(10), 0.0},
        FallbackRead{"tilesize 200", tilesize, PrefValue(200), 1.0},
        FallbackRead{"tilesize real 50.5", tilesize, PrefValue(50.5), 34.5 / 112.0},
        FallbackRead{"tilesize Boolean", tilesize, PrefValue(true), 0.0},
        FallbackRead{"tilesize string", tilesize, PrefValue("64"), defaultSize},
        FallbackRead{"tilesize NaN", tilesize, PrefValue(nan), defaultSize},
        FallbackRead{"tilesize infinity", tilesize, PrefValue(inf), 1.0},
        FallbackRead{"tilesize minus infinity", tilesize, PrefValue(-inf), 0.0},
        FallbackRead{"tilesize huge", tilesize, PrefValue(1e300), 1.0},
        FallbackRead{"tilesize largest integer", tilesize,
                     PrefValue(std::numeric_limits<std::int64_t>::max()), 1.0},
        FallbackRead{"autohide missing", autohide, std::nullopt, false},
        FallbackRead{"autohide true", autohide, PrefValue(true), true},
        FallbackRead{"autohide false", autohide, PrefValue(false), false},
        FallbackRead{"autohide integer 1", autohide, PrefValue(1), true},
        FallbackRead{"autohide integer 0", autohide, PrefValue(0), false},
        FallbackRead{"autohide negative", autohide, PrefValue(-1), true},
        FallbackRead{"autohide string", autohide, PrefValue("true"), false},
        FallbackRead{"autohide huge", autohide, PrefValue(1e300), true},
        FallbackRead{"hot corner missing", tl, std::nullopt, none},
        FallbackRead{"hot corner 1", tl, PrefValue(1), none},
        FallbackRead{"hot corner 2", tl, PrefValue(2), topLeft},
        FallbackRead{"hot corner real 2.9", tl, PrefValue(2.9), topLeft},
        FallbackRead{"hot corner real 1.9", tl, PrefValue(1.9), none},
        FallbackRead{"hot corner negative", tl, PrefValue(-5), none},
        FallbackRead{"hot corner Boolean", tl, PrefValue(true), none},
        FallbackRead{"hot corner string", tl, PrefValue("5"), none},
        FallbackRead{"hot corner NaN", tl, PrefValue(nan), none},
        FallbackRead{"hot corner infinity", tl, PrefValue(inf), none},
        FallbackRead{"hot corner huge", tl, PrefValue(1e300), topLeft},
        FallbackRead{"hot corner top right", QStringLiteral("wvous-tr-corner"), PrefValue(2),
                     ScreenCornerSet{ScreenCorner::topRight}},
        FallbackRead{"hot corner bottom left", QStringLiteral("wvous-bl-corner"), PrefValue(3),
                     ScreenCornerSet{ScreenCorner::bottomLeft}},
        FallbackRead{"hot corner bottom right", QStringLiteral("wvous-br-corner"), PrefValue(4),
                     ScreenCornerSet{ScreenCorner::bottomRight}},
        FallbackRead{"spans-displays missing", spans, std::nullopt, true},
        FallbackRead{"spans-displays true", spans, PrefValue(true), false},
        FallbackRead{"spans-displays false", spans, PrefValue(false), true},
        FallbackRead{"spans-displays integer 1", spans, PrefValue(1), false},
        FallbackRead{"spans-displays string", spans, PrefValue("yes"), true},
        FallbackRead{"spans-displays array", spans, PrefValue(PrefValue::Array{PrefValue(true)}), true},
        FallbackRead{"spans-displays huge", spans, PrefValue(1e300), false}),
    [](const auto& test) { return testName(test.param.label); });

// Corner values 2 and 13 both mark their corners while 1 marks nothing. Corners come from the
// preferences even with the private table loaded, so the Dock sees no call.
TEST_F(DockSystemTest, HotCornersCombineAndNeedNoPrivateFunctions) {
    store().write(dockDomain, QStringLiteral("wvous-tl-corner"), PrefValue(2));
    store().write(dockDomain, QStringLiteral("wvous-tr-corner"), PrefValue(1));
    store().write(dockDomain, QStringLiteral("wvous-bl-corner"), PrefValue(13));
    EXPECT_EQ(system.hotCorners(), (ScreenCornerSet{ScreenCorner::topLeft, ScreenCorner::bottomLeft}));
    EXPECT_TRUE(dock().coreDockCalls().empty());
}

// ---- Whole points ------------------------------------------------------------------------------

TEST(DockSystemSizes, CoreDockTileSizeIsAQuarterPointAbove) {
    // Rounds to a whole point and adds a quarter point below the top: 0.3 × 112 = 33.6 rounds to
    // 34, giving 34.25 / 112. Sizes of 1.0 and above, infinity included, give exactly 1. Minus
    // infinity clamps to 0 plus a quarter point, and NaN passes through.
    EXPECT_DOUBLE_EQ(DockSystem::coreDockTileSize(0.3), 34.25 / 112.0);
    EXPECT_DOUBLE_EQ(DockSystem::coreDockTileSize(0.0), 0.25 / 112.0);
    EXPECT_EQ(DockSystem::coreDockTileSize(1.0), 1.0);
    EXPECT_EQ(DockSystem::coreDockTileSize(7.0), 1.0);
    EXPECT_EQ(DockSystem::coreDockTileSize(inf), 1.0);
    EXPECT_DOUBLE_EQ(DockSystem::coreDockTileSize(-inf), 0.25 / 112.0);
    EXPECT_TRUE(std::isnan(DockSystem::coreDockTileSize(nan)));
}

// Every whole size survives the trip through the Dock's single-precision size and back.
TEST_F(DockSystemTest, EveryWholeSizeRoundTripsThroughTheDock) {
    // Covers every whole point from 16 to 128. A fraction set through the private setter must read
    // back as the same whole point after the Dock's float storage. Applying that fraction again
    // must then make no setter call.
    for (int points = 16; points <= 128; ++points) {
        const double fraction = (points - 16) / 112.0;
        system.setTileSize(fraction);
        const double reported = system.currentStyle().tileSize;
        EXPECT_EQ(wholeTilePoints(reported), points);
        // Clears the recorded calls so only those made by apply are checked.
        dock().clearCoreDockCalls();
        system.apply(DockStyle{DockEdge::bottom, fraction, false});
        EXPECT_TRUE(setterCalls().empty()) << points;
    }
}

// ---- Private functions -------------------------------------------------------------------------

TEST_F(DockSystemTest, PrivateSettersGetTheDockCodes) {
    // Left, right and bottom reach the Dock as orientation codes 3, 4 and 2, each with pinning 2.
    // Size 0.3 is sent as the float of 34.25 / 112, and auto-hide as 1.
    system.setEdge(DockEdge::left);
    system.setEdge(DockEdge::right);
    system.setEdge(DockEdge::bottom);
    system.setTileSize(0.3);
    system.setAutohide(true);
    const std::vector<sim::CoreDockCall> expected{
        {QStringLiteral("CoreDockSetOrientationAndPinning"), {3, 2}},
        {QStringLiteral("CoreDockSetOrientationAndPinning"), {4, 2}},
        {QStringLiteral("CoreDockSetOrientationAndPinning"), {2, 2}},
        {QStringLiteral("CoreDockSetTileSize"), {double(float(34.25 / 112.0))}},
        {QStringLiteral("CoreDockSetAutoHideEnabled"), {1}},
    };
    EXPECT_EQ(setterCalls(), expected);
    // The Dock keeps what it was told in its own preferences, which the fallback then reads.
    removeCoreDock();
    // A second system built after the library is removed reads the Dock's stored preferences:
    // bottom, 50 points (16 + 34) and auto-hide on.
    DockSystem fallback{dockSystemOn(world)};
    const DockStyle stored = fallback.currentStyle();
    EXPECT_EQ(stored.edge, DockEdge::bottom);
    EXPECT_EQ(wholeTilePoints(stored.tileSize), 50);
    EXPECT_TRUE(stored.autohide);
}

// What the private getters report, read as a style; the Dock's own values are replaced here.
struct Reported {
    std::int32_t orientation;
    float size;
    unsigned char autohide;
};
// Shared by the replacement getters below; each case sets it before reading the style.
Reported g_reported{};

// Also writes a pinning of 7, which the expected styles show has no effect on the edge that is
// read.
void reportOrientation(std::int32_t* edge, std::int32_t* pinning) {
    *edge = g_reported.orientation;
    *pinning = 7;
}
float reportSize() {
    return g_reported.size;
}
unsigned char reportAutohide() {
    return g_reported.autohide;
}

TEST_F(DockSystemTest, PrivateGettersAreReadAsAStyle) {
    // Swaps the three getters into the simulated symbol table and keeps the simulated setters,
    // then adds the table at the library path.
    auto symbols = sim::coreDockSymbols();
    symbols[QStringLiteral("CoreDockGetOrientationAndPinning")] =
        reinterpret_cast<DynamicLoader::Symbol>(&reportOrientation);
    symbols[QStringLiteral("CoreDockGetTileSize")] = reinterpret_cast<DynamicLoader::Symbol>(&reportSize);
    symbols[QStringLiteral("CoreDockGetAutoHideEnabled")] =
        reinterpret_cast<DynamicLoader::Symbol>(&reportAutohide);
    world.desktop.libraries().add(sim::coreDockLibraryPath, symbols);
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    const float finf = std::numeric_limits<float>::infinity();
    // Codes 3 and 4 read as left and right and every other code as bottom. Sizes clamp to 0..1
    // with NaN read as 0, and any nonzero auto-hide byte reads as true.
    const std::vector<std::pair<Reported, DockStyle>> cases{
        {{3, 0.5f, 1}, {DockEdge::left, 0.5, true}},     {{4, 0.25f, 0}, {DockEdge::right, 0.25, false}},
        {{2, 2.0f, 2}, {DockEdge::bottom, 1.0, true}},   {{1, -1.0f, 0}, {DockEdge::bottom, 0.0, false}},
        {{0, 0.0f, 0}, {DockEdge::bottom, 0.0, false}},  {{5, fnan, 0}, {DockEdge::bottom, 0.0, false}},
        {{-3, finf, 0}, {DockEdge::bottom, 1.0, false}}, {{3, -finf, 0}, {DockEdge::left, 0.0, false}},
    };
    for (const auto& [reported, style] : cases) {
        g_reported = reported;
        EXPECT_EQ(system.currentStyle(), style) << reported.orientation << " " << reported.size;
    }
}

// A NaN size is skipped. With the private functions no setter is called; in the fallback no
// tilesize is stored and the Dock is not asked to quit.
TEST_F(DockSystemTest, ASizeThatIsNotANumberMakesNoCall) {
    system.setTileSize(nan);
    system.apply(DockStyle{DockEdge::bottom, nan, false});
    EXPECT_TRUE(setterCalls().empty());

    removeCoreDock();
    DockSystem fallback{dockSystemOn(world)};
    fallback.setTileSize(nan);
    fallback.apply(DockStyle{DockEdge::bottom, nan, false});
    EXPECT_FALSE(store().value(dockDomain, tilesize).has_value());
    EXPECT_TRUE(dock().terminationRequests().empty());
}

// Infinities are clamped like any size beyond the range: the largest and the smallest Dock.
TEST_F(DockSystemTest, AnInfiniteSizeSetsTheLargestOrSmallestDock) {
    // Infinity is sent as exactly 1.0 and minus infinity as the smallest size plus a quarter
    // point; the fallback stores 128 and 16 points.
    system.setTileSize(inf);
    system.setTileSize(-inf);
    const std::vector<sim::CoreDockCall> expected{
        {QStringLiteral("CoreDockSetTileSize"), {1.0}},
        {QStringLiteral("CoreDockSetTileSize"), {double(float(0.25 / 112.0))}},
    };
    EXPECT_EQ(setterCalls(), expected);

    removeCoreDock();
    DockSystem fallback{dockSystemOn(world)};
    fallback.setTileSize(inf);
    EXPECT_EQ(store().value(dockDomain, tilesize), PrefValue(128));
    fallback.setTileSize(-inf);
    EXPECT_EQ(store().value(dockDomain, tilesize), PrefValue(16));
}

// With the Dock gone and kept down, the getters report zeros, read as bottom, size 0 and auto-hide
// off. The values set before the exit are not returned.
TEST_F(DockSystemTest, WhileTheDockIsDownTheGettersReadZero) {
    dock().setTileSize(0.75f);
    dock().setOrientationAndPinning(3, 2);
    dock().setStaysDown(true);
    dock().exit();
    EXPECT_EQ(system.currentStyle(), (DockStyle{DockEdge::bottom, 0.0, false}));
    EXPECT_FALSE(system.dockApplication().has_value());
}

// ---- apply -------------------------------------------------------------------------------------

enum class Mode { privateFunctions, preferences };

// The Dock's style before apply, the style requested, and the keys expected to change.
struct ApplyCase {
    const char* label;
    DockStyle dock;
    DockStyle requested;
    std::vector<QString> changed; // in the order they must be made
};

void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.label;
}

class Apply : public DockSystemTest, public ::testing::WithParamInterface<std::tuple<Mode, ApplyCase>> {
protected:
    // Sets the starting style on the simulated Dock with the same edge codes and a float size. It
    // then clears the call log so only calls made by apply are counted.
    void setDockStyle(const DockStyle& style) {
        dock().setOrientationAndPinning(style.edge == DockEdge::left    ? 3
                                        : style.edge == DockEdge::right ? 4
                                                                        : 2,
                                        2);
        dock().setTileSize(static_cast<float>(style.tileSize));
        dock().setAutoHideEnabled(style.autohide);
        dock().clearCoreDockCalls();
    }
    // The key that each request to quit was preceded by, from the stored preferences it saw.
    std::vector<QString> keysChangedBeforeEachTermination(sim::PreferenceStore::Values before) {
        std::vector<QString> keys;
        // Each request's snapshot is compared with the one before it, starting from the store
        // before apply, so each key is listed once, under the quit it preceded.
        for (const auto& request : dock().terminationRequests()) {
            for (const auto& [key, value] : request.storedPreferences)
                if (!before.contains(key) || !(before.at(key) == value))
                    keys.push_back(key);
            before = request.storedPreferences;
        }
        return keys;
    }
};

// Runs each case in both modes. Afterwards the relaunched Dock must show the requested style,
// keeping its own size when the requested size is NaN.
TEST_P(Apply, ChangesWhatDiffersInOrder) {
    const auto& [mode, c] = GetParam();
    setDockStyle(c.dock);
    if (mode == Mode::preferences)
        removeCoreDock();
    const auto storedBefore = store().values(dockDomain);

    system.apply(c.requested);

    if (mode == Mode::privateFunctions) {
        std::vector<QString> made;
        for (const auto& call : setterCalls())
            made.push_back(call.function == QLatin1String("CoreDockSetOrientationAndPinning") ? orientation
                           : call.function == QLatin1String("CoreDockSetTileSize")            ? tilesize
                                                                                              : autohide);
        EXPECT_EQ(made, c.changed);
        // Apart from setters, the Dock sees exactly three calls, one per getter.
        EXPECT_EQ(dock().coreDockCalls().size() - setterCalls().size(), 3u) << "reads the style once";
    } else {
        // Each change is stored and synchronized before the Dock is asked to quit, once per change.
        EXPECT_EQ(keysChangedBeforeEachTermination(storedBefore), c.changed);
        EXPECT_TRUE(dock().coreDockCalls().empty());
    }
    world.executor.advance(seconds(1)); // the Dock relaunches and reads its preferences
    EXPECT_EQ(dock().orientation(), c.requested.edge == DockEdge::left    ? 3
                                    : c.requested.edge == DockEdge::right ? 4
                                                                          : 2);
    const double size = std::isnan(c.requested.tileSize) ? c.dock.tileSize : c.requested.tileSize;
    // Sizes are compared in whole points, since the Dock stores a float and the private setter
    // adds a quarter point.
    EXPECT_EQ(wholeTilePoints(dock().tileSize()), wholeTilePoints(size));
    EXPECT_EQ(dock().autohide(), c.requested.autohide);
}

// 50 points, which is 34 above the 16-point minimum.
const double size50 = 34.0 / 112.0;

// The same case changes nothing because 0.3 is 33.6 points, which rounds to 34, the same whole
// point as size50. Requests of 1.2 and infinity both set the size, since each differs from the
// Dock's size before clamping. A NaN size is left out of the changes, while the other fields of
// that request still apply.
INSTANTIATE_TEST_SUITE_P(
    DockSystem, Apply,
    ::testing::Combine(
        ::testing::Values(Mode::privateFunctions, Mode::preferences),
        ::testing::Values(
            ApplyCase{"same", {DockEdge::bottom, size50, false}, {DockEdge::bottom, 0.3, false}, {}},
            ApplyCase{"edge and size",
                      {DockEdge::bottom, size50, false},
                      {DockEdge::left, 0.5, false},
                      {orientation, tilesize}},
            ApplyCase{"all three",
                      {DockEdge::left, 1.0, true},
                      {DockEdge::right, 0.0, false},
                      {orientation, tilesize, autohide}},
            ApplyCase{
                "auto-hide only", {DockEdge::right, 0.5, false}, {DockEdge::right, 0.5, true}, {autohide}},
            // 50.4 points against the Dock's 50: the same whole point.
            ApplyCase{"under half a point",
                      {DockEdge::bottom, size50, false},
                      {DockEdge::bottom, 34.4 / 112.0, false},
                      {}},
            // 50.5 rounds away from zero, to 51.
            ApplyCase{"half a point",
                      {DockEdge::bottom, size50, false},
                      {DockEdge::bottom, 34.5 / 112.0, false},
                      {tilesize}},
            // Unclamped comparison: 1.2 is not 128 points, so the size is set (and clamped there).
            ApplyCase{"beyond the range",
                      {DockEdge::bottom, 1.0, false},
                      {DockEdge::bottom, 1.2, false},
                      {tilesize}},
            ApplyCase{"size infinite",
                      {DockEdge::bottom, size50, false},
                      {DockEdge::bottom, inf, false},
                      {tilesize}},
            ApplyCase{"size not a number",
                      {DockEdge::bottom, size50, false},
                      {DockEdge::left, nan, true},
                      {orientation, autohide}})),
    [](const auto& test) {
        // Prefixes the mode so the two runs of each case get distinct names.
        return (std::get<0>(test.param) == Mode::privateFunctions ? "private_" : "preferences_") +
               testName(std::get<1>(test.param).label);
    });

} // namespace
