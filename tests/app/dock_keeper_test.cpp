// Orders of events around a Dock that is down, hidden or relaunched, each once lost a choice or
// misplaced the Dock: the Dock, the model, the active setup and the file must agree afterwards.
#include "app/model_fixture.h"
#include "platform/tile_size.h"

#include <functional>
#include <sstream>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// Equal as the Dock shows them: the same edge, whole-point size and auto-hide.
::testing::AssertionResult sameLook(const DockStyle& a, const DockStyle& b) {
    if (a.edge == b.edge && wholeTilePoints(a.tileSize) == wholeTilePoints(b.tileSize) &&
        a.autohide == b.autohide)
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    PrintTo(a, &text);
    text << " is not ";
    PrintTo(b, &text);
    return ::testing::AssertionFailure() << text.str();
}

// The Dock, the model (what the Dock page and the panel show), the active setup and the file all
// hold `style`.
void expectAgreement(ModelWorld& w, const DockStyle& style, const char* name) {
    AppModel& m = *w.model;
    EXPECT_TRUE(sameLook(m.dockStyle(), style)) << name << ": the model";
    ASSERT_TRUE(m.activeSetup()) << name;
    EXPECT_TRUE(sameLook(m.activeSetup()->dock, style)) << name << ": the active setup";
    const auto saved = w.savedSetups();
    const auto active = std::find_if(saved.begin(), saved.end(),
                                     [&](const DisplaySetup& s) { return s.id == m.activeSetupID(); });
    ASSERT_NE(active, saved.end()) << name;
    EXPECT_TRUE(sameLook(active->dock, style)) << name << ": the file";
    DockStyle onDock = w.dockSystem.currentStyle();
    onDock.autohide = w.desktop.dock().autohide();
    EXPECT_TRUE(w.desktop.dock().isRunning()) << name;
    EXPECT_TRUE(sameLook(onDock, style)) << name << ": the Dock";
}

struct Choice {
    const char* name;
    std::function<void(AppModel&)> make;
};

const Choice choices[] = {
    {"auto-hide on", [](AppModel& m) { m.setAutohide(true); }},
    {"edge", [](AppModel& m) { m.setDockEdge(DockEdge::right); }},
    {"size",
     [](AppModel& m) {
         m.setTileSize(0.75);
         m.saveDockStyleToActiveSetup(); // as the slider's release does
     }},
};

} // namespace

TEST(DockKeeping, ADisplayChangeWhileTheDockIsDownStoresAndRestoresNoEmptyStyle) {
    ModelWorld w;
    AppModel& m = w.started();
    w.settle();
    m.setDockEdge(DockEdge::left);
    m.setTileSize(0.75);
    m.saveDockStyleToActiveSetup();
    w.settle();
    const DockStyle chosen = m.dockStyle();
    w.desktop.dock().parameters().relaunchDelay = seconds(1);
    w.desktop.displayWorld().detach(2); // the display refresh comes 0.6 s later
    w.executor.advance(seconds(0.1));
    m.restartDock(); // the Dock is down until 1.1 s
    w.settle();
    ASSERT_EQ(m.displays().size(), 1u);
    ASSERT_EQ(m.setups().size(), 2u);
    for (const DisplaySetup& setup : w.savedSetups())
        EXPECT_TRUE(sameLook(setup.dock, chosen)) << setup.displayName().toStdString();
    expectAgreement(w, chosen, "one display");

    w.attach(2, {1920, 0, 1920, 1080}); // the setup that was left returns
    w.settle();
    ASSERT_EQ(m.displays().size(), 2u);
    expectAgreement(w, chosen, "two displays again");
}

TEST(DockKeeping, AHiddenDockIsOnTheDisplayAtWhoseEdgeItHides) {
    // The Dock comes back on the main display; hidden at its right edge, its bar lies past that
    // edge, inside the kept display.
    struct Case {
        const char* name;
        std::function<void(ModelWorld&, AppModel&)> act;
    };
    const Case cases[] = {
        {"restart", [](ModelWorld&, AppModel& m) { m.restartDock(); }},
        {"edge change",
         [](ModelWorld& w, AppModel& m) {
             m.setDockEdge(DockEdge::bottom);
             w.settle();
             m.setDockEdge(DockEdge::right);
         }},
    };
    for (const Case& c : cases) {
        ModelWorld w;
        AppModel& m = w.started();
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
        m.setDockEdge(DockEdge::right);
        w.settle();
        m.setAutohide(true);
        w.settle();
        c.act(w, m);
        w.settle();
        EXPECT_EQ(w.desktop.dockPlacement().displayId(), 2u) << c.name;
        m.refreshStatus();
        EXPECT_EQ(m.dockDisplayID(), w.desktop.dockPlacement().displayId()) << c.name;
        w.settle();
        EXPECT_EQ(w.desktop.dockPlacement().displayId(), 2u) << c.name;
        EXPECT_EQ(m.status(), TholmStatus::tholmed) << c.name;
    }
}

TEST(DockKeeping, AChoiceMadeWhileARestartedDockIsDownReachesItAfterAQuit) {
    for (const Choice& c : choices) {
        ModelWorld w;
        {
            AppModel& m = w.started();
            m.tholmDock(m.displays()[1].uuid);
            w.settle();
            w.desktop.dock().parameters().relaunchDelay = seconds(1);
            m.restartDock();
            w.executor.advance(seconds(0.1));
            c.make(m);
            const DockStyle chosen = m.dockStyle();
            m.stop();
            w.model.reset();
            w.settle();
            ASSERT_TRUE(w.desktop.dock().isRunning()) << c.name;
            DockStyle onDock = w.dockSystem.currentStyle();
            onDock.autohide = w.desktop.dock().autohide();
            EXPECT_TRUE(sameLook(onDock, chosen)) << c.name << ": the Dock";
            EXPECT_TRUE(sameLook(w.savedSetups().at(0).dock, chosen)) << c.name << ": the file";
        }
        const DockStyle chosen = w.savedSetups().at(0).dock;
        w.started(); // the next launch
        w.settle();
        expectAgreement(w, chosen, c.name);
    }
}

TEST(DockKeeping, AChoiceMadeWhileTheDockRelaunchesFromOutsideShowsAtOnceAndReachesTheDock) {
    for (const bool guarded : {false, true})
        for (const Choice& c : choices) {
            SCOPED_TRACE(guarded ? "kept on the second display" : "kept on the main display");
            ModelWorld w;
            AppModel& m = w.started();
            if (guarded)
                m.tholmDock(m.displays()[1].uuid);
            w.settle();
            w.desktop.dock().exit(); // killed; the system launches it again 0.5 s later
            w.executor.advance(seconds(0.3));
            c.make(m);
            const DockStyle chosen = m.dockStyle();
            for (Duration since = Duration::zero(); since < seconds(12); since += seconds(0.05)) {
                w.executor.advance(seconds(0.05));
                ASSERT_TRUE(sameLook(m.dockStyle(), chosen)) << c.name << " at " << since.count();
            }
            expectAgreement(w, chosen, c.name);
            EXPECT_EQ(w.desktop.dockPlacement().displayId(), guarded ? 2u : 1u) << c.name;
        }
}

TEST(DockKeeping, ALaunchWhileTheDockIsDownKeepsTheRememberedStyle) {
    const Choice downs[] = {
        {"restart", [](AppModel& m) { m.restartDock(); }},
        {"restart from outside", [](AppModel&) {}},
    };
    for (const Choice& c : downs) {
        ModelWorld w;
        AppModel& m = w.started();
        m.setDockEdge(DockEdge::left);
        m.setTileSize(0.75);
        m.saveDockStyleToActiveSetup();
        m.setAutohide(true);
        w.settle();
        const DockStyle chosen = m.dockStyle();
        if (std::string(c.name) == "restart")
            c.make(m);
        else
            w.desktop.dock().exit();
        w.executor.advance(seconds(0.1));
        m.stop();
        w.model.reset();
        AppModel& next = w.started(); // while the Dock is still down
        EXPECT_TRUE(sameLook(next.dockStyle(), chosen)) << c.name;
        EXPECT_TRUE(sameLook(w.savedSetups().at(0).dock, chosen)) << c.name;
        w.settle();
        expectAgreement(w, chosen, c.name);
    }
}

// The system quits the Dock again after a restart's relaunch and before that relaunch is handled.
TEST(DockKeeping, ADockThatQuitsBeforeItsRelaunchIsHandledIsStillAway) {
    ModelWorld w;
    AppModel& m = w.started();
    w.settle();
    const DockStyle before = m.dockStyle();
    w.desktop.displayWorld().detach(1); // the second display becomes the main one
    w.settle();
    m.restartDock();                  // back at 0.5 s, handled at 2.0 s
    w.executor.advance(seconds(1.5)); // quit from outside, back at 2.0 s
    w.desktop.dock().exit();
    w.desktop.pointerEvents().clearPosted();
    w.executor.advance(seconds(0.49));
    EXPECT_TRUE(w.desktop.pointerEvents().posted().empty()) << "nothing is moved while the Dock is down";
    m.setDockEdge(DockEdge::right);
    const DockStyle chosen = m.dockStyle();
    w.settle();
    for (const DisplaySetup& setup : w.savedSetups())
        EXPECT_TRUE(sameLook(setup.dock, chosen) || sameLook(setup.dock, before))
            << setup.displayName().toStdString();
    expectAgreement(w, chosen, "after the second relaunch");
}

// The Dock is no longer kept (here: the permission taken) when it is restarted again while a
// restart still hides it: it comes back hidden all the same, and is shown again.
TEST(DockKeeping, ARestartWhileARestartHidesTheDockShowsItAgain) {
    for (const double againAt : {0.1, 0.6}) { // away; back and waited for
        ModelWorld w;
        AppModel& m = w.started();
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
        const DockStyle chosen = m.dockStyle();
        w.desktop.dockPlacement().parameters().barAppearDelay = seconds(2);
        m.restartDock();
        w.executor.advance(seconds(againAt));
        w.desktop.accessibility().setTrusted(false);
        m.refreshStatus();
        m.restartDock();
        w.settle(seconds(20));
        expectAgreement(w, chosen, againAt < 0.5 ? "away" : "back");
    }
}

// An unforced enforcement does nothing while the temporary auto-hide hides a restarting Dock:
// neither locating nor moving it, also once the relaunched Dock is there and not yet recovered.
TEST(DockKeeping, NoUnforcedEnforcementActsWhileARestartHidesTheDock) {
    ModelWorld w;
    AppModel& m = w.started();
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    w.desktop.dockPlacement().parameters().barAppearDelay = seconds(2); // the recovery waits
    m.restartDock();
    const Instant start = w.executor.now();
    for (const double at : {0.1, 0.7, 1.5}) { // away; back and waited for
        w.executor.advance(seconds(at) - (w.executor.now() - start));
        w.desktop.pointerEvents().clearPosted();
        m.setLastMoveFailed(false);
        m.scheduleEnforce(Duration::zero()); // "Move Dock Now"
        w.executor.advance(seconds(0.01));
        EXPECT_EQ(m.dockDisplayID(), 2u) << at;
        EXPECT_TRUE(w.desktop.pointerEvents().posted().empty()) << at;
    }
    w.settle();
    EXPECT_EQ(w.desktop.dockPlacement().displayId(), 2u);
    EXPECT_FALSE(w.desktop.dock().autohide());
}

// The program starts while the Dock is down, on displays no setup knows: it shows the style the
// Dock comes back with (the one in its preferences), and what the user does before the Dock is
// handled changes only the field touched.
TEST(DockKeeping, ALaunchWhileTheDockIsDownShowsAndKeepsTheDocksOwnStyle) {
    struct Case {
        const char* name;
        std::function<void(ModelWorld&, AppModel&)> act;
        std::function<void(DockStyle&)> expected; // what the act changes of the Dock's own style
    };
    const Case cases[] = {
        {"nothing", [](ModelWorld&, AppModel&) {}, [](DockStyle&) {}},
        {"edge", [](ModelWorld&, AppModel& m) { m.setDockEdge(DockEdge::left); },
         [](DockStyle& s) { s.edge = DockEdge::left; }},
        {"size",
         [](ModelWorld&, AppModel& m) {
             m.setTileSize(0.75);
             m.saveDockStyleToActiveSetup();
         },
         [](DockStyle& s) { s.tileSize = 0.75; }},
        {"auto-hide off", [](ModelWorld&, AppModel& m) { m.setAutohide(false); },
         [](DockStyle& s) { s.autohide = false; }},
        {"quit",
         [](ModelWorld& w, AppModel& m) {
             m.stop();
             w.model.reset();
             w.settle();
             w.started();
         },
         [](DockStyle&) {}},
    };
    for (const Case& c : cases) {
        ModelWorld w;
        {
            AppModel& m = w.started();
            m.setTileSize(0.25); // 44 pt
            m.saveDockStyleToActiveSetup();
            m.setAutohide(true);
            w.settle();
            m.stop();
            w.model.reset();
        }
        DockStyle own = w.dockSystem.currentStyle();
        w.desktop.dock().parameters().relaunchDelay = seconds(1);
        w.desktop.dock().exit();
        w.executor.advance(seconds(0.02));
        w.attach(3, {3840, 0, 1440, 900});
        w.executor.advance(seconds(0.3));
        AppModel& m = w.started();
        EXPECT_TRUE(sameLook(m.dockStyle(), own)) << c.name << ": shown while the Dock is down";
        w.executor.advance(seconds(0.45));
        c.act(w, *w.model);
        c.expected(own);
        w.settle();
        expectAgreement(w, own, c.name);
    }
}

// A relaunched Dock that shows its bar late is looked at again before a move counts as failed:
// a failure shown is one the Dock is really in.
TEST(DockKeeping, ASlowDockIsReportedFailedOnlyWhereItIsSeenElsewhere) {
    struct Case {
        const char* name;
        std::function<void(ModelWorld&, AppModel&)> down;
        bool movable; // pushes on the second display's edge summon the Dock
    };
    const Case cases[] = {
        {"crash", [](ModelWorld& w, AppModel&) { w.desktop.dock().exit(); }, true},
        {"\"Restart Dock\"", [](ModelWorld&, AppModel& m) { m.restartDock(); }, true},
        {"crash, the Dock not movable", [](ModelWorld& w, AppModel&) { w.desktop.dock().exit(); }, false},
        {"\"Restart Dock\", the Dock not movable", [](ModelWorld&, AppModel& m) { m.restartDock(); }, false},
    };
    for (const Case& c : cases) {
        ModelWorld w;
        AppModel& m = w.started();
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
        ASSERT_EQ(w.desktop.dockPlacement().displayId(), 2u) << c.name;
        w.desktop.dock().parameters().relaunchDelay = seconds(0.3);
        w.desktop.dockPlacement().parameters().barAppearDelay = seconds(6);
        if (!c.movable)
            w.desktop.dockPlacement().parameters().deadStretches = {{2, 1920, 3840}};
        c.down(w, m);
        for (int step = 0; step < 400; ++step) {
            w.executor.advance(seconds(0.05));
            if (m.status() == TholmStatus::failed) {
                ASSERT_NE(w.desktop.dockPlacement().displayId(), 2u) << c.name << " at step " << step;
            }
        }
        EXPECT_EQ(w.desktop.dockPlacement().displayId(), c.movable ? 2u : 1u) << c.name;
        EXPECT_EQ(m.dockDisplayID(), w.desktop.dockPlacement().displayId()) << c.name;
        EXPECT_EQ(m.status(), c.movable ? TholmStatus::tholmed : TholmStatus::failed) << c.name;
    }
}

// "Restart Dock" or a crash while a move pushes: the move ends at its next step, as superseded,
// and nothing is pushed while no Dock is there.
TEST(DockKeeping, AMoveEndsWhenItsDockGoes) {
    const Choice downs[] = {
        {"restart", [](AppModel& m) { m.restartDock(); }},
        {"crash", [](AppModel&) {}},
    };
    for (const Choice& c : downs) {
        ModelWorld w;
        AppModel& m = w.started();
        w.settle();
        w.desktop.dockPlacement().parameters().pushThreshold = 1000; // every attempt fails
        w.desktop.dock().parameters().relaunchDelay = seconds(2);
        m.tholmDock(m.displays()[1].uuid);
        w.executor.advance(seconds(0.5)); // the move's first attempt pushes
        ASSERT_TRUE(m.isMoving()) << c.name;
        if (std::string(c.name) == "crash")
            w.desktop.dock().exit();
        else
            c.make(m);
        ASSERT_FALSE(w.desktop.dock().isRunning()) << c.name;
        w.executor.advance(seconds(0.05)); // the move's next step
        w.desktop.pointerEvents().clearPosted();
        w.executor.advance(seconds(1.9)); // the Dock is still down
        const auto& posted = w.desktop.pointerEvents().posted();
        EXPECT_EQ(
            std::count_if(posted.begin(), posted.end(), [](const auto& e) { return e.delta != Point{}; }), 0)
            << c.name << ": pushes while the Dock is down";
        EXPECT_FALSE(m.lastMoveFailed()) << c.name;
        EXPECT_FALSE(w.log.messages(QStringLiteral("DockMover"), LogLevel::error)
                         .contains(QStringLiteral("Dock did not move to Display 2")))
            << c.name;
    }
}

// A display or an edge chosen while the recovery after "Restart Dock" forces the Dock back is not
// dropped: the recovery's end carries it out.
TEST(DockKeeping, AChoiceDuringTheForcedMoveOfARestartIsCarriedOutAfterIt) {
    struct Case {
        const char* name;
        std::function<void(AppModel&)> choose;
        DisplayId target;
        DockEdge edge;
    };
    const Case cases[] = {
        {"the main display", [](AppModel& m) { m.tholmDock(m.displays()[0].uuid); }, 1, DockEdge::bottom},
        {"the right edge", [](AppModel& m) { m.setDockEdge(DockEdge::right); }, 2, DockEdge::right},
    };
    for (const Case& c : cases) {
        ModelWorld w;
        AppModel& m = w.started();
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
        m.restartDock();
        for (int step = 0; step < 500 && m.dockKeeper().state() != DockKeeperState::forcing; ++step)
            w.executor.advance(seconds(0.01));
        ASSERT_TRUE(m.isMoving()) << c.name;
        c.choose(m);
        w.settle();
        EXPECT_EQ(m.targetDisplay()->id, c.target) << c.name;
        EXPECT_EQ(w.desktop.dockPlacement().displayId(), c.target) << c.name;
        DockStyle chosen = m.dockStyle();
        chosen.edge = c.edge;
        expectAgreement(w, chosen, c.name);
        EXPECT_EQ(m.status(), TholmStatus::tholmed) << c.name;
    }
}
