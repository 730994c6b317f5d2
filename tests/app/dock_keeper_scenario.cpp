/*
 * Drives the program against a simulated desktop through a list of scenario events and checks what
 * it shows and stores. ScenarioWorld owns the simulated world and a Run for each launch of the
 * program, holding its executor, model and views. A Book records what the user chose as the
 * scenario sees it, and Samples track how long the status and menu-bar picture have shown
 * something false. run launches the program, plays each event after its delay while sampling every
 * 100 ms, then settles and checks the final state, returning one failure string per broken
 * invariant. reduce shrinks a failing list while the same invariant still breaks, and
 * randomScenario builds weighted random lists from a seed.
 */
#include "app/dock_keeper_scenario.h"

#include "app/app_model.h"
#include "app/dock_keeper.h"
#include "app/status_texts.h"
#include "app/updater.h"
#include "common/sim_dock_system.h"
#include "engine/setups_codec.h"
#include "menubar/menu_bar_label.h"
#include "menubar/menu_panel.h"
#include "menubar/menu_row_button.h"
#include "platform/tile_size.h"
#include "support/memory_user_defaults.h"
#include "support/sim_displays.h"
#include "views/dock_contents.h"
#include "views/edge_picker.h"
#include "views/refresh_on_show.h"
#include "views/status_image.h"
#include "views/view_services.h"
#include "windows/general_page.h"
#include "windows/onboarding_window.h"
#include "windows/page_services.h"
#include "windows/setups_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>

#include <map>
#include <mutex>
#include <random>
#include <set>

namespace plenthorn::testing {

namespace {

// Past the slowest Dock relaunch, its bar, the recovery and the temporary auto-hide's timeout.
constexpr Duration settleTime = seconds(30);
// advance never steps the clock further than this between samples, so something false is noticed
// within 100 ms of when it starts.
constexpr Duration sampleEvery = std::chrono::milliseconds(100);
// How long the status or the menu-bar picture may show something false before it must be true again:
// past a relaunch's 1.5 s wait, the enforcement's delays and a move held up by a held mouse button.
constexpr Duration mayShowFalseFor = seconds(12);

// The executor of one run of the program on the desktop's clock. Quitting drops what that run left
// pending, as the end of its process does, while the desktop's own timers go on.
class ProcessExecutor final : public Executor {
public:
    // Every piece of work goes to the shared clock wrapped by hold, so this executor can drop its
    // own work on end while the clock and the desktop's other work carry on.
    explicit ProcessExecutor(VirtualExecutor& clock) : m_clock(clock) {}
    // Destroying the executor ends it; a second end, after quit has already called it, finds no
    // slots and returns at once.
    ~ProcessExecutor() override { end(); }
    ProcessExecutor(const ProcessExecutor&) = delete;
    ProcessExecutor& operator=(const ProcessExecutor&) = delete;

    Instant now() const override { return m_clock.now(); }
    void post(Work work) override { m_clock.post(hold(std::move(work))); }
    void postFromAnyThread(Work work) override { m_clock.postFromAnyThread(hold(std::move(work))); }
    TimerId scheduleAt(Instant when, Work work) override {
        return m_clock.scheduleAt(when, hold(std::move(work)));
    }
    // The id goes straight to the clock, since scheduleAt hands back the clock's own id unchanged.
    bool cancelTimer(TimerId id) override { return m_clock.cancelTimer(id); }

    // Destroys every piece of work still pending (suspended tasks are freed now, while what they
    // refer to exists); later work is dropped.
    void end() {
        // Each pass collects the live slots under the lock and resets them outside it, so a
        // destructor run by reset can post through hold without deadlocking on m_mutex; passes
        // repeat until one finds nothing live.
        for (;;) {
            // Strong references keep each slot alive between releasing the lock and resetting it,
            // even if the clock runs or drops its wrapper meanwhile.
            std::vector<std::shared_ptr<Slot>> live;
            {
                std::lock_guard lock(m_mutex);
                // Set before collecting, so any hold from now on turns its work into a no-op and
                // adds no slot.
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

    // The work lives in a shared slot owned by the wrapper given to the clock, and the executor
    // keeps only a weak reference to it. A slot therefore lasts exactly as long as the clock still
    // holds its wrapper. end can empty a slot the clock still has queued, and the wrapper then
    // finds it empty and does nothing.
    Work hold(Work work) {
        auto slot = std::make_shared<Slot>(std::move(work));
        {
            std::lock_guard lock(m_mutex);
            // After end, work posted by the finished run is replaced by a no-op and never runs.
            if (m_ended)
                return [] {};
            // Expired references are pruned only once there are more than 64 and at least twice as
            // many as the last prune left. For example, with 40 left last time, the next prune
            // waits until there are more than 80. This spreads the cost of pruning over many
            // posts.
            if (m_slots.size() > 64 && m_slots.size() > 2 * m_liveAtPrune)
                prune();
            m_slots.push_back(slot);
        }
        // The work is moved out and the slot emptied before the call, so it runs at most once, and
        // an end during the call finds nothing to destroy.
        return [slot] {
            if (!*slot)
                return;
            Work due = std::move(**slot);
            slot->reset();
            due();
        };
    }
    void prune() {
        std::erase_if(m_slots, [](const std::weak_ptr<Slot>& s) { return s.expired(); });
        m_liveAtPrune = m_slots.size();
    }

    VirtualExecutor& m_clock;
    // Guards the slots, the prune count and the ended flag, since postFromAnyThread can reach hold
    // from another thread.
    std::mutex m_mutex;
    std::vector<std::weak_ptr<Slot>> m_slots;
    // The number of slots the last prune kept, the base for deciding when to prune again.
    std::size_t m_liveAtPrune = 0;
    bool m_ended = false;
};

// The parts of a Dock style the scenario compares, with a defaulted ordering so it can key maps
// and sets.
struct StyleKey {
    DockEdge edge = DockEdge::bottom;
    int points = 0;
    bool autohide = false;
    auto operator<=>(const StyleKey&) const = default;
};

// A tile size that is no whole number of points becomes -1, which differs from every size the
// scenario picks.
StyleKey keyOf(const DockStyle& style) {
    return {style.edge, wholeTilePoints(style.tileSize).value_or(-1), style.autohide};
}

// The Dock's style as the Dock itself has it.
StyleKey realStyle(sim::Desktop& desktop) {
    const auto edge = desktop.dockPlacement().edge();
    // Any placement other than left or right is taken as bottom.
    const DockEdge realEdge = edge == sim::DockPlacement::Edge::left    ? DockEdge::left
                              : edge == sim::DockPlacement::Edge::right ? DockEdge::right
                                                                        : DockEdge::bottom;
    return {realEdge, wholeTilePoints(desktop.dock().tileSize()).value_or(-1), desktop.dock().autohide()};
}

// Renders a key for failure messages and traces: the edge's stored string, the points with " pt",
// then " auto-hide" when set.
QString text(const StyleKey& k) {
    return QStringLiteral("%1 %2 pt%3")
        .arg(storedString(k.edge))
        .arg(k.points)
        .arg(k.autohide ? QStringLiteral(" auto-hide") : QString());
}

// Names the place number a plug or rearrange event carries in b, for describe only; a number
// outside 0 to 4 shows "?".
const char* placeName(int place) {
    static const char* names[] = {"right of", "left of", "below", "above", "below, half along,"};
    return place >= 0 && place < 5 ? names[place] : "?";
}

// Display 3 is 1440 by 900 and every other display is 1920 by 1080; the origin stays at 0,0 for
// the caller to set.
Rect boundsFor(DisplayId id) {
    return id == 3 ? Rect{0, 0, 1440, 900} : Rect{0, 0, 1920, 1080};
}

// Where `id` goes against the other displays: beyond all of them, so nothing overlaps.
Point placeAgainst(const sim::DisplayWorld& world, DisplayId id, Place place) {
    // The bounding box of all other displays; with none, it stays 0,0 to 0,0.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    for (const sim::SimDisplay& d : world.displays()) {
        if (d.id == id)
            continue;
        const Rect r = world.boundsOf(d);
        // The first display seeds the box instead of being merged with the zeros, so a layout
        // lying wholly away from the origin is not stretched to include it.
        minX = any ? std::min(minX, r.minX()) : r.minX();
        maxX = any ? std::max(maxX, r.maxX()) : r.maxX();
        minY = any ? std::min(minY, r.minY()) : r.minY();
        maxY = any ? std::max(maxY, r.maxY()) : r.maxY();
        any = true;
    }
    const Rect size = boundsFor(id);
    // Right and left align the new display's top with y 0, while below and above align its left
    // edge with x 0; belowHalf starts at x 960. For example, with displays 1 and 2 side by side at
    // x 0 and 1920, plugging 3 to the right puts it at 3840,0 and plugging it above puts it at
    // 0,-900.
    switch (place) {
    case Place::right:
        return {maxX, 0};
    case Place::left:
        return {minX - size.width, 0};
    case Place::below:
        return {0, maxY};
    case Place::above:
        return {0, minY - size.height};
    case Place::belowHalf:
        return {960, maxY};
    }
    // Reached only for a value outside the enumeration, such as a cast from an event's b can give;
    // it places the display to the right.
    return {maxX, 0};
}

} // namespace

// One run of the program: its executor, its model and the views that show it.
struct ScenarioWorld::Run {
    // Members are built in declaration order, and the initialiser list relies on that order.
    // platformOf needs exec and preferences; dockSystem needs platform; model needs moverContext
    // and wallpapers; services needs everything before it. Reordering the fields would hand
    // members that are not yet built to these constructors.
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

    // Copies the world's platform but sends main-thread work through this run's ProcessExecutor
    // and preference reads through this run's own client. Quitting can then drop only this run's
    // work; every other service is shared with the desktop.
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

    // Declared first, so it exists before any member that posts through it and is destroyed after
    // all of them.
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
    // The views are made on demand by events, and quit drops them before ending the executor's
    // pending work.
    std::unique_ptr<MenuBarLabel> label;
    std::unique_ptr<DockPage> page;
    std::unique_ptr<SetupsPage> setupsPage;
    std::unique_ptr<GeneralPage> generalPage;
    std::unique_ptr<MenuPanel> panel;
    std::unique_ptr<OnboardingWindow> welcome;
    // Set when the welcome window asks to be dismissed or is closed; welcomeEvent then destroys
    // the window.
    bool welcomeDismissed = false;
};

// What the user chose, as the scenario saw it.
struct ScenarioWorld::Book {
    StyleKey current;                              // the style the user has now
    std::map<QUuid, StyleKey> chosen;              // per setup, what the user last had in it
    std::map<QUuid, QString> target;               // per setup, the display the Dock is kept on
    std::map<QUuid, std::optional<QString>> named; // per setup, the name the user gave it
    // Setups the user forgot; checkSetups fails if one shows up again in the model or the file.
    std::set<QUuid> forgotten;
    std::set<StyleKey> everChosen; // every style the user ever had
    // The setup that was active at the model's last report, cleared at each launch so the first
    // report leaves no setup behind.
    std::optional<QUuid> lastActive;
    bool launching = true;           // the next active setup is the first of a run
    bool changedOutside = false;     // the Dock's style changed outside since the program last looked
    std::optional<bool> onboarding;  // whether the welcome is still to be finished
    std::set<std::uint64_t> sources; // the mover's event sources seen
    std::optional<Instant> launchAt; // the program is away until then
    std::vector<ScenarioEvent> events;
    // How many events have been played, shown in each failure message as its position.
    std::size_t played = 0;

    // Each style the user ever has lands in everChosen, the set checkAlways holds every stored
    // setup against.
    void have(const StyleKey& style) {
        current = style;
        everChosen.insert(style);
    }
    // A choice made in the setup the model shows as active, kept in it when the program saves it
    // there (a change of edge or auto-hide, the size slider let go): with the appearance not
    // remembered, a setup keeps its own until then.
    void choose(const StyleKey& style, const std::optional<QUuid>& active, bool saved = true) {
        have(style);
        if (active && saved)
            chosen[*active] = style;
    }
    // Leaving a setup keeps the Dock's style in it; entering one that exists restores its style when
    // the user has the appearance remembered, else the Dock keeps what it has.
    void activeChanged(const std::optional<QUuid>& now, bool remembers) {
        // Trace: the user has 48 pt in setup A and moves to setup B, which already holds 64 pt. A
        // keeps 48. With remembering on, the user now has 64. With it off, the user keeps 48 and B
        // goes on holding 64 until it is left again.
        if (lastActive)
            chosen[*lastActive] = current;
        const bool known = now && chosen.contains(*now);
        // Right after a launch, a setup already known does not restore its own style; it takes the
        // Dock's present style, as an unknown setup does.
        if (known && !launching) {
            if (remembers)
                have(chosen[*now]);
        } else if (now) {
            chosen[*now] = current;
        }
        // launching stays set until some setup is active, so a launch whose first report has no
        // setup still treats the next active setup as the first.
        launching = launching && !now;
        lastActive = now;
    }
};

// The status and the menu-bar picture as sampled, and since when each thing they show is false.
struct ScenarioWorld::Samples {
    // For each false thing, the time of the first sample in the unbroken run of samples that found
    // it false.
    std::map<QString, Instant> falseSince;
    // Set whenever the label reports a change, so the picture is read again only at the next
    // sample after a change.
    bool pictureStale = true;
    std::optional<std::pair<DockEdge, bool>> picture; // the edge drawn, and the bar drawn held
};

namespace {

// The picture of each edge, held or not, as the menu bar draws it without an update pending.
std::optional<std::pair<DockEdge, bool>> readPicture(const QImage& image) {
    // Built once from statusImage: the six pictures for the left, bottom and right edges, held or
    // not. An image equal to none of them gives no value.
    static const auto pictures = [] {
        std::vector<std::pair<std::pair<DockEdge, bool>, QImage>> all;
        for (DockEdge edge : {DockEdge::left, DockEdge::bottom, DockEdge::right})
            for (bool held : {false, true})
                all.push_back({{edge, held}, statusImage(edge, held, false)});
        return all;
    }();
    for (const auto& [shows, picture] : pictures)
        if (picture == image)
            return shows;
    return std::nullopt;
}

// Rename choices, picked by an event's b clamped to 0 to 4: empty, plain, padded with spaces,
// containing markup, and made of escaped non-ASCII characters.
const QString names[] = {QString(), QStringLiteral("Desk"), QStringLiteral("  Home  "),
                         QStringLiteral("<b>Office</b>"), QStringLiteral("\u05e9\u05d5\u05dc\u05d7\u05df")};

} // namespace

ScenarioWorld::ScenarioWorld() : m_book(std::make_unique<Book>()), m_samples(std::make_unique<Samples>()) {
    // The world starts with displays 1 and 2 side by side, each 1920 wide, and the desktop settles
    // before any run exists.
    for (DisplayId id : {1u, 2u}) {
        Rect bounds = boundsFor(id);
        bounds.x = id == 1 ? 0 : 1920;
        m_world.desktop.displayWorld().attach(namedDisplay(id, bounds));
    }
    m_world.executor.runUntilIdle();
    // A move begins only while the Dock runs, and none pushes on once it has gone; only putting the
    // pointer back where it is may come after.
    m_world.desktop.pointerEvents().setPostObserver(
        [this](const sim::PostedEvent& event, std::uint64_t source) {
            // Every nonzero source is recorded even while the Dock runs, so only a source never
            // seen before counts as a new move.
            const bool newMove = source != 0 && m_book->sources.insert(source).second;
            if (source == 0 || m_world.desktop.dock().isRunning())
                return;
            const bool push = event.delta.x != 0 || event.delta.y != 0;
            const Point at = m_world.desktop.pointer().location();
            // For example, with the pointer at 500,300, an event at 500,300 with no delta is a
            // put-back; the same event at 501,300 from a new source fails.
            const bool putsBack = !push && event.location.x == at.x && event.location.y == at.y;
            if (newMove && !putsBack)
                fail(QStringLiteral("a move began while the Dock was away"));
            if (push)
                fail(QStringLiteral("a move pushed while the Dock was away"));
        });
    // The user starts with whatever style the Dock has, so that style counts as chosen.
    m_book->have(keyOf(dockSystemOn(m_world).currentStyle()));
}

ScenarioWorld::~ScenarioWorld() {
    // The observer is removed only after quit, whose final runUntilIdle still lets the desktop
    // post pointer events that the observer checks.
    quit();
    m_world.desktop.pointerEvents().setPostObserver(nullptr);
}

// Records each invariant once: a failure whose text before " (after event" matches an earlier one
// is dropped, so the list keeps the first time each invariant broke.
void ScenarioWorld::fail(const QString& what) {
    const QString where =
        QStringLiteral(" (after event %1 of %2)").arg(m_book->played).arg(m_book->events.size());
    if (std::none_of(m_failures.begin(), m_failures.end(),
                     [&](const QString& f) { return invariantOf(f) == what; }))
        m_failures.push_back(what + where);
}

// Time passes in steps, the status sampled after each; the program launches when it is due.
void ScenarioWorld::advance(Duration by) {
    VirtualExecutor& clock = m_world.executor;
    // Trace: advancing 250 ms with a launch due at 120 ms steps 100, then 20 (launching), then
    // 100, then 30, sampling after each step.
    const Instant end = clock.now() + by;
    while (clock.now() < end) {
        Instant next = std::min(end, clock.now() + sampleEvery);
        if (m_book->launchAt)
            next = std::min(next, std::max(clock.now(), *m_book->launchAt));
        clock.advance(next - clock.now());
        if (m_book->launchAt && clock.now() >= *m_book->launchAt) {
            m_book->launchAt.reset();
            launch();
        }
        sample();
    }
}

std::vector<QString> ScenarioWorld::run(const std::vector<ScenarioEvent>& events) {
    m_book->events = events;
    launch();
    checkAlways();
    for (const ScenarioEvent& event : events) {
        // Each event waits its afterMs, during which launches and samples go on. The clock then
        // runs until idle before the checks, so they see the state the event leads to.
        advance(std::chrono::milliseconds(event.afterMs));
        ++m_book->played;
        play(event);
        m_world.executor.runUntilIdle();
        checkAlways();
        // Setting SCENARIO_TRACE prints one line per played event to stderr.
        if (qEnvironmentVariableIsSet("SCENARIO_TRACE"))
            trace(event);
    }
    settle();
    checkAlways();
    checkSettled();
    return m_failures;
}

// The user lets go of what they hold, the program and the Dock come back, and the user looks at the
// panel once if the Dock's style changed outside since the program last read it.
void ScenarioWorld::settle() {
    sim::Desktop& desktop = m_world.desktop;
    // An event with a 0 lets the button go, and b picks the left (0) or right (1) button; both are
    // released so nothing stays held while settling.
    for (int button : {0, 1})
        play({0, Happening::button, 0, button});
    // A slider still held is let go at its present value. The slider holds ten steps per point
    // above 16, so value 320 gives 48 pt.
    if (m_run && m_run->page && m_run->page->controls().size->isSliderDown())
        play({0, Happening::sizeDragEnd, m_run->page->controls().size->value() / 10 + 16, 0});
    // A pending launch happens first, so the settle time below counts from the program's return.
    if (m_book->launchAt)
        advance(*m_book->launchAt - m_world.executor.now());
    advance(settleTime);
    // A Dock the scenario left down is let up and launched, so the settled checks find it running.
    if (!desktop.dock().isRunning()) {
        desktop.dock().setStaysDown(false);
        desktop.dock().launch();
        advance(settleTime);
    }
    // The user owes the panel a look only while a style change made outside has not yet been read.
    if (m_book->changedOutside) {
        play({0, Happening::refresh, 0, 0});
        advance(settleTime);
    }
}

// Prints the time, the meaning part of describe's text, and the Dock's state, display and style.
// When the program runs, it also prints the model's style, display and status title. The user's
// style comes last, and -1 stands for no display.
void ScenarioWorld::trace(const ScenarioEvent& event) {
    sim::Desktop& desktop = m_world.desktop;
    const auto on = desktop.dockPlacement().displayId();
    if (!m_run) {
        fprintf(stderr, "%8.3f %-50s dock %s on %d %s | program away | user %s\n",
                std::chrono::duration<double>(m_world.executor.now().time_since_epoch()).count(),
                qPrintable(describe(event).section(QStringLiteral("// "), 1)),
                desktop.dock().isRunning() ? "up" : "DOWN", on ? int(*on) : -1,
                qPrintable(text(realStyle(desktop))), qPrintable(text(m_book->current)));
        return;
    }
    const AppModel& model = m_run->model;
    fprintf(stderr, "%8.3f %-50s dock %s on %d %s | model %s on %d status %s | user %s\n",
            std::chrono::duration<double>(m_world.executor.now().time_since_epoch()).count(),
            qPrintable(describe(event).section(QStringLiteral("// "), 1)),
            desktop.dock().isRunning() ? "up" : "DOWN", on ? int(*on) : -1,
            qPrintable(text(realStyle(desktop))), qPrintable(text(keyOf(model.dockStyle()))),
            model.dockDisplayID() ? int(*model.dockDisplayID()) : -1, qPrintable(statusTitle(model)),
            qPrintable(text(m_book->current)));
}

void ScenarioWorld::launch() {
    // Each launch builds a new executor, model and views over the same desktop and the same stored
    // defaults.
    m_run = std::make_unique<Run>(m_world, m_defaults, m_updaterDefaults);
    m_book->launching = true;
    m_book->lastActive.reset();
    m_book->changedOutside = false; // the launch reads the Dock's style
    AppModel& model = m_run->model;
    // Connected before start, so the setups and active setup the model reports while starting are
    // already recorded.
    QObject::connect(&model, &AppModel::activeSetupIDChanged, &model, [this, &model] {
        m_book->activeChanged(model.activeSetupID(), model.remembersDockStyle());
    });
    QObject::connect(&model, &AppModel::setupsChanged, &model, [this] { noteSetups(); });
    model.start();
    noteSetups();
    // Only the first launch reads whether the welcome is needed; later runs are checked against
    // it, and welcomeEvent sets it false once the welcome is finished.
    if (!m_book->onboarding)
        m_book->onboarding = model.needsOnboarding();
    m_run->label = std::make_unique<MenuBarLabel>(model, m_run->updater, m_run->platform.notifications,
                                                  m_world.desktop.application());
    QObject::connect(m_run->label.get(), &MenuBarLabel::changed, m_run->label.get(),
                     [this] { m_samples->pictureStale = true; });
    // The new label's picture is read at the next sample.
    m_samples->pictureStale = true;
    m_run->panel = std::make_unique<MenuPanel>(m_run->services);
    m_world.executor.runUntilIdle();
}

// As the program ends: the model stops, the views go, then whatever the run left pending.
void ScenarioWorld::quit() {
    if (!m_run)
        return;
    // The model stops first and the views that use it go next. Only then is the run's pending work
    // destroyed, while the model and services it may refer to still exist.
    m_run->model.stop();
    m_run->welcome.reset();
    m_run->panel.reset();
    m_run->page.reset();
    m_run->setupsPage.reset();
    m_run->generalPage.reset();
    m_run->label.reset();
    m_run->exec.end();
    m_run.reset();
    // Falseness from the ended run does not carry over into the next one.
    m_samples->falseSince.clear();
    m_samples->picture.reset();
    m_world.executor.runUntilIdle();
}

// Setups the scenario has not seen yet keep the display and the name the model gave them.
void ScenarioWorld::noteSetups() {
    // The first sight of a setup fixes its expected display and name; after that only the
    // scenario's own tholm and rename events change them.
    for (const DisplaySetup& setup : m_run->model.setups()) {
        if (m_book->target.contains(setup.id))
            continue;
        m_book->target[setup.id] = setup.targetDisplayUUID;
        m_book->named[setup.id] = setup.customName;
    }
}

void ScenarioWorld::play(const ScenarioEvent& e) {
    sim::Desktop& desktop = m_world.desktop;
    // Events on the desktop and the Dock happen whether the program runs or not.
    switch (e.what) {
    case Happening::restartOutside:
    case Happening::dockCrash:
    case Happening::dockStaysDown:
    case Happening::dockLaunch:
    case Happening::refuseRestart:
    case Happening::styleOutside:
        dockEvent(e);
        return;
    case Happening::plug:
    case Happening::unplug:
    case Happening::rearrange:
    case Happening::mirror:
        displayChange(e);
        return;
    case Happening::permission:
        desktop.accessibility().setTrusted(e.a != 0);
        return;
    case Happening::spaces: // takes effect as the user logs in again
        desktop.dock().setDisplaysHaveSeparateSpaces(e.a != 0);
        desktop.notifications().post(notifications::sessionDidBecomeActive);
        return;
    case Happening::wake: {
        const QString* wakes[] = {&notifications::didWake, &notifications::screensDidWake,
                                  &notifications::sessionDidBecomeActive};
        // a is clamped, so any value outside 0 to 2 posts the nearest of the three notifications.
        desktop.notifications().post(*wakes[std::clamp(e.a, 0, 2)]);
        return;
    }
    case Happening::button:
        desktop.pointerEvents().setButtonDown(e.b != 0 ? MouseButton::right : MouseButton::left, e.a != 0);
        return;
    default:
        break;
    }
    // The rest is done through the program, when it runs.
    if (!m_run) {
        // While the program is away, only relaunchProgram does anything: it launches at once and
        // drops any launch that was pending.
        if (e.what == Happening::relaunchProgram) {
            m_book->launchAt.reset();
            launch();
        }
        return;
    }
    switch (e.what) {
    case Happening::edge:
    case Happening::size:
    case Happening::autohide:
    case Happening::tholm:
    case Happening::sizeDragStart:
    case Happening::sizeDragEnd:
        userChoice(e);
        return;
    case Happening::keeping:
        // Keeping goes through the panel's switch, so the model sees it as the user's toggle.
        m_run->panel->tholmSwitch()->setChecked(e.a != 0);
        return;
    case Happening::restartDock:
        dockEvent(e);
        return;
    case Happening::refresh:
        if (e.a != 0 && !m_run->page) // the settings window opens on its Dock page
            m_run->page = std::make_unique<DockPage>(dockPageServices(m_run->services));
        refreshOnShow(m_run->model, m_run->wallpapers, &m_run->dockContents);
        // Showing the panel reads the Dock's style, so the user no longer owes it a look at settle
        // time.
        m_book->changedOutside = false;
        return;
    case Happening::relaunchProgram:
        if (m_run->page && m_run->page->controls().size->isSliderDown()) // let go before quitting
            userChoice({0, Happening::sizeDragEnd, m_run->page->controls().size->value() / 10 + 16, 0});
        quit();
        // a of zero or less relaunches at once; otherwise advance launches the program a
        // milliseconds later.
        if (e.a <= 0)
            launch();
        else
            m_book->launchAt = m_world.executor.now() + std::chrono::milliseconds(e.a);
        return;
    case Happening::forget:
    case Happening::rename:
        setupsEvent(e);
        return;
    case Happening::remembers:
        if (!m_run->generalPage)
            m_run->generalPage = std::make_unique<GeneralPage>(generalPageServices(m_run->services));
        m_run->generalPage->controls().remembersDockStyle->setChecked(e.a != 0);
        return;
    case Happening::moveDockNow: {
        // The page's button is used when it is shown and enabled, else the panel's; if neither can
        // be clicked, nothing happens.
        QPushButton* onPage = m_run->page ? m_run->page->controls().moveDockNow : nullptr;
        QAbstractButton* inPanel = m_run->panel->commandRow(MenuPanel::Command::moveDockNow);
        if (onPage && !onPage->isHidden() && onPage->isEnabled())
            onPage->click();
        else if (!inPanel->isHidden() && inPanel->isEnabled())
            inPanel->click();
        return;
    }
    case Happening::welcome:
        welcomeEvent(e);
        return;
    default:
        return;
    }
}

// The Dock's own life: restarts, quits, crashes, a Dock that stays down, and its style changed in
// the system settings.
void ScenarioWorld::dockEvent(const ScenarioEvent& e) {
    sim::Desktop& desktop = m_world.desktop;
    sim::DockProcess& dock = desktop.dock();
    const bool delayed = e.what == Happening::restartDock || e.what == Happening::restartOutside ||
                         e.what == Happening::dockCrash;
    if (delayed) {
        // An a of zero or less means the usual delays, 500 ms to relaunch and 300 ms for the bar;
        // otherwise a and b give them in milliseconds.
        const bool usual = e.a <= 0;
        dock.parameters().relaunchDelay = std::chrono::milliseconds(usual ? 500 : e.a);
        desktop.dockPlacement().parameters().barAppearDelay = std::chrono::milliseconds(usual ? 300 : e.b);
    }
    switch (e.what) {
    case Happening::restartDock:
        // Restart Dock reaches dockEvent only from play's second switch, where a run exists, and
        // goes through the panel's command row.
        m_run->panel->commandRow(MenuPanel::Command::restartDock)->click();
        return;
    case Happening::restartOutside:
        dock.terminate();
        return;
    case Happening::dockCrash:
        dock.exit();
        return;
    case Happening::dockStaysDown:
        // A Dock that stays down does not come back until dockLaunch or settle lets it up.
        dock.setStaysDown(true);
        dock.exit();
        return;
    case Happening::dockLaunch:
        dock.setStaysDown(false);
        dock.launch();
        return;
    case Happening::refuseRestart:
        dock.setRefusesTerminate(e.a != 0);
        dock.setRefusesForceTerminate(e.a != 0);
        return;
    case Happening::styleOutside:
        styleOutside(e);
        return;
    default:
        return;
    }
}

// As the system settings do: the Dock changes, and so the style the user has; the program reads it
// when its panel is shown again.
void ScenarioWorld::styleOutside(const ScenarioEvent& e) {
    sim::DockProcess& dock = m_world.desktop.dock();
    // Not while the program hides, moves or waits for the Dock: it restores what it changed then.
    if (!dock.isRunning() || (m_run && m_run->model.dockKeeper().state() != DockKeeperState::idle))
        return;
    StyleKey now = m_book->current;
    if (e.a == 0) {
        // b picks the edge in describe's order (0 left, 1 bottom, 2 right). Each b maps to the
        // orientation number the Dock is given, and the book's edge is b clamped to 0 to 2.
        dock.setOrientationAndPinning(e.b == 0 ? 3 : e.b == 2 ? 4 : 2, 0);
        now.edge = static_cast<DockEdge>(std::clamp(e.b, 0, 2));
    } else if (e.a == 1) {
        // The Dock takes a fraction where 16 pt is 0 and 128 pt is 1, so 48 pt gives 32/112, about
        // 0.286.
        dock.setTileSize(static_cast<float>((e.b - 16) / 112.0));
        now.points = e.b;
    } else {
        dock.setAutoHideEnabled(e.b != 0);
        now.autohide = e.b != 0;
    }
    // Only a real change becomes the user's and goes into the active setup. Setting the same style
    // again leaves changedOutside as it was.
    if (now != m_book->current) {
        m_book->have(now);
        if (m_run)
            if (const auto active = m_run->model.activeSetupID())
                m_book->chosen[*active] = now;
        m_book->changedOutside = true;
    }
    // Back from the system settings the user finds the program's panel: it reads the Dock again.
    if (m_run)
        play({0, Happening::refresh, 0, 0});
}

// "Forget" and "Rename" in a setup's menu on the Setups page, confirmed.
void ScenarioWorld::setupsEvent(const ScenarioEvent& e) {
    AppModel& model = m_run->model;
    if (model.setups().empty())
        return;
    if (!m_run->setupsPage)
        m_run->setupsPage = std::make_unique<SetupsPage>(setupsPageServices(m_run->services));
    SetupsPage& page = *m_run->setupsPage;
    // a picks a setup by position, wrapping: a of 3 with two setups picks the second.
    const DisplaySetup setup = model.setups()[std::size_t(e.a) % model.setups().size()];
    auto has = [&model](const QUuid& id) {
        return std::any_of(model.setups().begin(), model.setups().end(),
                           [&](const DisplaySetup& s) { return s.id == id; });
    };
    if (e.what == Happening::forget) {
        // The destructive button confirms the forget. The book drops the setup only when the model
        // no longer lists it after the click.
        page.beginForget(setup);
        QMessageBox* dialog = page.forgetDialog();
        for (QAbstractButton* button : dialog->buttons())
            if (dialog->buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
        if (!has(setup.id)) {
            m_book->forgotten.insert(setup.id);
            m_book->chosen.erase(setup.id);
            m_book->target.erase(setup.id);
            m_book->named.erase(setup.id);
        }
        return;
    }
    page.beginRename(setup);
    page.renameField()->setText(names[std::clamp(e.b, 0, 4)]);
    page.renameAlert()->accept();
    // The expected name is the chosen text trimmed, and an empty one means no custom name: "  Home
    // " becomes "Home". It is recorded only if the setup still exists.
    if (has(setup.id)) {
        const QString trimmed = names[std::clamp(e.b, 0, 4)].trimmed();
        m_book->named[setup.id] = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    }
}

// The welcome window opened, taken a step on, finished with "Done", or closed before that.
void ScenarioWorld::welcomeEvent(const ScenarioEvent& e) {
    Run& run = *m_run;
    // a of 0 opens the window if none is open. a of 1 clicks the primary button once. a of 2
    // clicks it up to three times, stopping when the window asks to be dismissed, which counts as
    // finishing. Any other a closes the window unfinished.
    if (e.a == 0 && !run.welcome) {
        run.welcome = std::make_unique<OnboardingWindow>(run.services, [this] {
            if (m_run)
                refreshOnShow(m_run->model, m_run->wallpapers, &m_run->dockContents);
        });
        run.welcomeDismissed = false;
        QObject::connect(run.welcome.get(), &OnboardingWindow::dismissRequested, run.welcome.get(),
                         [&run] { run.welcomeDismissed = true; });
        return;
    }
    if (!run.welcome)
        return;
    if (e.a == 1) {
        run.welcome->primary()->click();
    } else if (e.a == 2) {
        for (int step = 0; step < 3 && !run.welcomeDismissed; ++step)
            run.welcome->primary()->click();
        if (run.welcomeDismissed)
            m_book->onboarding = false;
    } else {
        run.welcome->close();
        run.welcomeDismissed = true;
    }
    // A dismissed window is destroyed, so the next a of 0 opens a fresh one.
    if (run.welcomeDismissed)
        run.welcome.reset();
}

// What the user has after a choice follows the model's documented rules, read from what it shows.
void ScenarioWorld::userChoice(const ScenarioEvent& e) {
    AppModel& model = m_run->model;
    DockPage* page = m_run->page.get();
    StyleKey next = m_book->current;
    const StyleKey shown = keyOf(model.dockStyle());
    switch (e.what) {
    case Happening::edge: {
        const auto edge = static_cast<DockEdge>(e.a);
        // The user's edge changes only if it differs from the one shown, is available and the
        // model takes placement choices; the action still reaches the model either way.
        const bool changes =
            edge != shown.edge && model.availableEdges().contains(edge) && model.takesPlacementChoices();
        if (changes)
            next.edge = edge;
        m_book->choose(next, model.activeSetupID(), changes);
        DockPageActions::selectEdge(model, edge);
        return;
    }
    case Happening::size:
    case Happening::sizeDragStart:
    case Happening::sizeDragEnd: {
        const bool dragging = page && page->controls().size->isSliderDown();
        // A drag end with no drag held is ignored entirely.
        if (e.what == Happening::sizeDragEnd && !dragging)
            return;
        if (e.a != shown.points)
            next.points = e.a;
        // A drag start changes what the user has but is stored in the setup only when the slider
        // is let go.
        m_book->choose(next, model.activeSetupID(), e.what != Happening::sizeDragStart);
        if (e.what == Happening::sizeDragStart) {
            if (!page)
                m_run->page = std::make_unique<DockPage>(dockPageServices(m_run->services));
            // The slider is pressed only if not already held, so a second drag start moves a drag
            // already in progress.
            dragSize(e.a, !dragging, false);
        } else {
            dragSize(e.a, !dragging, true);
        }
        return;
    }
    case Happening::autohide: {
        // With the page open, setting the checkbox to the state it already has does nothing, so
        // that does not count as a change.
        const bool changes =
            (e.a != 0) != shown.autohide && (!page || page->controls().autohide->isChecked() != (e.a != 0));
        if (changes)
            next.autohide = e.a != 0;
        m_book->choose(next, model.activeSetupID(), changes);
        if (page)
            page->controls().autohide->setChecked(e.a != 0);
        else
            model.setAutohide(e.a != 0);
        return;
    }
    default:
        break;
    }
    // What remains is tholm, where a names the display whose UUID is "UUID-" followed by a.
    const QString uuid = QStringLiteral("UUID-%1").arg(e.a);
    const auto active = model.activeSetup();
    const bool connected = std::any_of(model.displays().begin(), model.displays().end(),
                                       [&](const DisplayInfo& d) { return d.uuid == uuid; });
    bool changesEdge = false;
    // The target moves only when there is an active setup, the display is connected, it is not
    // already the target and the model takes placement choices. The user's edge then follows the
    // model's edge for that display, if it has one.
    if (active && connected && active->targetDisplayUUID != uuid && model.takesPlacementChoices()) {
        if (const auto edges = model.edgeByDisplay(); edges.contains(uuid)) {
            changesEdge = edges.value(uuid) != shown.edge;
            next.edge = edges.value(uuid);
        }
        m_book->target[active->id] = uuid;
    }
    m_book->choose(next, model.activeSetupID(), changesEdge);
    DockPageActions::selectDisplay(model, uuid);
}

// The size slider pressed, moved to `points` and let go, as asked; without the page, what its whole
// drag does.
void ScenarioWorld::dragSize(int points, bool press, bool release) {
    AppModel& model = m_run->model;
    // Without the page, the whole drag happens on the model: the size is set and editing ends at
    // once.
    if (!m_run->page) {
        model.setTileSize((points - 16) / 112.0);
        DockPageActions::sizeEditingChanged(model, false);
        return;
    }
    QSlider* slider = m_run->page->controls().size;
    if (press)
        slider->setSliderDown(true);
    // The slider holds ten steps per point above 16, so 24 pt is 80 and 128 pt is 1120.
    slider->setValue((points - 16) * 10);
    if (release)
        slider->setSliderDown(false);
}

void ScenarioWorld::displayChange(const ScenarioEvent& e) {
    sim::DisplayWorld& world = m_world.desktop.displayWorld();
    const auto id = static_cast<DisplayId>(e.a);
    // Each change is skipped when it cannot apply: plugging a display already attached, or
    // unplugging or moving one that is absent or the only display.
    const bool attached = world.display(id) != nullptr;
    if (e.what == Happening::plug && !attached) {
        Rect bounds = boundsFor(id);
        const Point origin = placeAgainst(world, id, static_cast<Place>(e.b));
        bounds.x = origin.x;
        bounds.y = origin.y;
        world.attach(namedDisplay(id, bounds));
    } else if (e.what == Happening::unplug && attached && world.displays().size() > 1) {
        world.detach(id);
    } else if (e.what == Happening::rearrange && attached && world.displays().size() > 1) {
        world.moveTo(id, placeAgainst(world, id, static_cast<Place>(e.b)));
    } else if (e.what == Happening::mirror && attached) {
        const auto mirrored = static_cast<DisplayId>(e.b);
        // b of 0 ends mirroring, and only if the display mirrors something.
        if (mirrored == 0) {
            if (world.display(id)->mirrorOf != 0)
                world.setMirror(id, 0);
            return;
        }
        // One level of mirroring: the mirrored display shows itself, and nothing mirrors the mirror.
        const sim::SimDisplay* shown = world.display(mirrored);
        const bool mirroredBy = std::any_of(world.displays().begin(), world.displays().end(),
                                            [&](const sim::SimDisplay& d) { return d.mirrorOf == id; });
        // Only another attached display that mirrors nothing can be mirrored, and only by a
        // display that nothing mirrors.
        if (mirrored != id && shown && shown->mirrorOf == 0 && !mirroredBy)
            world.setMirror(id, mirrored);
    }
}

// The status and the menu-bar picture may show something false only for a short while.
void ScenarioWorld::sample() {
    sim::Desktop& desktop = m_world.desktop;
    // With the program away or the Dock down nothing is judged, and the running times start over.
    if (!m_run || !desktop.dock().isRunning()) {
        m_samples->falseSince.clear();
        return;
    }
    const AppModel& model = m_run->model;
    if (m_samples->pictureStale) {
        m_samples->pictureStale = false;
        m_samples->picture = readPicture(m_run->label->image());
        if (!m_samples->picture)
            fail(QStringLiteral("the menu-bar picture is none of the Dock's"));
    }
    const TholmStatus status = model.status();
    const auto target = model.targetDisplay();
    const auto dockOn = desktop.dockPlacement().displayId();
    const bool onTarget = target && dockOn == target->id;
    // Kept and failed are the statuses that claim to know where the Dock is.
    const bool guarded = status == TholmStatus::tholmed || status == TholmStatus::failed;
    std::set<QString> falseNow;
    if (status == TholmStatus::failed && onTarget)
        falseNow.insert(QStringLiteral("a failure shown while the Dock is on its display"));
    if (status == TholmStatus::tholmed && !onTarget)
        falseNow.insert(QStringLiteral("the Dock shown kept while it is on another display"));
    if (guarded && model.dockDisplayID() != dockOn)
        falseNow.insert(QStringLiteral("the Dock shown on a display it is not on"));
    if (m_samples->picture) {
        const auto [edge, held] = *m_samples->picture;
        if (edge != realStyle(desktop).edge)
            falseNow.insert(QStringLiteral("the menu-bar picture shows another edge than the Dock's"));
        if (held && !onTarget && status != TholmStatus::moving)
            falseNow.insert(QStringLiteral("the menu-bar picture shows the Dock held while it is elsewhere"));
        if (!held && onTarget && guarded)
            falseNow.insert(QStringLiteral("the menu-bar picture shows the Dock not held on its display"));
    }
    const Instant now = m_world.executor.now();
    // Anything true again is forgotten, so only an unbroken stretch counts. Something false at 5.0
    // s and still false at 17.1 s fails, since that is past 12 s; a true sample at 10 s in between
    // starts it over.
    std::erase_if(m_samples->falseSince, [&](const auto& entry) { return !falseNow.contains(entry.first); });
    for (const QString& what : falseNow) {
        // try_emplace keeps the first time something was seen false and ignores later samples.
        const Instant since = m_samples->falseSince.try_emplace(what, now).first->second;
        if (now - since > mayShowFalseFor)
            fail(what + QStringLiteral(" for long"));
    }
}

// No setup, in the model or in the file, ever holds a style the user never had.
void ScenarioWorld::checkAlways() {
    if (!m_run)
        return;
    // Every style a setup holds must be one the user had at some point.
    auto check = [this](const std::vector<DisplaySetup>& setups, const char* where) {
        for (const DisplaySetup& setup : setups)
            if (!m_book->everChosen.contains(keyOf(setup.dock)))
                fail(QStringLiteral("%1 holds a style nobody chose: %2")
                         .arg(QLatin1String(where), text(keyOf(setup.dock))));
    };
    check(m_run->model.setups(), "a setup of the model");
    // The file is read where SetupStore keeps it; a read that gives no bytes skips the file here,
    // though checkFile fails on that once settled.
    const QString path = *m_world.desktop.files().userDataFolder() + QLatin1Char('/') +
                         SetupStore::folderName + QLatin1Char('/') + SetupStore::fileName;
    const auto bytes = m_world.desktop.files().readWholeFile(path, SetupStore::fileLimit);
    if (const auto* content = std::get_if<QByteArray>(&bytes))
        check(decodeSetups(*content).setups, "a setup in the file");
}

void ScenarioWorld::checkSettled() {
    sim::Desktop& desktop = m_world.desktop;
    const AppModel& model = m_run->model;
    // Without a running Dock nothing else can be compared, so the check stops there.
    if (!desktop.dock().isRunning()) {
        fail(QStringLiteral("the Dock is down"));
        return;
    }
    const sim::DockPlacement& placement = desktop.dockPlacement();
    const StyleKey real = realStyle(desktop);
    if (real != keyOf(model.dockStyle()))
        fail(QStringLiteral("the Dock has %1, the model %2").arg(text(real), text(keyOf(model.dockStyle()))));
    if (m_book->current != real)
        fail(QStringLiteral("the Dock has %1, the user chose %2").arg(text(real), text(m_book->current)));
    checkViews();
    checkSetups(model.setups(), "the model");
    checkFile();
    // Checked only once whether the welcome is needed is known.
    if (m_book->onboarding && model.needsOnboarding() != *m_book->onboarding)
        fail(model.needsOnboarding() ? QStringLiteral("the welcome asked for again after it was finished")
                                     : QStringLiteral("the welcome counted as finished"));
    const TholmStatus status = model.status();
    const auto target = model.targetDisplay();
    const auto dockOn = placement.displayId();
    auto on = [](std::optional<DisplayId> id) { return id ? QString::number(*id) : QStringLiteral("none"); };
    if (status == TholmStatus::tholmed && (!target || dockOn != target->id))
        fail(QStringLiteral("\"%1\" while the Dock is on display %2").arg(statusTitle(model), on(dockOn)));
    if ((status == TholmStatus::tholmed || status == TholmStatus::failed) && model.dockDisplayID() != dockOn)
        fail(QStringLiteral("the model finds the Dock on display %1, it is on %2")
                 .arg(on(model.dockDisplayID()), on(dockOn)));
    if (status == TholmStatus::tholmed) {
        sim::EventTaps& taps = desktop.eventTaps();
        const auto all = taps.taps();
        // Being kept needs at least one enabled event tap guarding the pointer.
        if (std::none_of(all.begin(), all.end(), [&](const auto& tap) { return taps.status(tap).enabled; }))
            fail(QStringLiteral("\"%1\" without the pointer guard").arg(statusTitle(model)));
    }
    // Failed or moving may remain at the end only where the Dock cannot be moved: without separate
    // Spaces, or without the accessibility permission.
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
    if (m_run->generalPage &&
        m_run->generalPage->controls().remembersDockStyle->isChecked() != model.remembersDockStyle())
        fail(QStringLiteral("the General page's switch does not show the model's remembering"));
    // The Dock page is checked only if some event opened it.
    if (!m_run->page)
        return;
    const DockPage::Controls& c = m_run->page->controls();
    if (c.statusTitle->text() != title)
        fail(QStringLiteral("the page shows \"%1\", the model is \"%2\"").arg(c.statusTitle->text(), title));
    if (c.edgePicker->selection() != style.edge)
        fail(QStringLiteral("the page shows the %1 edge").arg(storedString(c.edgePicker->selection())));
    // The slider's value must equal the tile size times DockPage::sizeSteps, rounded.
    if (c.size->value() != std::lround(style.tileSize * DockPage::sizeSteps))
        fail(QStringLiteral("the page's size is %1 steps, the model's %2")
                 .arg(c.size->value())
                 .arg(style.tileSize));
    if (c.autohide->isChecked() != style.autohide)
        fail(QStringLiteral("the page's auto-hide is %1").arg(c.autohide->isChecked() ? "on" : "off"));
    if (c.keepDock->isChecked() != model.isTholmEnabled())
        fail(QStringLiteral("the page's switch does not show the model's keeping"));
}

// Every setup holds what the user last had in it, the display they keep the Dock on there and the
// name they gave it; a forgotten one is gone.
void ScenarioWorld::checkSetups(const std::vector<DisplaySetup>& setups, const char* where) {
    const QLatin1String in(where);
    for (const DisplaySetup& setup : setups) {
        if (m_book->forgotten.contains(setup.id)) {
            fail(QStringLiteral("%1 keeps a forgotten setup").arg(in));
            continue;
        }
        const auto chosen = m_book->chosen.find(setup.id);
        // A setup the book has no style for fails as well, shown as "nothing".
        if (chosen == m_book->chosen.end() || keyOf(setup.dock) != chosen->second)
            fail(QStringLiteral("%1 holds %2 for a setup, the user chose %3")
                     .arg(in, text(keyOf(setup.dock)),
                          chosen == m_book->chosen.end() ? QStringLiteral("nothing") : text(chosen->second)));
        const auto target = m_book->target.find(setup.id);
        // Displays and names are checked only for setups the book has seen.
        if (target != m_book->target.end() && setup.targetDisplayUUID != target->second)
            fail(QStringLiteral("%1 keeps the Dock of a setup on %2, the user chose %3")
                     .arg(in, setup.targetDisplayUUID, target->second));
        const auto named = m_book->named.find(setup.id);
        if (named != m_book->named.end() && setup.customName != named->second)
            fail(QStringLiteral("%1 names a setup otherwise than the user").arg(in));
    }
}

void ScenarioWorld::checkFile() {
    const AppModel& model = m_run->model;
    const QString path = *m_world.desktop.files().userDataFolder() + QLatin1Char('/') +
                         SetupStore::folderName + QLatin1Char('/') + SetupStore::fileName;
    const auto bytes = m_world.desktop.files().readWholeFile(path, SetupStore::fileLimit);
    const auto* content = std::get_if<QByteArray>(&bytes);
    // Once settled, the file must exist and the model must have an active setup that the file
    // holds.
    if (!content || !model.activeSetupID()) {
        fail(QStringLiteral("no file or no active setup"));
        return;
    }
    const auto setups = decodeSetups(*content).setups;
    if (std::none_of(setups.begin(), setups.end(),
                     [&](const DisplaySetup& s) { return s.id == *model.activeSetupID(); }))
        fail(QStringLiteral("the active setup is not in the file"));
    checkSetups(setups, "the file");
}

// Renders an event in initialiser form with its meaning after "// ". For example, {300, H::edge,
// 2, 0}, // choose the right edge.
QString describe(const ScenarioEvent& e) {
    static const char* kinds[] = {
        "edge",          "size",           "autohide",     "tholm",           "keeping",
        "restartDock",   "restartOutside", "plug",         "unplug",          "rearrange",
        "permission",    "spaces",         "refresh",      "relaunchProgram", "dockCrash",
        "dockStaysDown", "dockLaunch",     "forget",       "rename",          "remembers",
        "moveDockNow",   "wake",           "styleOutside", "sizeDragStart",   "sizeDragEnd",
        "button",        "refuseRestart",  "mirror",       "welcome"};
    // Keeps the names in step with Happening, since they are indexed by its value.
    static_assert(std::size(kinds) == happeningCount);
    static const char* edges[] = {"left", "bottom", "right"};
    static const char* wakes[] = {"the computer woke", "the screens woke", "the session became active"};
    static const char* steps[] = {"the welcome window opens", "the welcome's next step", "the welcome's Done",
                                  "the welcome window closed"};
    auto delays = [&e] {
        return e.a <= 0 ? QStringLiteral("usual delays")
                        : QStringLiteral("back after %1 ms, its bar %2 ms later").arg(e.a).arg(e.b);
    };
    QString meaning;
    switch (e.what) {
    case Happening::edge:
        meaning = QStringLiteral("choose the %1 edge").arg(QLatin1String(edges[std::clamp(e.a, 0, 2)]));
        break;
    case Happening::size:
        meaning = QStringLiteral("size %1 pt").arg(e.a);
        break;
    case Happening::sizeDragStart:
        meaning = QStringLiteral("size slider pressed, dragged to %1 pt").arg(e.a);
        break;
    case Happening::sizeDragEnd:
        meaning = QStringLiteral("size slider dragged to %1 pt and let go").arg(e.a);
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
    case Happening::restartDock:
        meaning = QStringLiteral("Restart Dock, %1").arg(delays());
        break;
    case Happening::restartOutside:
        meaning = QStringLiteral("the Dock asked to quit from outside, %1").arg(delays());
        break;
    case Happening::dockCrash:
        meaning = QStringLiteral("the Dock crashes, %1").arg(delays());
        break;
    case Happening::relaunchProgram:
        meaning = e.a > 0 ? QStringLiteral("the program quits, launched again %1 ms later").arg(e.a)
                          : QStringLiteral("the program quits and is launched again");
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
    case Happening::mirror:
        meaning = e.b ? QStringLiteral("display %1 mirrors display %2").arg(e.a).arg(e.b)
                      : QStringLiteral("display %1 mirrors nothing").arg(e.a);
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
    case Happening::forget:
        meaning = QStringLiteral("forget setup %1").arg(e.a);
        break;
    case Happening::rename:
        meaning = QStringLiteral("rename setup %1 to \"%2\"").arg(e.a).arg(names[std::clamp(e.b, 0, 4)]);
        break;
    case Happening::remembers:
        meaning = QStringLiteral("remember the appearance per setup %1").arg(e.a ? "on" : "off");
        break;
    case Happening::wake:
        meaning = QLatin1String(wakes[std::clamp(e.a, 0, 2)]);
        break;
    case Happening::styleOutside:
        meaning = e.a == 0   ? QStringLiteral("the %1 edge set outside").arg(edges[std::clamp(e.b, 0, 2)])
                  : e.a == 1 ? QStringLiteral("size %1 pt set outside").arg(e.b)
                             : QStringLiteral("auto-hide %1 set outside").arg(e.b ? "on" : "off");
        break;
    case Happening::button:
        meaning = QStringLiteral("the %1 button %2").arg(e.b ? "right" : "left", e.a ? "held" : "let go");
        break;
    case Happening::refuseRestart:
        meaning = e.a ? QStringLiteral("the system refuses to end the Dock")
                      : QStringLiteral("the system ends the Dock again");
        break;
    case Happening::welcome:
        meaning = QLatin1String(steps[std::clamp(e.a, 0, 3)]);
        break;
    default:
        // Kinds without extra detail, such as dockStaysDown or moveDockNow, show their bare name.
        meaning = QLatin1String(kinds[static_cast<int>(e.what)]);
        break;
    }
    return QStringLiteral("{%1, H::%2, %3, %4}, // %5")
        .arg(e.afterMs)
        .arg(QLatin1String(kinds[static_cast<int>(e.what)]))
        .arg(e.a)
        .arg(e.b)
        .arg(meaning);
}

// The failure text before " (after event", the part fail appends; a text without it comes back
// whole.
QString invariantOf(const QString& failure) {
    return failure.section(QStringLiteral(" (after event"), 0, 0);
}

// Drops one event at a time while the shorter list still breaks the same invariant, each try in a
// fresh ScenarioWorld, and repeats whole passes until a pass drops nothing.
std::vector<ScenarioEvent> reduce(std::vector<ScenarioEvent> events, const QString& invariant) {
    auto stillBreaks = [&](const std::vector<ScenarioEvent>& candidate) {
        ScenarioWorld world;
        for (const QString& failure : world.run(candidate))
            if (invariantOf(failure) == invariant)
                return true;
        return false;
    };
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (std::size_t i = 0; i < events.size(); ++i) {
            auto candidate = events;
            if (i + 1 < candidate.size()) // the later events keep their times
                candidate[i + 1].afterMs += candidate[i].afterMs;
            candidate.erase(candidate.begin() + std::ptrdiff_t(i));
            if (stillBreaks(candidate)) {
                events = std::move(candidate);
                shorter = true;
                // The same index is tried again, since it now holds the next event. At i of 0 the
                // index wraps to the largest size_t, and ++i brings it back to 0.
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
    // A seed gives the same list each time on the same standard library, as every choice is drawn
    // from this one generator.
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Mostly close together, where orders collide; now and then long enough for every delay to pass.
    auto gap = [&] {
        // 30% of gaps are 0 to 50 ms, 25% are 50 to 400 ms, 33% are 400 to 3000 ms and 12% are 3
        // to 15 s.
        const int kind = pick(0, 99);
        return kind < 30   ? pick(0, 50)
               : kind < 55 ? pick(50, 400)
               : kind < 88 ? pick(400, 3000)
                           : pick(3000, 15000);
    };
    auto relaunch = [&] {
        const int kind = pick(0, 9);
        // 40% of relaunches take 100 to 1000 ms, 30% take 1 to 5 s and 30% take 5 to 12 s.
        return kind < 4 ? pick(100, 1000) : kind < 7 ? pick(1000, 5000) : pick(5000, 12000);
    };
    auto bar = [&] {
        const int kind = pick(0, 9);
        // The bar appears 0 to 500 ms later in 40% of cases, 0.5 to 3 s later in 30%, and 3 to 8 s
        // later in 30%.
        return kind < 4 ? pick(0, 500) : kind < 7 ? pick(500, 3000) : pick(3000, 8000);
    };
    static const int sizes[] = {24, 36, 48, 64, 80, 128};
    // How often each happens, in the order of Happening.
    static const int weights[] = {6, 4, 4, 6, 2, 3, 2, 3, 3, 2, 2, 1, 4, 2, 2,
                                  1, 1, 2, 2, 2, 2, 2, 3, 2, 2, 3, 1, 1, 2};
    static_assert(std::size(weights) == happeningCount);
    std::discrete_distribution<int> kinds(std::begin(weights), std::end(weights));
    // Each scenario has 5 to 40 events.
    std::vector<ScenarioEvent> events(static_cast<std::size_t>(pick(5, 40)));
    for (ScenarioEvent& e : events) {
        e.afterMs = gap();
        e.what = static_cast<Happening>(kinds(random));
        switch (e.what) {
        case Happening::edge:
            e.a = pick(0, 2);
            break;
        case Happening::size:
        case Happening::sizeDragStart:
        case Happening::sizeDragEnd:
            e.a = sizes[pick(0, 5)];
            break;
        case Happening::tholm:
        case Happening::unplug:
            e.a = pick(1, 3);
            break;
        case Happening::plug:
            // Plugging picks display 2 or 3 only.
            e.a = pick(2, 3);
            e.b = pick(0, 4);
            break;
        case Happening::rearrange:
            e.a = pick(1, 3);
            e.b = pick(0, 4);
            break;
        case Happening::mirror:
            e.a = pick(1, 3);
            // Half of mirror events end mirroring, with b of 0.
            e.b = pick(0, 1) ? 0 : pick(1, 3);
            break;
        case Happening::restartDock:
        case Happening::restartOutside:
        case Happening::dockCrash:
            // Three times in four, a delayed event gets its own delays; otherwise a and b are left
            // as the event was made.
            if (pick(0, 3) != 0) {
                e.a = relaunch();
                e.b = bar();
            }
            break;
        case Happening::relaunchProgram:
            // Half of relaunches happen at once and half come 100 ms to 20 s later.
            e.a = pick(0, 1) ? 0 : pick(100, 20000);
            break;
        case Happening::forget:
            e.a = pick(0, 3);
            break;
        case Happening::rename:
            e.a = pick(0, 3);
            e.b = pick(0, 4);
            break;
        case Happening::wake:
            e.a = pick(0, 2);
            break;
        case Happening::styleOutside:
            e.a = pick(0, 2);
            e.b = e.a == 0 ? pick(0, 2) : e.a == 1 ? sizes[pick(0, 5)] : pick(0, 1);
            break;
        case Happening::button:
            // A button is held two times in three, and the right button is chosen one time in
            // four.
            e.a = pick(0, 2) != 0 ? 1 : 0;
            e.b = pick(0, 3) == 0 ? 1 : 0;
            break;
        case Happening::welcome:
            e.a = pick(0, 3);
            break;
        case Happening::autohide:
        case Happening::refresh:
        case Happening::keeping:
        case Happening::permission:
        case Happening::spaces:
        case Happening::remembers:
        case Happening::refuseRestart:
            e.a = pick(0, 1);
            break;
        default:
            break;
        }
    }
    return events;
}

} // namespace plenthorn::testing
