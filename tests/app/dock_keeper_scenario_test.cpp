// Every order of what users and the desktop do around keeping the Dock, from seeds, and the orders
// that once broke it.
#include "app/dock_keeper_scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace plenthorn;
using namespace plenthorn::testing;
using H = Happening;

namespace {

// Fewer under the sanitizers, which run the same code many times slower; fixed when built.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::uint32_t scenariosPerBlock = 75;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr std::uint32_t scenariosPerBlock = 75;
#else
constexpr std::uint32_t scenariosPerBlock = 750;
#endif
#else
constexpr std::uint32_t scenariosPerBlock = 750;
#endif
constexpr std::uint32_t blocks = 4; // run side by side

// Seeds that still break an invariant through a fault not mended yet, left out by name until it is
// (each one also a fixed case below, once reduced). None now.
const std::set<std::uint32_t> knownFailing = {};

QString report(const std::vector<ScenarioEvent>& events, const std::vector<QString>& failures) {
    QString all;
    for (const QString& failure : failures)
        all += failure + QLatin1Char('\n');
    return all + QStringLiteral("events:\n") + describe(events);
}

// The seeds of a block, or those named in SCENARIO_SEEDS ("3,17") to replay them (SCENARIO_TRACE=1
// prints the Dock, the model and the user's style after each event), or a sweep's SCENARIO_RANGE
// ("50001-60000"), known failures included, all in block 0.
std::vector<std::uint32_t> seedsOf(std::uint32_t block) {
    std::vector<std::uint32_t> seeds;
    if (const QByteArray only = qgetenv("SCENARIO_SEEDS"); !only.isEmpty()) {
        for (const QByteArray& seed : only.split(','))
            if (block == 0)
                seeds.push_back(seed.toUInt());
        return seeds;
    }
    if (const QByteArray range = qgetenv("SCENARIO_RANGE"); !range.isEmpty()) {
        const auto ends = range.split('-');
        for (std::uint32_t seed = ends.value(0).toUInt(); block == 0 && seed <= ends.value(1).toUInt();
             ++seed)
            seeds.push_back(seed);
        return seeds;
    }
    for (std::uint32_t seed = block * scenariosPerBlock + 1; seed <= (block + 1) * scenariosPerBlock; ++seed)
        if (!knownFailing.contains(seed))
            seeds.push_back(seed);
    return seeds;
}

class DockKeepingScenarios : public ::testing::TestWithParam<std::uint32_t> {};

// A sweep (SCENARIO_RANGE) names every failing seed with its first broken invariant, unreduced, and
// ends with a count; otherwise the first few failures are reduced to read.
TEST_P(DockKeepingScenarios, EverySeededOrderKeepsTheDockTheModelTheViewsAndTheFileInAgreement) {
    const bool sweep = qEnvironmentVariableIsSet("SCENARIO_RANGE");
    int failing = 0;
    int ran = 0;
    for (std::uint32_t seed : seedsOf(GetParam())) {
        const auto events = randomScenario(seed);
        ScenarioWorld world;
        const auto failures = world.run(events);
        ++ran;
        if (failures.empty())
            continue;
        ++failing;
        if (sweep) {
            std::printf("failing seed %u: %s\n", seed, qPrintable(failures.front()));
            continue;
        }
        const auto reduced = reduce(events, invariantOf(failures.front()));
        ADD_FAILURE() << "seed " << seed << ":\n"
                      << report(events, failures).toStdString() << "the fewest events that break the first:\n"
                      << describe(reduced).toStdString();
        if (failing == 5)
            break; // enough to read; the rest mostly repeat them
    }
    if (sweep) {
        std::printf("scenarios ran %d, failed %d\n", ran, failing);
        EXPECT_EQ(failing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, DockKeepingScenarios, ::testing::Range(std::uint32_t{0}, blocks));

// Orders that once broke an invariant, reduced to the events that broke it.
struct FixedCase {
    const char* name;
    std::vector<ScenarioEvent> events;
};

const FixedCase fixedCases[] = {
    {"the program launched again while a restarted Dock is down",
     {{22879, H::restartDock, 0, 0}, {278, H::relaunchProgram, 0, 0}}},
    {"a hidden Dock at the main display's left edge, a display beyond it",
     {{9784, H::autohide, 1, 0},
      {7344, H::unplug, 1, 0},
      {2091, H::plug, 3, 1},
      {9616, H::tholm, 3, 0},
      {10878, H::edge, 0, 0}}},
    {"auto-hide chosen while a Dock quit from outside is down",
     {{12354, H::restartOutside, 0, 0}, {408, H::autohide, 1, 0}, {2550, H::size, 36, 0}}},
    {"a size chosen while a Dock quit from outside is down",
     {{7153, H::restartOutside, 0, 0}, {238, H::size, 80, 0}}},
    {"an edge chosen while a restarted Dock is down",
     {{16157, H::restartOutside, 0, 0}, {1905, H::restartDock, 0, 0}, {418, H::edge, 0, 0}}},
    {"a display unplugged, then the Dock restarted before the refresh",
     {{6876, H::unplug, 1, 0}, {584, H::restartDock, 0, 0}}},
    {"the Dock quit from outside during an edge change",
     {{6042, H::edge, 0, 0}, {37, H::restartOutside, 0, 0}}},
    {"the program quit during an edge change",
     {{11538, H::tholm, 2, 0},
      {2053, H::edge, 2, 0},
      {7062, H::edge, 1, 0},
      {201, H::relaunchProgram, 0, 0},
      {4159, H::size, 24, 0}}},
    {"displays no setup knows, met at a launch while a restarted Dock is down",
     {{1153, H::unplug, 2, 0}, {64, H::restartDock, 0, 0}, {456, H::relaunchProgram, 0, 0}}},
    {"a display plugged, then a launch while a Dock quit from outside is down",
     {{40462, H::restartOutside, 0, 0}, {57, H::plug, 3, 1}, {341, H::relaunchProgram, 0, 0}}},
    {"a crashed Dock whose bar shows seconds after it is back", {{55905, H::dockCrash, 544, 3718}}},
    {"a move waiting for a held button while its Dock crashes",
     {{14102, H::tholm, 2, 0},
      {16861, H::button, 1, 0},
      {14807, H::edge, 2, 0},
      {5434, H::dockCrash, 4019, 385}}},
    {"the program launched while the Dock is down, its edge changed outside meanwhile",
     {{24181, H::size, 80, 0},
      {13365, H::relaunchProgram, 11238, 0},
      {2834, H::styleOutside, 0, 2},
      {1943, H::dockCrash, 537, 7963}}},
    {"the program launched while a Dock stays down, its edge changed outside before",
     {{18396, H::size, 24, 0},
      {3855, H::relaunchProgram, 15566, 0},
      {7774, H::styleOutside, 0, 2},
      {347, H::dockStaysDown, 0, 0}}},
    {"an edge chosen after a launch while a Dock quit from outside is down, on new displays",
     {{5880, H::restartOutside, 0, 0},
      {17, H::plug, 3, 2},
      {299, H::relaunchProgram, 0, 0},
      {449, H::edge, 2, 0}}},
};

TEST(DockKeepingScenario, OrdersThatOnceBrokeItKeepEverythingInAgreement) {
    for (const FixedCase& c : fixedCases) {
        ScenarioWorld world;
        const auto failures = world.run(c.events);
        EXPECT_TRUE(failures.empty()) << c.name << ":\n" << report(c.events, failures).toStdString();
    }
}

} // namespace
