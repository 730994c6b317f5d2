/*
 * Drives a simulated desktop through a list of scenario events and collects every broken
 * invariant. The events are user choices, Dock restarts, display plugging and moving, permission
 * and Spaces changes, and program relaunches. run builds one Run (the program on a ProcessExecutor
 * over the desktop's clock, with its model, updater and views), plays each event after its delay,
 * runs the clock to idle, and after each event checks that no setup holds a style the user never
 * had. After a settle period it checks that the Dock, the model, the views and the setup file
 * agree with the style Book expects. Book tracks the user's choices per setup, reduce shortens a
 * failing list while the same invariant still breaks, and randomScenario builds a list from a
 * seed.
 */
#include "windows/dock_keeping_scenario.h"

#include "app/app_model.h"
#include "app/status_texts.h"
#include "app/updater.h"
#include "common/sim_dock_system.h"
#include "engine/setups_codec.h"
#include "menubar/menu_panel.h"
#include "menubar/menu_row_button.h"
#include "support/memory_user_defaults.h"
#include "support/sim_displays.h"
#include "views/dock_contents.h"
#include "views/edge_picker.h"
#include "views/refresh_on_show.h"
#include "views/view_services.h"
#include "windows/page_services.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSlider>

#include <map>
#include <mutex>
#include <random>
#include <set>

namespace plenthorn::testing {

namespace {

// How long the clock advances after the last event before the settled checks run.
constexpr Duration settleTime = seconds(20);

// The executor of one run of the program on the desktop's clock. Quitting drops what that run left
// pending, as the end of its process does, while the desktop's own timers go on.
class ProcessExecutor final : public Executor {
public:
    explicit ProcessExecutor(VirtualExecutor& clock) : m_clock(clock) {}
    // A second guard only: quit calls end() earlier, while the model and views still exist,
    // because exec is Run's first member and is therefore destroyed last.
    ~ProcessExecutor() override { end(); }
    ProcessExecutor(const ProcessExecutor&) = delete;
    ProcessExecutor& operator=(const ProcessExecutor&) = delete;

    Instant now() const override { return m_clock.now(); }
    // Every piece of work is wrapped by hold, so this run can drop it later while the clock keeps
    // only an empty wrapper.
    void post(Work work) override { m_clock.post(hold(std::move(work))); }
    void postFromAnyThread(Work work) override { m_clock.postFromAnyThread(hold(std::move(work))); }
    TimerId scheduleAt(Instant when, Work work) override {
        return m_clock.scheduleAt(when, hold(std::move(work)));
    }
    bool cancelTimer(TimerId id) override { return m_clock.cancelTimer(id); }

    // Destroys every piece of work still pending (suspended tasks are freed now, while what they
    // refer to exists); later work is dropped.
    void end() {
        // Each pass gathers the live slots under the lock and resets them outside it, so a
        // destructor that posts again does not block on m_mutex; passes repeat until one finds no
        // live slot.
        for (;;) {
            std::vector<std::shared_ptr<Slot>> live;
            {
                std::lock_guard lock(m_mutex);
                // Set before any reset, so work posted from a destructor during the resets is
                // turned into a no-op by hold.
                m_ended = true;
                for (const auto& weak : m_slots)
                    if (auto slot = weak.lock())
                        live.push_back(std::move(slot));
                m_slots.clear();
            }
            if (live.empty())
                return;
            for (const auto& slot : live)
                slot->reset();
        }
    }

private:
    using Slot = std::optional<Work>;

    // The clock owns the returned wrapper, which holds the only strong reference to the slot;
    // m_slots keeps just a weak pointer, so a slot dies once the clock drops its wrapper.
    Work hold(Work work) {
        auto slot = std::make_shared<Slot>(std::move(work));
        {
            std::lock_guard lock(m_mutex);
            if (m_ended)
                return [] {};
            // Pruning happens only when there are more than 64 entries and the list has doubled
            // since the last prune; with 40 live at the last prune, the next one comes when 81
            // entries are held, which keeps the pruning cost spread out.
            if (m_slots.size() > 64 && m_slots.size() > 2 * m_liveAtPrune)
                prune();
            m_slots.push_back(slot);
        }
        // The wrapper moves the work out and empties the slot before calling it, so end() finds
        // that slot empty and a second call of the wrapper does nothing.
        return [slot] {
            if (!*slot)
                return;
            Work due = std::move(**slot);
            slot->reset();
            due();
        };
    }
    void prune() {
        // Drops the entries whose wrapper the clock has already destroyed.
        std::erase_if(m_slots, [](const std::weak_ptr<Slot>& s) { return s.expired(); });
        // The surviving count becomes the base for the doubling rule in hold.
        m_liveAtPrune = m_slots.size();
    }

    VirtualExecutor& m_clock;
    std::mutex m_mutex;
    std::vector<std::weak_ptr<Slot>> m_slots;
    std::size_t m_liveAtPrune = 0;
    bool m_ended = false;
};

// The defaulted <=> compares edge, then points, then autohide, which lets keys serve in std::set
// and std::map and be compared with !=.
struct StyleKey {
    DockEdge edge = DockEdge::bottom;
    int points = 0;
    bool autohide = false;
    auto operator<=>(const StyleKey&) const = default;
};

StyleKey keyOf(const DockStyle& style) {
    // A tile size with no whole-point value maps to −1, so all such styles compare equal to each
    // other.
    return {style.edge, DockSystem::wholePointSize(style.tileSize).value_or(-1), style.autohide};
}

// The Dock's style as the Dock itself has it.
StyleKey realStyle(sim::Desktop& desktop) {
    const auto edge = desktop.dockPlacement().edge();
    // Any placement edge other than left or right counts as bottom.
    const DockEdge realEdge = edge == sim::DockPlacement::Edge::left    ? DockEdge::left
                              : edge == sim::DockPlacement::Edge::right ? DockEdge::right
                                                                        : DockEdge::bottom;
    return {realEdge, DockSystem::wholePointSize(desktop.dock().tileSize()).value_or(-1),
            desktop.dock().autohide()};
}

QString text(const StyleKey& k) {
    return QStringLiteral("%1 %2 pt%3")
        .arg(storedString(k.edge))
        .arg(k.points)
        .arg(k.autohide ? QStringLiteral(" auto-hide") : QString());
}

const char* placeName(int place) {
    // Indexed by the integer value of Place as stored in an event's b; any value outside 0–4
    // prints as "?".
    static const char* names[] = {"right of", "left of", "below", "above", "below, half along,"};
    return place >= 0 && place < 5 ? names[place] : "?";
}

Rect boundsFor(DisplayId id) {
    // Display 3 is 1440 × 900; every other display is 1920 × 1080.
    return id == 3 ? Rect{0, 0, 1440, 900} : Rect{0, 0, 1920, 1080};
}

// Where `id` goes against the other displays: beyond all of them, so nothing overlaps.
Point placeAgainst(const sim::DisplayWorld& world, DisplayId id, Place place) {
    // Finds the bounding box of all displays except `id`; when there are no others, every bound
    // stays 0.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    for (const sim::SimDisplay& d : world.displays()) {
        if (d.id == id)
            continue;
        const Rect r = world.boundsOf(d);
        minX = any ? std::min(minX, r.minX()) : r.minX();
        maxX = any ? std::max(maxX, r.maxX()) : r.maxX();
        minY = any ? std::min(minY, r.minY()) : r.minY();
        maxY = any ? std::max(maxY, r.maxY()) : r.maxY();
        any = true;
    }
    const Rect size = boundsFor(id);
    switch (place) {
    case Place::right:
        // For example, with displays 1 and 2 spanning x from 0 to 3840, display 3 placed right
        // starts at (3840, 0).
        return {maxX, 0};
    case Place::left:
        // Shifted left by the display's own width, so display 3 placed left starts at x −1440.
        return {minX - size.width, 0};
    case Place::below:
        return {0, maxY};
    case Place::above:
        return {0, minY - size.height};
    case Place::belowHalf:
        // Starts 960 px across, half the width of a 1920-wide display, below all the others.
        return {960, maxY};
    }
    // Reached only for a Place value outside the named cases, which falls back to placing the
    // display on the right.
    return {maxX, 0};
}

} // namespace

// One run of the program: its executor, its model and the views that show it.
struct ScenarioWorld::Run {
    // Members are built in declaration order; platformOf reads exec and preferences, and both are
    // declared before platform, so they already exist when it runs.
    explicit Run(SimWorld& world, UserDefaults& defaults, UserDefaults& updaterDefaults)
        : exec(world.executor), preferences(world.desktop.preferenceStore()), platform(platformOf(world)),
          dockSystem(platform.preferences, platform.loader, platform.runningApplications, platform.log),
          wallpapers(exec, world.background, world.desktop.screens(), world.desktop.fileTree(),
                     world.desktop.fileTree()),
          model(AppModelServices{platform, defaults, world.desktop.application(), dockSystem, moverContext,
                                 wallpapers}),
          updater(updaterDefaults, world.desktop.updateFramework(), world.desktop.application(), exec,
                  QStringLiteral("1")),
          dockContents(exec, world.background,
                       {preferences, world.desktop.fileTree(), world.desktop.runningApplications()},
                       world.desktop.fileIcons()),
          services(viewServices(platform, model, updater, world.desktop.application(), wallpapers,
                                dockContents)) {}

    // Copies the world's platform but swaps in this run's executor as main and this run's
    // preference client, so quitting drops only this run's pending work.
    Platform platformOf(SimWorld& world) {
        const Platform p = world.platform();
        return Platform{.main = exec,
                        .background = p.background,
                        .log = p.log,
                        .notifications = p.notifications,
                        .displays = p.displays,
                        .screens = p.screens,
                        .accessibility = p.accessibility,
                        .eventTaps = p.eventTaps,
                        .runLoops = p.runLoops,
                        .preferences = preferences,
                        .loader = p.loader,
                        .runningApplications = p.runningApplications,
                        .files = p.files,
                        .uuids = p.uuids,
                        .wallClock = p.wallClock,
                        .bundle = p.bundle,
                        .system = p.system,
                        .urls = p.urls,
                        .loginItem = p.loginItem,
                        .fileLookup = p.fileLookup,
                        .thumbnails = p.thumbnails,
                        .pointerEvents = p.pointerEvents,
                        .cursor = p.cursor,
                        .fileIcons = p.fileIcons,
                        .reduceMotion = p.reduceMotion};
    }

    ProcessExecutor exec;
    sim::PreferenceClient preferences; // a new process sees the domains afresh
    Platform platform;
    DockMoverContext moverContext;
    DockSystem dockSystem;
    Wallpapers wallpapers;
    AppModel model;
    Updater updater;
    DockContents dockContents;
    ViewServices services;
    // The page exists only after a refresh event that opens the settings window; the panel is made
    // in launch.
    std::unique_ptr<DockPage> page;
    std::unique_ptr<MenuPanel> panel;
};

// What the user chose, as the scenario saw it.
struct ScenarioWorld::Book {
    StyleKey current;                 // the style the user has now
    std::map<QUuid, StyleKey> chosen; // per setup, what the user last had in it
    std::set<StyleKey> everChosen;    // every style the user ever had
    // The setup that was active before the latest change; its `chosen` entry receives `current` on
    // the next change.
    std::optional<QUuid> lastActive;
    bool launching = true;           // the next active setup is the first of a run
    std::set<std::uint64_t> sources; // the mover's event sources seen
    std::vector<ScenarioEvent> events;
    // How many events have been played, quoted in each failure message.
    std::size_t played = 0;

    void have(const StyleKey& style) {
        current = style;
        everChosen.insert(style);
    }
    // A choice made in the setup the model shows as active.
    void choose(const StyleKey& style, const std::optional<QUuid>& active) {
        have(style);
        if (active)
            chosen[*active] = style;
    }
    // On a change, `current` is first saved to the outgoing setup. When the run is past its first
    // active setup, the model remembers Dock styles and the incoming setup is known, the user gets
    // that setup's stored style; otherwise the incoming setup takes `current`. For example, moving
    // from A (bottom 48) to a known B (left 36) makes current left 36, while at launch B would
    // take bottom 48 instead.
    void activeChanged(const std::optional<QUuid>& now, bool remembers) {
        if (lastActive)
            chosen[*lastActive] = current;
        if (now && !launching && remembers && chosen.contains(*now))
            have(chosen[*now]);
        else if (now)
            chosen[*now] = current;
        // Stays true until the first non-empty active setup of the run arrives.
        launching = launching && !now;
        lastActive = now;
    }
};

ScenarioWorld::ScenarioWorld() : m_book(std::make_unique<Book>()) {
    // Two 1920 × 1080 displays sit side by side: display 1 at x 0 and display 2 at x 1920.
    for (DisplayId id : {1u, 2u}) {
        Rect bounds = boundsFor(id);
        bounds.x = id == 1 ? 0 : 1920;
        m_world.desktop.displayWorld().attach(namedDisplay(id, bounds));
    }
    m_world.executor.runUntilIdle();
    // A move that has begun pushes to its end, whatever the Dock does meanwhile: only its start counts.
    m_world.desktop.pointerEvents().setPostObserver([this](const sim::PostedEvent&, std::uint64_t source) {
        // insert's second is true only the first time a source appears, so each move is checked
        // once, at its start; a source of 0 never counts as a move.
        const bool newMove = source != 0 && m_book->sources.insert(source).second;
        if (newMove && !m_world.desktop.dock().isRunning())
            fail(QStringLiteral("a move began while the Dock was away"));
    });
    // Whatever style the Dock system reports at start counts as the user's first choice.
    m_book->have(keyOf(dockSystemOn(m_world).currentStyle()));
}

ScenarioWorld::~ScenarioWorld() {
    // quit runs the clock until idle, so the observer stays set through it and is removed only
    // afterwards.
    quit();
    m_world.desktop.pointerEvents().setPostObserver(nullptr);
}

// Failures are kept once per invariant: a message whose text before " (after event" matches an
// earlier failure is dropped, so only the first occurrence, with its event position, remains.
void ScenarioWorld::fail(const QString& what) {
    const QString where =
        QStringLiteral(" (after event %1 of %2)").arg(m_book->played).arg(m_book->events.size());
    if (std::none_of(m_failures.begin(), m_failures.end(),
                     [&](const QString& f) { return invariantOf(f) == what; }))
        m_failures.push_back(what + where);
}

// Each event's afterMs is a delay from the previous event; the clock advances by it before the
// event is played, and the checks run once the clock is idle.
std::vector<QString> ScenarioWorld::run(const std::vector<ScenarioEvent>& events) {
    m_book->events = events;
    launch();
    checkAlways();
    for (const ScenarioEvent& event : events) {
        m_world.executor.advance(std::chrono::milliseconds(event.afterMs));
        ++m_book->played;
        play(event);
        m_world.executor.runUntilIdle();
        checkAlways();
        // When the SCENARIO_TRACE environment variable is set, one state line is printed after
        // each event.
        if (qEnvironmentVariableIsSet("SCENARIO_TRACE"))
            trace(event);
    }
    m_world.executor.advance(settleTime);
    checkAlways();
    checkSettled();
    return m_failures;
}

void ScenarioWorld::trace(const ScenarioEvent& event) {
    sim::Desktop& desktop = m_world.desktop;
    const AppModel& model = m_run->model;
    const auto on = desktop.dockPlacement().displayId();
    // Prints the clock in seconds, the event's meaning (the text after "// " in describe), then
    // the Dock's real state, the model's and the user's.
    fprintf(stderr, "%8.3f %-50s dock %s on %d %s | model %s on %d status %s | user %s\n",
            std::chrono::duration<double>(m_world.executor.now().time_since_epoch()).count(),
            qPrintable(describe(event).section(QStringLiteral("// "), 1)),
            desktop.dock().isRunning() ? "up" : "DOWN", on ? int(*on) : -1,
            qPrintable(text(realStyle(desktop))), qPrintable(text(keyOf(model.dockStyle()))),
            model.dockDisplayID() ? int(*model.dockDisplayID()) : -1, qPrintable(statusTitle(model)),
            qPrintable(text(m_book->current)));
}

void ScenarioWorld::launch() {
    // m_defaults and m_updaterDefaults belong to ScenarioWorld, so what one run stored is seen by
    // the next run.
    m_run = std::make_unique<Run>(m_world, m_defaults, m_updaterDefaults);
    // A new run's first active setup takes the current style instead of restoring a stored one, so
    // the book must know it is launching again.
    m_book->launching = true;
    m_book->lastActive.reset();
    AppModel& model = m_run->model;
    // The model is the connection's context, so the connection goes away with the run.
    QObject::connect(&model, &AppModel::activeSetupIDChanged, &model, [this, &model] {
        m_book->activeChanged(model.activeSetupID(), model.remembersDockStyle());
    });
    model.start();
    m_run->panel = std::make_unique<MenuPanel>(m_run->services);
    m_world.executor.runUntilIdle();
}

// As the program ends: the model stops, the views go, then whatever the run left pending.
void ScenarioWorld::quit() {
    if (!m_run)
        return;
    // The model stops first, then the views go while the model still exists, then exec drops the
    // pending work, and only after that is the run destroyed.
    m_run->model.stop();
    m_run->panel.reset();
    m_run->page.reset();
    m_run->exec.end();
    m_run.reset();
    // The desktop's own timers keep running; the wrappers this run left with the clock now do
    // nothing.
    m_world.executor.runUntilIdle();
}

void ScenarioWorld::play(const ScenarioEvent& e) {
    sim::Desktop& desktop = m_world.desktop;
    switch (e.what) {
    case Happening::edge:
    case Happening::size:
    case Happening::autohide:
    case Happening::tholm:
        // These four kinds go through userChoice, which updates the book before acting.
        userChoice(e);
        return;
    case Happening::keeping:
        // Keeping is switched through the panel's switch, as a user would.
        m_run->panel->tholmSwitch()->setChecked(e.a != 0);
        return;
    case Happening::restartDock:
        m_run->panel->commandRow(MenuPanel::Command::restartDock)->click();
        return;
    case Happening::restartOutside:
        // The Dock is terminated from outside the program, unlike the panel's restart command.
        desktop.dock().terminate();
        return;
    case Happening::plug:
    case Happening::unplug:
    case Happening::rearrange:
        displayChange(e);
        return;
    case Happening::permission:
        desktop.accessibility().setTrusted(e.a != 0);
        return;
    case Happening::spaces:
        desktop.dock().setDisplaysHaveSeparateSpaces(e.a != 0);
        return;
    case Happening::refresh:
        if (e.a != 0 && !m_run->page) // the settings window opens on its Dock page
            m_run->page = std::make_unique<DockPage>(dockPageServices(m_run->services));
        // Runs for both kinds of refresh, whether or not the settings window was opened.
        refreshOnShow(m_run->model, m_run->wallpapers, &m_run->dockContents);
        return;
    case Happening::relaunchProgram:
        // A relaunch keeps the defaults and the desktop's files, because both live outside the
        // run.
        quit();
        launch();
        return;
    }
}

// What the user has after a choice follows the model's documented rules, read from what it shows.
void ScenarioWorld::userChoice(const ScenarioEvent& e) {
    AppModel& model = m_run->model;
    DockPage* page = m_run->page.get();
    // Starts from the user's current style and changes only the parts the model is expected to act
    // on.
    StyleKey next = m_book->current;
    const StyleKey shown = keyOf(model.dockStyle());
    switch (e.what) {
    case Happening::edge: {
        const auto edge = static_cast<DockEdge>(e.a);
        // An edge choice counts only when it differs from the shown edge, is among the available
        // edges and no move is running; otherwise the unchanged style is still recorded as chosen.
        if (edge != shown.edge && model.availableEdges().contains(edge) && !model.isMoving())
            next.edge = edge;
        m_book->choose(next, model.activeSetupID());
        // The book is updated before the action, so any active-setup change that the action
        // signals already sees the new style as current.
        DockPageActions::selectEdge(model, edge);
        return;
    }
    case Happening::size:
        if (e.a != shown.points)
            next.points = e.a;
        m_book->choose(next, model.activeSetupID());
        dragSize(e.a);
        return;
    case Happening::autohide:
        // Auto-hide counts when it differs from the shown style and, if the page is open, its
        // checkbox is not already in that state, since setting a checkbox to its current state
        // changes nothing.
        if ((e.a != 0) != shown.autohide && (!page || page->controls().autohide->isChecked() != (e.a != 0)))
            next.autohide = e.a != 0;
        m_book->choose(next, model.activeSetupID());
        if (page)
            page->controls().autohide->setChecked(e.a != 0);
        else
            model.setAutohide(e.a != 0);
        return;
    default:
        break;
    }
    // A tholm event names a display by number, so a of 2 refers to "UUID-2".
    const QString uuid = QStringLiteral("UUID-%1").arg(e.a);
    const auto active = model.activeSetup();
    const bool connected = std::any_of(model.displays().begin(), model.displays().end(),
                                       [&](const DisplayInfo& d) { return d.uuid == uuid; });
    // Moving the active setup to another connected display, while no move is running, takes that
    // display's edge when edgeByDisplay has one for it.
    if (active && connected && active->targetDisplayUUID != uuid && !model.isMoving())
        if (const auto edges = model.edgeByDisplay(); edges.contains(uuid))
            next.edge = edges.value(uuid);
    m_book->choose(next, model.activeSetupID());
    DockPageActions::selectDisplay(model, uuid);
}

// The size slider dragged to `points` and let go; without the page, what its drag does.
void ScenarioWorld::dragSize(int points) {
    AppModel& model = m_run->model;
    if (!m_run->page) {
        // Points map to a tile size of (points − 16) / 112, so 16 gives 0, 128 gives 1.0, and 48
        // gives 32 / 112 ≈ 0.286.
        model.setTileSize((points - 16) / 112.0);
        DockPageActions::sizeEditingChanged(model, false);
        return;
    }
    QSlider* slider = m_run->page->controls().size;
    slider->setSliderDown(true);
    // The slider counts tenths of a point above 16, so 48 pt sets 320; holding the slider down
    // around setValue gives the page both a drag and a release.
    slider->setValue((points - 16) * 10);
    slider->setSliderDown(false);
}

void ScenarioWorld::displayChange(const ScenarioEvent& e) {
    sim::DisplayWorld& world = m_world.desktop.displayWorld();
    const auto id = static_cast<DisplayId>(e.a);
    const bool attached = world.display(id) != nullptr;
    // A plug acts only when the display is absent; unplug and rearrange act only when it is
    // attached and is not the last display.
    if (e.what == Happening::plug && !attached) {
        Rect bounds = boundsFor(id);
        // e.b holds the Place, as an integer.
        const Point origin = placeAgainst(world, id, static_cast<Place>(e.b));
        bounds.x = origin.x;
        bounds.y = origin.y;
        world.attach(namedDisplay(id, bounds));
    } else if (e.what == Happening::unplug && attached && world.displays().size() > 1) {
        world.detach(id);
    } else if (e.what == Happening::rearrange && attached && world.displays().size() > 1) {
        world.moveTo(id, placeAgainst(world, id, static_cast<Place>(e.b)));
    }
}

// No setup, in the model or in the file, ever holds a style the user never had.
void ScenarioWorld::checkAlways() {
    if (!m_run)
        return;
    // Every setup's style must be one that the book ever recorded as the user's.
    auto check = [this](const std::vector<DisplaySetup>& setups, const char* where) {
        for (const DisplaySetup& setup : setups)
            if (!m_book->everChosen.contains(keyOf(setup.dock)))
                fail(QStringLiteral("%1 holds a style nobody chose: %2")
                         .arg(QLatin1String(where), text(keyOf(setup.dock))));
    };
    check(m_run->model.setups(), "a setup of the model");
    // The file lives at userDataFolder/folderName/fileName; a read that yields no bytes skips the
    // file check here, and checkFile reports that case instead.
    const QString path = *m_world.desktop.files().userDataFolder() + QLatin1Char('/') +
                         SetupStore::folderName + QLatin1Char('/') + SetupStore::fileName;
    const auto bytes = m_world.desktop.files().readWholeFile(path, SetupStore::fileLimit);
    if (const auto* content = std::get_if<QByteArray>(&bytes))
        check(decodeSetups(*content).setups, "a setup in the file");
}

void ScenarioWorld::checkSettled() {
    sim::Desktop& desktop = m_world.desktop;
    const AppModel& model = m_run->model;
    if (!desktop.dock().isRunning()) {
        fail(QStringLiteral("the Dock is down"));
        return;
    }
    const sim::DockPlacement& placement = desktop.dockPlacement();
    const StyleKey real = realStyle(desktop);
    // Two comparisons are made: the Dock against the model, and the Dock against what the user
    // chose.
    if (real != keyOf(model.dockStyle()))
        fail(QStringLiteral("the Dock has %1, the model %2").arg(text(real), text(keyOf(model.dockStyle()))));
    if (m_book->current != real)
        fail(QStringLiteral("the Dock has %1, the user chose %2").arg(text(real), text(m_book->current)));
    checkViews();
    checkFile();
    const TholmStatus status = model.status();
    const auto target = model.targetDisplay();
    const auto dockOn = placement.displayId();
    auto on = [](std::optional<DisplayId> id) { return id ? QString::number(*id) : QStringLiteral("none"); };
    // "Tholmed" requires the Dock to be on the model's target display.
    if (status == TholmStatus::tholmed && (!target || dockOn != target->id))
        fail(QStringLiteral("\"%1\" while the Dock is on display %2").arg(statusTitle(model), on(dockOn)));
    if ((status == TholmStatus::tholmed || status == TholmStatus::failed) && model.dockDisplayID() != dockOn)
        fail(QStringLiteral("the model finds the Dock on display %1, it is on %2")
                 .arg(on(model.dockDisplayID()), on(dockOn)));
    // When separate Spaces are on and the process is trusted, settling as failed or moving counts
    // as a failure.
    const bool mayMove =
        desktop.dock().displaysHaveSeparateSpaces() && desktop.accessibility().isProcessTrusted();
    if (mayMove && (status == TholmStatus::failed || status == TholmStatus::moving))
        fail(QStringLiteral("settled as \"%1\"").arg(statusTitle(model)));
}

// The Dock page and the panel show what the model holds.
void ScenarioWorld::checkViews() {
    const AppModel& model = m_run->model;
    const MenuPanel& panel = *m_run->panel;
    const QString title = statusTitle(model);
    const DockStyle& style = model.dockStyle();
    if (panel.statusLabel()->text() != title)
        fail(QStringLiteral("the panel shows \"%1\", the model is \"%2\"")
                 .arg(panel.statusLabel()->text(), title));
    if (panel.edgePicker()->selection() != style.edge)
        fail(
            QStringLiteral("the panel shows the %1 edge").arg(storedString(panel.edgePicker()->selection())));
    if (panel.tholmSwitch()->isChecked() != model.isTholmEnabled())
        fail(QStringLiteral("the panel's switch does not show the model's keeping"));
    if (!m_run->page)
        return;
    const DockPage::Controls& c = m_run->page->controls();
    if (c.statusTitle->text() != title)
        fail(QStringLiteral("the page shows \"%1\", the model is \"%2\"").arg(c.statusTitle->text(), title));
    if (c.edgePicker->selection() != style.edge)
        fail(QStringLiteral("the page shows the %1 edge").arg(storedString(c.edgePicker->selection())));
    // The slider's value must equal the model's tile size times sizeSteps, rounded.
    if (c.size->value() != std::lround(style.tileSize * DockPage::sizeSteps))
        fail(QStringLiteral("the page's size is %1 steps, the model's %2")
                 .arg(c.size->value())
                 .arg(style.tileSize));
    if (c.autohide->isChecked() != style.autohide)
        fail(QStringLiteral("the page's auto-hide is %1").arg(c.autohide->isChecked() ? "on" : "off"));
    if (c.keepDock->isChecked() != model.isTholmEnabled())
        fail(QStringLiteral("the page's switch does not show the model's keeping"));
}

// The active setup in the file holds what the user last had in it.
void ScenarioWorld::checkFile() {
    const AppModel& model = m_run->model;
    const QString path = *m_world.desktop.files().userDataFolder() + QLatin1Char('/') +
                         SetupStore::folderName + QLatin1Char('/') + SetupStore::fileName;
    const auto bytes = m_world.desktop.files().readWholeFile(path, SetupStore::fileLimit);
    const auto* content = std::get_if<QByteArray>(&bytes);
    // A missing file, or a model with no active setup, is a failure at settle time.
    if (!content || !model.activeSetupID()) {
        fail(QStringLiteral("no file or no active setup"));
        return;
    }
    const auto setups = decodeSetups(*content).setups;
    const auto active = std::find_if(setups.begin(), setups.end(),
                                     [&](const DisplaySetup& s) { return s.id == *model.activeSetupID(); });
    if (active == setups.end()) {
        fail(QStringLiteral("the active setup is not in the file"));
        return;
    }
    const auto chosen = m_book->chosen.find(active->id);
    // The active setup's stored style must equal what the book last recorded for that setup; a
    // setup the book never saw fails, and the message then says "nothing".
    if (chosen == m_book->chosen.end() || keyOf(active->dock) != chosen->second)
        fail(QStringLiteral("the file holds %1 for the active setup, the user chose %2")
                 .arg(text(keyOf(active->dock)),
                      chosen == m_book->chosen.end() ? QStringLiteral("nothing") : text(chosen->second)));
}

QString describe(const ScenarioEvent& e) {
    // Indexed by Happening's integer value, so the order here has to follow the enum's
    // declaration.
    static const char* kinds[] = {"edge",        "size",           "autohide", "tholm",          "keeping",
                                  "restartDock", "restartOutside", "plug",     "unplug",         "rearrange",
                                  "permission",  "spaces",         "refresh",  "relaunchProgram"};
    static const char* edges[] = {"left", "bottom", "right"};
    QString meaning;
    switch (e.what) {
    case Happening::edge:
        // a is clamped to 0–2, so an out-of-range edge prints as left or right.
        meaning = QStringLiteral("choose the %1 edge").arg(QLatin1String(edges[std::clamp(e.a, 0, 2)]));
        break;
    case Happening::size:
        meaning = QStringLiteral("size %1 pt").arg(e.a);
        break;
    case Happening::autohide:
        meaning = QStringLiteral("auto-hide %1").arg(e.a ? "on" : "off");
        break;
    case Happening::tholm:
        meaning = QStringLiteral("tholm to display %1").arg(e.a);
        break;
    case Happening::keeping:
        meaning = QStringLiteral("keeping %1").arg(e.a ? "on" : "off");
        break;
    case Happening::plug:
    case Happening::rearrange:
        meaning = QStringLiteral("%1 display %2 %3 the others")
                      .arg(e.what == Happening::plug ? "plug" : "move")
                      .arg(e.a)
                      .arg(QLatin1String(placeName(e.b)));
        break;
    case Happening::unplug:
        meaning = QStringLiteral("unplug display %1").arg(e.a);
        break;
    case Happening::permission:
        meaning = QStringLiteral("permission %1").arg(e.a ? "given" : "taken");
        break;
    case Happening::refresh:
        meaning = e.a ? QStringLiteral("the settings window shown") : QStringLiteral("the panel shown");
        break;
    case Happening::spaces:
        meaning = QStringLiteral("separate Spaces %1").arg(e.a ? "on" : "off");
        break;
    default:
        meaning = QLatin1String(kinds[static_cast<int>(e.what)]);
        break;
    }
    // Produces an initializer line ready to paste back into a test, such as {1200, H::size, 48,
    // 0}, // size 48 pt.
    return QStringLiteral("{%1, H::%2, %3, %4}, // %5")
        .arg(e.afterMs)
        .arg(QLatin1String(kinds[static_cast<int>(e.what)]))
        .arg(e.a)
        .arg(e.b)
        .arg(meaning);
}

QString invariantOf(const QString& failure) {
    // Returns the message up to " (after event", which is the part that names the broken
    // invariant.
    return failure.section(QStringLiteral(" (after event"), 0, 0);
}

std::vector<ScenarioEvent> reduce(std::vector<ScenarioEvent> events, const QString& invariant) {
    auto stillBreaks = [&](const std::vector<ScenarioEvent>& candidate) {
        ScenarioWorld world;
        for (const QString& failure : world.run(candidate))
            if (invariantOf(failure) == invariant)
                return true;
        return false;
    };
    // Passes repeat until one pass deletes nothing; each candidate list is tried in a fresh
    // ScenarioWorld.
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (std::size_t i = 0; i < events.size(); ++i) {
            auto candidate = events;
            // The deleted event's delay is added to the next one, so later events keep their
            // absolute times; delays of 100, 200 and 300 with the second removed become 100 and
            // 500.
            if (i + 1 < candidate.size()) // the later events keep their times
                candidate[i + 1].afterMs += candidate[i].afterMs;
            candidate.erase(candidate.begin() + std::ptrdiff_t(i));
            if (stillBreaks(candidate)) {
                events = std::move(candidate);
                shorter = true;
                // After the loop's increment, the same index is tried again, now holding the next
                // event; when i is 0, the unsigned wrap-around brings it back to 0.
                --i;
            }
        }
    }
    return events;
}

QString describe(const std::vector<ScenarioEvent>& events) {
    QString all;
    for (const ScenarioEvent& e : events)
        all += QStringLiteral("    ") + describe(e) + QLatin1Char('\n');
    return all;
}

std::vector<ScenarioEvent> randomScenario(std::uint32_t seed) {
    // The same seed always gives the same list.
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    static const int sizes[] = {24, 36, 48, 64, 80, 128};
    // Each list has 5 to 40 events, each coming 0 to 3000 ms after the one before.
    std::vector<ScenarioEvent> events(static_cast<std::size_t>(pick(5, 40)));
    for (ScenarioEvent& e : events) {
        e.afterMs = pick(0, 3000);
        // The kind is drawn uniformly from integer 0 up to relaunchProgram's value.
        e.what = static_cast<Happening>(pick(0, static_cast<int>(Happening::relaunchProgram)));
        switch (e.what) {
        case Happening::edge:
            e.a = pick(0, 2);
            break;
        case Happening::size:
            e.a = sizes[pick(0, 5)];
            break;
        case Happening::tholm:
        case Happening::unplug:
            e.a = pick(1, 3);
            break;
        case Happening::plug:
            // A plug names display 2 or 3, never display 1; e.b picks one of the five placements.
            e.a = pick(2, 3);
            e.b = pick(0, 4);
            break;
        case Happening::rearrange:
            e.a = pick(1, 3);
            e.b = pick(0, 4);
            break;
        case Happening::autohide:
        case Happening::refresh:
        case Happening::keeping:
        case Happening::permission:
        case Happening::spaces:
            e.a = pick(0, 1);
            break;
        default:
            break;
        }
    }
    return events;
}

} // namespace plenthorn::testing
