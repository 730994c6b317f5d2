#pragma once
// Seeded scenarios of everything that meets around keeping the Dock: the user's choices, Dock
// restarts, display changes, the permission, Spaces, status refreshes and relaunches of the program,
// played on the simulated desktop in virtual time with the real model, its Dock page and its panel.
// After a scenario settles the world is checked against invariants; some are also checked as it runs.
#include "common/sim_fixture.h"
#include "support/memory_user_defaults.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plenthorn::testing {

enum class Happening {
    edge,            // a: DockEdge as int (left 0, bottom 1, right 2)
    size,            // a: whole points
    autohide,        // a: 1 on, 0 off
    tholm,           // a: display id
    keeping,         // a: 1 on, 0 off
    restartDock,     // "Restart Dock" in the panel
    restartOutside,  // the system quits the Dock and launches it again
    plug,            // a: display id, b: Place
    unplug,          // a: display id
    rearrange,       // a: display id, b: Place
    permission,      // a: 1 given, 0 taken
    spaces,          // a: 1 separate, 0 shared
    refresh,         // a: 1 the settings window (on its Dock page), 0 the panel is shown
    relaunchProgram, // quit, then launch again on the same desktop, files and defaults
};

// Where a plugged or rearranged display goes, against the displays already there.
enum class Place { right, left, below, above, belowHalf };

struct ScenarioEvent {
    int afterMs = 0; // after the previous event
    Happening what = Happening::refresh;
    int a = 0;
    int b = 0;
};

// One event as a line of a fixed case's table, with what it means.
QString describe(const ScenarioEvent& event);
QString describe(const std::vector<ScenarioEvent>& events);
// A failure's invariant, without where in the events it broke.
QString invariantOf(const QString& failure);
// The fewest of `events` (each removed event's delay goes to the next) that still break `invariant`.
std::vector<ScenarioEvent> reduce(std::vector<ScenarioEvent> events, const QString& invariant);
// 5 to 40 events, 0 to 3 s apart, from the seed alone.
std::vector<ScenarioEvent> randomScenario(std::uint32_t seed);

class ScenarioWorld {
public:
    ScenarioWorld();
    ~ScenarioWorld();
    ScenarioWorld(const ScenarioWorld&) = delete;
    ScenarioWorld& operator=(const ScenarioWorld&) = delete;

    // Plays the events, lets everything settle, checks; the broken invariants, empty when none.
    std::vector<QString> run(const std::vector<ScenarioEvent>& events);

private:
    struct Run;
    struct Book;

    void play(const ScenarioEvent& event);
    void userChoice(const ScenarioEvent& event);
    void dragSize(int points);
    void displayChange(const ScenarioEvent& event);
    void launch();
    void quit();
    void checkAlways();
    void checkSettled();
    void checkViews();
    void checkFile();
    void fail(const QString& what);
    void trace(const ScenarioEvent& event);

    SimWorld m_world;
    MemoryUserDefaults m_defaults;
    MemoryUserDefaults m_updaterDefaults;
    std::unique_ptr<Book> m_book;
    std::unique_ptr<Run> m_run;
    std::vector<QString> m_failures;
};

} // namespace plenthorn::testing
