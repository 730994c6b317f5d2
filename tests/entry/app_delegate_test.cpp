// The delegate's order at launch and its answer to a reopen, on a simulated desktop in virtual time.
#include "app/model_fixture.h"
#include "app/window_requests.h"
#include "entry/app_delegate.h"

#include <gmock/gmock.h>

namespace plenthorn::testing {
namespace {

using ::testing::ElementsAre;

// Records each step with whether the model had started by then (untrusted, a started model
// polls the permission).
struct DelegateWorld : ModelWorld {
    // Stands in for the application the delegate drives: each appearance change goes to
    // onAppearance, which the constructor sets to append a step, and each terminate call is
    // counted so the quit test can see whether the delegate ended the program and how many times.
    struct RecordingApplication final : Application {
        std::function<void(AppearanceName)> onAppearance;
        void activate() override {}
        void setAppearance(AppearanceName name) override { onAppearance(name); }
        void terminate() override { ++terminations; }
        int terminations = 0;
    };
    // Wraps the desktop's update framework and records a step each time a controller is created,
    // then returns the real controller, so the updater still ends up with one.
    struct RecordingFramework final : UpdateFramework {
        explicit RecordingFramework(UpdateFramework& framework) : inner(framework) {}
        std::unique_ptr<UpdaterController> createStandardController(bool start, UpdaterDelegate* u,
                                                                    UpdateInterfaceDelegate* i) override {
            onCreate();
            return inner.createStandardController(start, u, i);
        }
        UpdateFramework& inner;
        std::function<void()> onCreate;
    };

    RecordingApplication application;
    RecordingFramework framework{desktop.updateFramework()};
    std::unique_ptr<Updater> updater;
    std::unique_ptr<AppDelegate> delegate;
    std::vector<std::string> steps;

    // The defaults are written before make() so that the model is built from them, as if an
    // earlier run had stored them.
    explicit DelegateWorld(const QVariantMap& stored) {
        desktop.accessibility().setTrusted(false);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            defaults.setValue(it.key(), it.value());
        make();
        updater = std::make_unique<Updater>(defaults, framework, desktop.application(), executor, "1");
        delegate = std::make_unique<AppDelegate>(*model, *updater, application, desktop.notifications());
        // The callbacks are set only once the updater and the delegate exist, so the steps record
        // what the delegate does afterwards.
        application.onAppearance = [this](AppearanceName name) {
            steps.push_back("appearance " + std::to_string(int(name)) + started());
        };
        framework.onCreate = [this] { steps.push_back("updater" + started()); };
    }
    // The members would otherwise be destroyed in reverse order, which takes steps first while the
    // delegate and the updater still exist; resetting them here drops them while steps, framework
    // and application are all still alive.
    ~DelegateWorld() {
        delegate.reset();
        updater.reset();
    }
    // A nonzero permission-polling interval is the only sign used here that the model has started.
    std::string started() const {
        return AppModelPeer(*model).permissionTimerInterval() ? " after model" : " before model";
    }
};

// The stored value "dark" shows up as AppearanceName::darkAqua, and it is applied before the model
// starts; the updater creates its controller only after the model has started.
TEST(AppDelegate, LaunchAppliesTheAppearanceThenStartsTheModelThenTheUpdater) {
    DelegateWorld w({{QStringLiteral("Appearance"), QStringLiteral("dark")}});
    w.delegate->applicationDidFinishLaunching();
    // Drains work queued on the executor, so any launch step that was deferred is recorded before
    // the checks.
    w.executor.runUntilIdle();
    EXPECT_THAT(w.steps,
                ElementsAre("appearance " + std::to_string(int(AppearanceName::darkAqua)) + " before model",
                            "updater after model"));
    EXPECT_NE(w.updater->controller(), nullptr);
}

// At quit the model stops: the pointer is no longer held off the other displays.
TEST(AppDelegate, TerminationStopsTheModel) {
    DelegateWorld w({});
    // The process is trusted here so that a started model guards the pointer; the assert makes
    // that a precondition for the check after the quit.
    w.desktop.accessibility().setTrusted(true);
    w.delegate->applicationDidFinishLaunching();
    w.settle();
    ASSERT_TRUE(w.guarding());
    w.delegate->applicationWillTerminate();
    EXPECT_FALSE(w.guarding());
}

// A quit while a save fails: the last try runs; while it fails the user is asked and the quit waits,
// until a try works (Try Again) or the user quits anyway.
TEST(AppDelegate, AQuitWithAChangeNotSavedWaitsForASaveOrTheUsersAnswer) {
    DelegateWorld w({});
    w.delegate->applicationDidFinishLaunching();
    w.settle();
    std::vector<UnsavedChanges> asked;
    w.delegate->setUnsavedAtQuitHandler([&](const UnsavedChanges& unsaved) { asked.push_back(unsaved); });
    EXPECT_TRUE(w.delegate->applicationShouldTerminate()) << "nothing unsaved";
    // Dereferences the active setup's ID, so a launched model must have an active setup.
    const QUuid active = *w.model->activeSetupID();
    // Makes every file replace fail with a disk-full message, and the UnsavedChanges the handler
    // receives carries that message in setups.
    const auto failSaves = [&] {
        w.desktop.files().failOperation(sim::MemoryFiles::Operation::replace,
                                        QStringLiteral("No space left on device"));
    };
    failSaves();
    w.model->renameSetup(active, QStringLiteral("Desk"));
    EXPECT_FALSE(w.delegate->applicationShouldTerminate());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().setups, QStringLiteral("No space left on device"));
    w.desktop.files().clearFailures();
    // With the failure cleared, the quit's own save attempt succeeds, the quit goes ahead and the
    // user is not asked again.
    EXPECT_TRUE(w.delegate->applicationShouldTerminate());
    EXPECT_EQ(w.savedSetups().front().customName, QStringLiteral("Desk")) << "the last try saved it";
    EXPECT_EQ(asked.size(), 1u);

    failSaves();
    w.model->renameSetup(active, QStringLiteral("Office"));
    EXPECT_FALSE(w.delegate->applicationShouldTerminate());
    EXPECT_EQ(asked.size(), 2u);
    // A refused quit does not call terminate; quitAnyway calls it once, and later quits are then
    // allowed without asking, even though the "Office" rename never saved.
    EXPECT_EQ(w.application.terminations, 0);
    w.delegate->quitAnyway();
    EXPECT_EQ(w.application.terminations, 1);
    EXPECT_TRUE(w.delegate->applicationShouldTerminate());
    EXPECT_EQ(asked.size(), 2u);
}

// The stored HasLaunchedBefore is true, so only OnboardingPending decides which window is
// requested.
TEST(AppDelegate, ReopenAsksForTheWelcomeWindowWhileOnboardingIsPendingElseForSettings) {
    for (const bool pending : {true, false}) {
        DelegateWorld w(
            {{QStringLiteral("HasLaunchedBefore"), true}, {QStringLiteral("OnboardingPending"), pending}});
        std::vector<QString> posted;
        auto a = w.desktop.notifications().observe(notifications::openOnboardingRequested,
                                                   [&] { posted.push_back(windowID::welcome); });
        auto b = w.desktop.notifications().observe(notifications::openSettingsRequested,
                                                   [&] { posted.push_back(windowID::settings); });
        // Whether or not windows are visible, the delegate answers false and posts one request, so
        // each pass of the loop expects two identical entries.
        for (const bool visible : {false, true})
            EXPECT_FALSE(w.delegate->applicationShouldHandleReopen(visible));
        w.executor.runUntilIdle();
        const QString expected = pending ? windowID::welcome : windowID::settings;
        EXPECT_THAT(posted, ElementsAre(expected, expected)) << "onboarding pending: " << pending;
    }
}

} // namespace
} // namespace plenthorn::testing
