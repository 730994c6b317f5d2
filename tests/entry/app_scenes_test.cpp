// The scenes on a simulated desktop in virtual time: which window launch opens, window requests from
// the label, the panel and the windows, and the welcome window's end.
#include "app/model_fixture.h"
#include "entry/app_scenes.h"
#include "menubar/menu_row_button.h"
#include "views/dock_contents.h"
#include "windows/onboarding_window.h"
#include "windows/settings_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <gmock/gmock.h>

// QEvent lets a class of this name (the one Qt's own test library uses) mark an event as coming from
// the window system.
class QSpontaneKeyEvent {
public:
    static void setSpontaneous(QEvent* event) { event->setSpontaneous(); }
};

namespace plenthorn::testing {
namespace {

struct ScenesWorld : ModelWorld {
    DockContents dockContents{executor,
                              background,
                              {desktop.preferences(), desktop.fileTree(), desktop.runningApplications()},
                              desktop.fileIcons()};
    Updater updater{defaults, desktop.updateFramework(), desktop.application(), executor,
                    QStringLiteral("1")};
    std::unique_ptr<AppScenes> scenes;

    // Stored defaults as a previous run left them; then the model, the scenes and the launch.
    ScenesWorld(const QVariantMap& stored, bool trusted) {
        desktop.accessibility().setTrusted(trusted);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            defaults.setValue(it.key(), it.value());
        make();
        scenes = std::make_unique<AppScenes>(
            viewServices(platform(), *model, updater, desktop.application(), wallpapers, dockContents));
        scenes->presentLaunchWindow();
        model->start();
        updater.start();
        executor.runUntilIdle();
    }
    ~ScenesWorld() { scenes.reset(); }

    QWidget* shown(const QString& id) const {
        QWidget* window = scenes->windows().window(id);
        return window && window->isVisible() ? window : nullptr;
    }
};

const QVariantMap onboarded{{QStringLiteral("HasLaunchedBefore"), true},
                            {QStringLiteral("OnboardingPending"), false}};

TEST(AppScenes, LaunchOpensTheWelcomeWindowWhileOnboardingIsPendingTheSettingsWithoutPermissionElseNone) {
    struct Case {
        const char* name;
        QVariantMap stored;
        bool trusted;
        bool welcome;
        bool settings;
    };
    const Case cases[] = {
        {"first launch", {}, true, true, false},
        {"first launch without permission", {}, false, true, false},
        {"onboarding still pending",
         {{QStringLiteral("HasLaunchedBefore"), true}, {QStringLiteral("OnboardingPending"), true}},
         false,
         true,
         false},
        {"onboarded without permission", onboarded, false, false, true},
        {"onboarded with permission", onboarded, true, false, false},
    };
    for (const Case& c : cases) {
        ScenesWorld w(c.stored, c.trusted);
        EXPECT_EQ(w.shown(windowID::welcome) != nullptr, c.welcome) << c.name;
        EXPECT_EQ(w.shown(windowID::settings) != nullptr, c.settings) << c.name;
        // The menu-bar extra is there in every case: no tray offscreen, so the label has its window.
        EXPECT_EQ(w.scenes->label().trayIcon(), nullptr);
        ASSERT_NE(w.scenes->menuBar().labelWindow(), nullptr);
        EXPECT_TRUE(w.scenes->menuBar().labelWindow()->isVisible()) << c.name;
        EXPECT_FALSE(w.scenes->menuBar().isPanelShown()) << c.name;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (QWidget* welcome = w.shown(windowID::welcome)) {
            EXPECT_EQ(welcome->windowTitle(), QStringLiteral("Welcome to Plenthorn"));
            EXPECT_TRUE(welcome->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_EQ(welcome->frameGeometry().center(), screen.center()) << c.name;
        }
        if (QWidget* settings = w.shown(windowID::settings)) {
            EXPECT_EQ(settings->windowTitle(), QStringLiteral("Plenthorn"));
            EXPECT_FALSE(settings->windowFlags().testFlag(Qt::FramelessWindowHint))
                << "it keeps its title bar";
            // Wholly on the screen, title bar included, whatever frame the window system adds, and
            // clear of the label's window, which stays on top.
            EXPECT_TRUE(screen.contains(settings->frameGeometry())) << c.name;
            EXPECT_FALSE(settings->frameGeometry().intersects(w.scenes->menuBar().labelFrame())) << c.name;
        }
    }
}

TEST(AppScenes, RequestsOpenEachWindowOnceAndBringTheOpenOneForward) {
    ScenesWorld w(onboarded, true);
    ASSERT_EQ(w.shown(windowID::settings), nullptr);
    const int activations = w.desktop.application().activations();
    w.desktop.notifications().post(notifications::openSettingsRequested);
    w.executor.runUntilIdle();
    QWidget* settings = w.shown(windowID::settings);
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(dynamic_cast<SettingsWindow*>(settings), nullptr);
    EXPECT_GT(w.desktop.application().activations(), activations);

    // Again while open, then from the panel's command after the window was closed: the same window.
    w.desktop.notifications().post(notifications::openSettingsRequested);
    w.executor.runUntilIdle();
    settings->close();
    w.scenes->menuBar().showPanel();
    w.scenes->menuBar().panel().commandRow(MenuPanel::Command::settings)->click();
    EXPECT_EQ(w.shown(windowID::settings), settings);
    EXPECT_FALSE(w.scenes->menuBar().isPanelShown());

    // The About page's welcome guide and the onboarding request open the welcome window.
    Q_EMIT static_cast<SettingsWindow*>(settings)->openWindowRequested(windowID::welcome);
    QWidget* welcome = w.shown(windowID::welcome);
    ASSERT_NE(welcome, nullptr);
    w.desktop.notifications().post(notifications::openOnboardingRequested);
    w.executor.runUntilIdle();
    EXPECT_EQ(w.shown(windowID::welcome), welcome);
}

// "Settings…" and its shortcut bring a minimized settings window back, not only leave it in the Dock.
TEST(AppScenes, SettingsBringsAMinimizedSettingsWindowBack) {
    ScenesWorld w(onboarded, true);
    w.desktop.notifications().post(notifications::openSettingsRequested);
    w.executor.runUntilIdle();
    QWidget* settings = w.shown(windowID::settings);
    ASSERT_NE(settings, nullptr);
    MenuPanel& panel = w.scenes->menuBar().panel();
    QShortcut* shortcut = nullptr;
    for (QShortcut* s : panel.findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_Comma))
            shortcut = s;
    ASSERT_NE(shortcut, nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"the command", [&] { panel.commandRow(MenuPanel::Command::settings)->click(); }},
        {"the shortcut", [&] { Q_EMIT shortcut->activated(); }},
    };
    for (const auto& [name, open] : ways) {
        settings->showMinimized();
        ASSERT_TRUE(settings->isMinimized());
        w.scenes->menuBar().showPanel();
        const int activations = w.desktop.application().activations();
        open();
        EXPECT_FALSE(settings->isMinimized()) << name;
        EXPECT_TRUE(settings->isVisible()) << name;
        EXPECT_EQ(w.shown(windowID::settings), settings) << name;
        EXPECT_GT(w.desktop.application().activations(), activations) << name;
    }
}

TEST(AppScenes, DoneEndsOnboardingClosesTheWelcomeWindowAndDropsThePanelAMomentLater) {
    ScenesWorld w({}, true);
    auto* welcome = dynamic_cast<OnboardingWindow*>(w.shown(windowID::welcome));
    ASSERT_NE(welcome, nullptr);
    QPointer<QWidget> first = welcome;
    welcome->go(2);
    welcome->primary()->click();
    EXPECT_FALSE(w.model->needsOnboarding());
    w.executor.advance(seconds(0.3));
    EXPECT_FALSE(w.scenes->menuBar().isPanelShown());
    w.executor.advance(seconds(0.05));
    EXPECT_TRUE(w.scenes->menuBar().isPanelShown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "a dismissed welcome window is discarded";

    // Asked for again, the guide starts over at its first step.
    w.desktop.notifications().post(notifications::openOnboardingRequested);
    w.executor.runUntilIdle();
    auto* again = dynamic_cast<OnboardingWindow*>(w.shown(windowID::welcome));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->step(), OnboardingStep::welcome);
}

TEST(AppScenes, TheLabelWindowShowsThePictureAndTogglesThePanel) {
    ScenesWorld w(onboarded, true);
    MenuBarScene& bar = w.scenes->menuBar();
    EXPECT_EQ(bar.labelButton()->accessibleName(), QStringLiteral("Plenthorn"));
    EXPECT_EQ(bar.labelWindow()->windowTitle(), QStringLiteral("Plenthorn")); // in the window list
    EXPECT_FALSE(bar.labelButton()->icon().isNull());
    bar.labelButton()->click();
    EXPECT_TRUE(bar.isPanelShown());
    bar.labelButton()->click();
    EXPECT_FALSE(bar.isPanelShown());
}

// A click anywhere on the label's window opens the panel, and the next one closes it.
TEST(AppScenes, AClickAnywhereOnTheLabelWindowTogglesThePanel) {
    ScenesWorld w(onboarded, true);
    MenuBarScene& bar = w.scenes->menuBar();
    QWidget* label = bar.labelWindow();
    QStringList missed;
    for (int y = 0; y < label->height(); y += 3)
        for (int x = 0; x < label->width(); x += 3) {
            const QPoint at(x, y);
            QWidget* target = label->childAt(at) ? label->childAt(at) : label;
            const QPoint local = target->mapFrom(label, at);
            const bool before = bar.isPanelShown();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(target, &event);
            }
            if (bar.isPanelShown() == before)
                missed << QStringLiteral("%1,%2").arg(x).arg(y);
            bar.hidePanel();
        }
    EXPECT_TRUE(missed.isEmpty()) << qPrintable(missed.join(u' '));
}

// Settings and welcome windows open clear of the label's window on a small screen (800 × 600 here),
// also when the label was moved over where they would open.
TEST(AppScenes, WindowsOpenClearOfTheLabelWindow) {
    ScenesWorld w(onboarded, true);
    MenuBarScene& bar = w.scenes->menuBar();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    bar.labelWindow()->move(screen.left(), screen.center().y());
    for (const QString& id : {windowID::settings, windowID::welcome}) {
        w.scenes->windows().open(id);
        QWidget* window = w.shown(id);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << qPrintable(id);
        EXPECT_FALSE(window->frameGeometry().intersects(bar.labelFrame())) << qPrintable(id);
    }
}

// Without a tray the label's window is the only way to the panel: the window system cannot close it, and
// a reopen brings it back in working order (where it was, unless minimized); the program's own close (as
// a quit does) still works.
TEST(AppScenes, TheLabelWindowRefusesTheWindowSystemsCloseAndComesBackWhenPutAway) {
    ScenesWorld w(onboarded, true);
    MenuBarScene& bar = w.scenes->menuBar();
    QCloseEvent closeButton; // as a window manager's close button sends it
    QSpontaneKeyEvent::setSpontaneous(&closeButton);
    qApp->notify(bar.labelWindow(), &closeButton);
    EXPECT_FALSE(closeButton.isAccepted());
    EXPECT_TRUE(bar.labelWindow()->isVisible());

    bar.labelWindow()->move(bar.labelWindow()->pos() + QPoint(-40, 30));
    const QPoint moved = bar.labelWindow()->pos();
    bar.showLabel();
    EXPECT_EQ(bar.labelWindow()->pos(), moved);
    bar.labelWindow()->showMinimized();
    bar.showLabel();
    EXPECT_FALSE(bar.labelWindow()->isMinimized());
    EXPECT_TRUE(bar.labelWindow()->close());
    bar.showLabel();
    EXPECT_TRUE(bar.labelWindow()->isVisible());
    bar.labelButton()->click();
    EXPECT_TRUE(bar.isPanelShown());
}

// Without a tray the label's window stands in for the menu bar: it has nothing to maximise (and a
// maximise forced on it is undone), and the panel drops flush with the screen's right edge.
TEST(AppScenes, TheLabelWindowCannotBeMaximisedAndThePanelEndsAtTheScreensRightEdge) {
    ScenesWorld w(onboarded, true);
    MenuBarScene& bar = w.scenes->menuBar();
    QWidget* label = bar.labelWindow();
    EXPECT_EQ(label->minimumSize(), label->maximumSize());
    label->setWindowState(Qt::WindowMaximized);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(label->isMaximized());
    bar.showPanel();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect panel = bar.panel().window()->geometry(); // a popup has no frame
    EXPECT_TRUE(area.contains(label->frameGeometry()));
    EXPECT_EQ(panel.x() + panel.width(), area.x() + area.width());
    EXPECT_GT(panel.top(), bar.labelButton()->mapToGlobal(bar.labelButton()->rect().bottomLeft()).y());
}

// A label moved to the foot of the screen opens the panel above it, as far from it as below it.
TEST(AppScenes, ALabelAtTheFootOfTheScreenOpensThePanelAboveItAtTheSameGap) {
    ScenesWorld w(onboarded, true);
    MenuBarScene& bar = w.scenes->menuBar();
    QWidget* label = bar.labelWindow();
    const auto gapToPanel = [&bar](const QRect& panel) {
        const QRect button(bar.labelButton()->mapToGlobal(QPoint(0, 0)), bar.labelButton()->size());
        return panel.top() > button.top() ? panel.top() - (button.y() + button.height())
                                          : button.top() - (panel.y() + panel.height());
    };
    bar.showPanel();
    const int below = gapToPanel(bar.panel().window()->geometry());
    bar.hidePanel();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    label->move(label->x(), area.y() + area.height() - label->frameGeometry().height());
    bar.showPanel();
    const QRect panel = bar.panel().window()->geometry();
    EXPECT_LT(panel.top(), label->geometry().top());
    EXPECT_EQ(gapToPanel(panel), below);
    EXPECT_GT(below, 0);
}

} // namespace
} // namespace plenthorn::testing
