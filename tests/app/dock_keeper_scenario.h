#pragma once
// Seeded scenarios of what users and the desktop do around keeping the Dock: the user's choices on
// the Dock and Setups pages and in the panel, Dock quits, crashes and slow relaunches, display
// changes and mirroring, the permission, Spaces, wake, held mouse buttons, the welcome window and
// the program quit and launched again, played on the simulated desktop in virtual time with the real
// model and its views. The status and the menu-bar picture are sampled as it runs; after it settles
// the Dock, the model, the views and every setup in the file are checked against what the user chose.
#include "common/sim_fixture.h"
#include "engine/display_setup.h"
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
    restartDock,     // "Restart Dock" in the panel; a, b: the Dock's relaunch and bar delays (below)
    restartOutside,  // the Dock is asked to quit from outside and comes back; a, b as restartDock
    plug,            // a: display id, b: Place
    unplug,          // a: display id
    rearrange,       // a: display id, b: Place
    permission,      // a: 1 given, 0 taken
    spaces,          // a: 1 separate, 0 shared, as the user logs in again
    refresh,         // a: 1 the settings window (on its Dock page), 0 the panel is shown
    relaunchProgram, // quit, then after a ms launch again on the same desktop, files and defaults
    dockCrash,       // the Dock ends at once and comes back; a, b as restartDock
    dockStaysDown,   // the Dock ends and nothing launches it again until dockLaunch
    dockLaunch,      // the Dock is launched (when it is down)
    forget,          // a: setup index; "Forget" on the Setups page
    rename,          // a: setup index, b: name (0: empty, the displays' names again)
    remembers,       // a: 1 on, 0 off; "remember the appearance per setup" on the General page
    moveDockNow,     // "Move Dock Now", where it is shown
    wake,            // a: 0 the computer woke, 1 its screens woke, 2 the session became active
    styleOutside, // the Dock's style changed in the system settings; a: 0 edge, 1 size, 2 auto-hide; b: value
    sizeDragStart, // a: whole points; the size slider pressed and moved, held over later events
    sizeDragEnd,   // a: whole points; moved there and let go
    button,        // a: 1 down, 0 up; b: 0 left, 1 right
    refuseRestart, // a: 1 the system refuses to end the Dock from now on, 0 it no longer does
    mirror,        // a: display id, b: the display it mirrors (0: mirroring ends)
    welcome,       // a: 0 the welcome window opens, 1 its next step, 2 "Done", 3 closed unfinished
};
inline constexpr int happeningCount = static_cast<int>(Happening::welcome) + 1;

// Where a plugged or rearranged display goes, against the displays already there.
enum class Place { right, left, below, above, belowHalf };

// For restartDock, restartOutside and dockCrash: a is the relaunch delay and b the delay of the
// Dock's bar after it, in ms; a of 0 keeps the desktop's usual delays.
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
// 5 to 40 events from the seed alone, mostly close together.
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
    struct Samples;

    void play(const ScenarioEvent& event);
    void userChoice(const ScenarioEvent& event);
    void dockEvent(const ScenarioEvent& event);
    void setupsEvent(const ScenarioEvent& event);
    void welcomeEvent(const ScenarioEvent& event);
    void styleOutside(const ScenarioEvent& event);
    void dragSize(int points, bool press, bool release);
    void displayChange(const ScenarioEvent& event);
    void advance(Duration by);
    void launch();
    void quit();
    void settle();
    void noteSetups();
    void sample();
    void checkAlways();
    void checkSettled();
    void checkViews();
    void checkFile();
    void checkSetups(const std::vector<DisplaySetup>& setups, const char* where);
    void fail(const QString& what);
    void trace(const ScenarioEvent& event);

    SimWorld m_world;
    MemoryUserDefaults m_defaults;
    MemoryUserDefaults m_updaterDefaults;
    std::unique_ptr<Book> m_book;
    std::unique_ptr<Samples> m_samples;
    std::unique_ptr<Run> m_run;
    std::vector<QString> m_failures;
};

} // namespace plenthorn::testing
