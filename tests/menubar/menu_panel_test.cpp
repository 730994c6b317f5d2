// The menu panel per state: the permission notice and switch, the update banner, the setup row, the
// command rows and what they call; and renders of a few states into the build folder.
#include "app/model_fixture.h"
#include "app/updater.h"
#include "common/render_output.h"
#include "menubar/menu_panel.h"
#include "menubar/menu_row_button.h"
#include "menubar/update_banner.h"
#include "support/memory_user_defaults.h"
#include "ui/notice_card.h"
#include "views/app_status_icon.h"
#include "views/display_arrangement_view.h"
#include "views/dock_contents.h"
#include "views/edge_picker.h"
#include "views/notices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

using namespace plenthorn;
using namespace plenthorn::testing;
using Command = MenuPanel::Command;

namespace {

// Fixture for every panel test here. The members are declared in the order they are built:
// `framework` is a reference into `w`'s desktop, and `updater` is made from `updaterDefaults` and
// `framework`, so moving `w` or `updaterDefaults` below `updater` would build it from members that
// do not exist yet.
class MenuPanelTest : public ::testing::Test {
protected:
    ModelWorld w;
    MemoryUserDefaults updaterDefaults;
    sim::UpdateFramework& framework = w.desktop.updateFramework();
    Updater updater{updaterDefaults, framework, w.desktop.application(), w.executor, QStringLiteral("41")};
    // Held here rather than made inside the panel, so a test can make the Dock's contents before
    // opening the panel and still reach them afterwards, as `trashIsFull` does.
    std::unique_ptr<DockContents> dockContents;
    // Owned by the fixture. Tests that put the panel into a popup call `setParent(nullptr)` before
    // the popup goes. Otherwise the popup would delete the panel and this pointer would then
    // delete it a second time.
    std::unique_ptr<MenuPanel> panel;

    // Starts the world (or, with `start` false, only makes it), starts the updater and runs queued
    // work until idle, then builds the panel from the settled state. Dock contents are made only
    // if the test has not made them already. Each call replaces any earlier panel.
    MenuPanel& open(bool start = true) {
        if (start)
            w.started();
        else
            w.make();
        updater.start();
        w.executor.runUntilIdle();
        if (!dockContents)
            makeDockContents();
        // The panel receives the platform, model, updater, application, wallpapers and Dock
        // contents as one bundle, so all of them must be alive before this line runs.
        panel = std::make_unique<MenuPanel>(viewServices(
            w.platform(), *w.model, updater, w.desktop.application(), w.wallpapers, *dockContents));
        return *panel;
    }
    // Destroys the panel in the destructor body, before any member is destroyed, so the panel
    // never outlives the updater, the Dock contents or the world it was given.
    ~MenuPanelTest() override { panel.reset(); }

    void makeDockContents() {
        dockContents = std::make_unique<DockContents>(w.executor, w.background,
                                                      DockContents::Sources{w.desktop.preferences(),
                                                                            w.desktop.fileTree(),
                                                                            w.desktop.runningApplications()},
                                                      w.desktop.fileIcons());
    }
    // Reports the `full` flag of the first Trash tile in the Dock's current tiles. If there is no
    // Trash tile it returns false, which a test cannot tell apart from an empty Trash.
    bool trashIsFull() const {
        for (const DockTile& tile : dockContents->tiles())
            if (const auto* trash = std::get_if<DockTile::Trash>(&tile.kind))
                return trash->full;
        return false;
    }
};

// The permission and system version are set before `open`, so the panel is built in the
// needs-permission state and never passes through the trusted one.
TEST_F(MenuPanelTest, WithoutThePermissionTheSwitchIsDisabledAndTheNoticeAsksForIt) {
    w.desktop.accessibility().setTrusted(false);
    w.desktop.operatingSystem().setVersion({27, 0, 0});
    MenuPanel& p = open();
    EXPECT_EQ(p.statusLabel()->text(), "Needs Permission");
    EXPECT_FALSE(p.permissionNotice()->isHidden());
    EXPECT_EQ(
        p.permissionMessage()->text(),
        QString::fromUtf8("Turn on Plenthorn in Privacy & Security › Device Control and Data Access to keep "
                          "the Dock in place."));
    EXPECT_FALSE(p.tholmSwitch()->isEnabled());
    EXPECT_TRUE(p.tholmSwitch()->isChecked()); // still shows the stored setting

    // Granting shows one trust prompt and makes the model check the permission again every second.
    // Trust then arrives, and advancing one second lets that check see it, which hides the notice
    // and enables the switch.
    p.grantButton()->click();
    EXPECT_EQ(w.desktop.accessibility().trustPromptsShown(), 1);
    EXPECT_EQ(AppModelPeer(*w.model).permissionTimerInterval(), std::optional<Duration>(seconds(1)));
    w.desktop.accessibility().setTrusted(true);
    w.executor.advance(seconds(1));
    EXPECT_TRUE(p.permissionNotice()->isHidden());
    EXPECT_TRUE(p.tholmSwitch()->isEnabled());
    EXPECT_NE(p.statusIcon()->status(), TholmStatus::needsPermission);
}

// The click changes the model at once. The label changes only after queued work runs, and the last
// step checks the reverse path: a change made in the model reaches the switch.
TEST_F(MenuPanelTest, TheSwitchWritesTheSettingAndFollowsIt) {
    MenuPanel& p = open();
    p.tholmSwitch()->click();
    EXPECT_FALSE(w.model->isTholmEnabled());
    w.executor.runUntilIdle();
    EXPECT_EQ(p.statusLabel()->text(), "Paused");
    w.model->setTholmEnabled(true);
    w.executor.runUntilIdle();
    EXPECT_TRUE(p.tholmSwitch()->isChecked());
}

TEST_F(MenuPanelTest, UpdateBannerFollowsThePendingUpdateAndRunsTheCheck) {
    MenuPanel& p = open();
    // The banner may not exist before any update is found, so the pointer is tested first. Its
    // visibility is judged by its parent container, not by the banner itself.
    const auto bannerShown = [&] {
        return p.updateBanner() && !p.updateBanner()->parentWidget()->isHidden();
    };
    EXPECT_FALSE(bannerShown());
    const UpdateItem item{QStringLiteral("1.4"), QStringLiteral("42")};
    // Finding an update shows the "available" banner. Scheduling an install on quit then changes
    // both the title and the button, from "Update…" to "Restart to Update".
    framework.findUpdate(item);
    ASSERT_TRUE(bannerShown());
    EXPECT_EQ(p.updateBanner()->titleLabel()->text(), "Plenthorn 1.4 is available");
    EXPECT_EQ(p.updateBanner()->button()->text(), QString::fromUtf8("Update…"));
    EXPECT_EQ(p.updateBanner()->versionLabel()->text(), "Current version 1.0");
    (void)framework.scheduleInstallOnQuit(item);
    EXPECT_EQ(p.updateBanner()->titleLabel()->text(), "Plenthorn 1.4 is ready to install");
    EXPECT_EQ(p.updateBanner()->button()->text(), "Restart to Update");

    // The banner's button and the command row run the same check, after bringing the application forward.
    framework.updater().setCanCheckForUpdates(false);
    w.executor.runUntilIdle();
    EXPECT_FALSE(p.commandRow(Command::checkForUpdates)->isEnabled());
    EXPECT_FALSE(p.commandRow(Command::checkForUpdates)->isHidden());
    framework.updater().setCanCheckForUpdates(true);
    w.executor.runUntilIdle();
    EXPECT_TRUE(p.commandRow(Command::checkForUpdates)->isEnabled());
    // Each click counts once: two clicks give two check actions and two activations, so the banner
    // button and the command row both bring the application forward before they check.
    const int activations = w.desktop.application().activations();
    p.updateBanner()->button()->click();
    p.commandRow(Command::checkForUpdates)->click();
    EXPECT_EQ(framework.checkActions(), 2);
    EXPECT_EQ(w.desktop.application().activations(), activations + 2);
}

// "Move Dock Now" stays hidden until a move fails. Clicking it clears `lastMoveFailed` at once,
// and the row hides only after queued work runs.
TEST_F(MenuPanelTest, MoveDockNowShowsOnlyWhileTheMoveFailed) {
    MenuPanel& p = open();
    MenuRowButton* moveNow = p.commandRow(Command::moveDockNow);
    EXPECT_TRUE(moveNow->isHidden());
    w.desktop.dockPlacement().parameters().pushThreshold = 1000; // pushes never summon it
    // With the push threshold far out of reach, moving the Dock to the second display settles into
    // the failed status rather than into a move.
    w.model->tholmDock(QStringLiteral("UUID-2"));
    w.settle();
    ASSERT_EQ(w.model->status(), TholmStatus::failed);
    EXPECT_FALSE(moveNow->isHidden());
    EXPECT_EQ(p.statusLabel()->text(), QString::fromUtf8("Couldn’t Move the Dock"));
    moveNow->click();
    EXPECT_FALSE(w.model->lastMoveFailed());
    w.executor.runUntilIdle();
    EXPECT_TRUE(moveNow->isHidden());
}

// The edge picker starts on the stored bottom edge. A click on left, once settled, changes the
// model's Dock style, and the picker then follows the model.
TEST_F(MenuPanelTest, SetupRowShowsTheActiveSetupAndItsEdgePicker) {
    MenuPanel& p = open();
    ASSERT_TRUE(w.model->activeSetup());
    EXPECT_FALSE(p.setupRow()->isHidden());
    EXPECT_EQ(p.setupName()->text(), w.model->activeSetup()->displayName());
    EXPECT_TRUE(p.edgePicker()->button(DockEdge::bottom)->isSelected());
    p.edgePicker()->button(DockEdge::left)->click();
    w.settle();
    EXPECT_EQ(w.model->dockStyle().edge, DockEdge::left);
    EXPECT_TRUE(p.edgePicker()->button(DockEdge::left)->isSelected());

    const MenuArrangement a = p.arrangement();
    EXPECT_EQ(a.displays.size(), 2u);
    EXPECT_EQ(a.targetUUID, w.model->activeSetup()->targetDisplayUUID);
    EXPECT_EQ(a.style, w.model->dockStyle());
    // A display counts as unavailable exactly when it has no tholm edges; both sets are checked
    // against each other for each display.
    for (const DisplaySnapshot& d : a.displays)
        EXPECT_EQ(a.unavailableUUIDs.contains(d.uuid), !a.tholmEdges.contains(d.uuid));

    const DisplayArrangementView& view = *p.arrangementView();
    // The panel's arrangement view is compact and capped at 124 points high, and it shows exactly
    // the arrangement the panel computed.
    EXPECT_EQ(view.density(), ArrangementDensity::compact);
    EXPECT_EQ(view.maximumHeight(), 124);
    EXPECT_EQ(view.displays(), a.displays);
    EXPECT_EQ(view.targetUUID(), a.targetUUID);
    EXPECT_EQ(view.style(), a.style);
    EXPECT_EQ(view.style().edge, DockEdge::left);
    EXPECT_EQ(view.unavailableUUIDs(), a.unavailableUUIDs);
    EXPECT_EQ(view.tholmEdges(), a.tholmEdges);
}

// The logo follows the system's reduce-motion setting as it changes: while it is on, a new Dock edge
// shows at once, without the swing.
TEST_F(MenuPanelTest, TheLogoFollowsReduceMotionAsItChanges) {
    // Reduce motion is turned on before `open`, so the icon is built with it on. The first edge
    // change therefore tests the value read at construction, not a later notification.
    w.desktop.reduceMotion().setOn(true);
    AppStatusIcon& icon = *open().statusIcon();
    const DockLogo& logo = icon.logo();
    icon.setEdge(DockEdge::left);
    EXPECT_FALSE(logo.isSwinging()) << "taken when built";
    EXPECT_EQ(logo.shownEdge(), DockEdge::left);

    w.desktop.reduceMotion().setOn(false);
    w.executor.runUntilIdle();
    icon.setEdge(DockEdge::bottom);
    EXPECT_TRUE(logo.isSwinging());
    // Two seconds let the swing finish before reduce motion is turned back on, so the last check
    // sees only the new edge appear with no swing.
    w.executor.advance(seconds(2));

    w.desktop.reduceMotion().setOn(true);
    w.executor.runUntilIdle();
    icon.setEdge(DockEdge::right);
    EXPECT_FALSE(logo.isSwinging());
    EXPECT_EQ(logo.shownEdge(), DockEdge::right);
    EXPECT_FALSE(logo.isAnimating(w.executor.now())) << "the bar is on the new side at once";
}

TEST_F(MenuPanelTest, WithoutAnActiveSetupThereIsNoSetupRowNorTarget) {
    // With only `w.make()` there is no active setup, so the setup row hides and neither the
    // arrangement nor its view has a target.
    MenuPanel& p = open(false);
    EXPECT_TRUE(p.setupRow()->isHidden());
    EXPECT_FALSE(p.arrangement().targetUUID);
    EXPECT_FALSE(p.arrangementView()->targetUUID());
}

TEST_F(MenuPanelTest, ClickingATileTholmsTheDockThere) {
    MenuPanel& p = open();
    // The panel is shown and posted events are flushed so the view has its final size. Without
    // this, `tileAt` would map the point against an unsized view.
    p.show();
    QCoreApplication::sendPostedEvents(); // the layout requests
    DisplayArrangementView& view = *p.arrangementView();
    // A quarter of the view's width right of its centre lands on the right-hand tile, which the
    // assertions require to be UUID-2.
    const auto tile = view.tileAt(view.rect().center() + QPointF(view.width() / 4.0, 0));
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->tile.display.uuid, "UUID-2");
    const QPointF at = tile->rect.center();
    // Move, press and release are sent straight to the view. Only the press carries the held left
    // button, as a real click would, and the tholm takes effect after settling.
    for (auto type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    w.settle();
    EXPECT_EQ(w.model->activeSetup()->targetDisplayUUID, "UUID-2");
    EXPECT_EQ(w.desktop.dockPlacement().displayId(), std::optional<DisplayId>(2));
    EXPECT_EQ(view.targetUUID(), "UUID-2");
}

TEST_F(MenuPanelTest, ShowingThePanelReloadsTheDockItems) {
    // The contents are made before `open`, so `open` keeps them instead of making its own.
    makeDockContents();
    MenuPanel& p = open();
    ASSERT_FALSE(trashIsFull());
    // The Dock's items change without any application launching or quitting: nothing reloads them.
    w.desktop.preferenceStore().write(DockContents::domain, QStringLiteral("trash-full"), true);
    w.executor.runUntilIdle();
    EXPECT_FALSE(trashIsFull());
    int notified = 0;
    // The counter is connected after the first load, so it counts only reloads that change the
    // list: the first show gives one, and a second show of the same list gives none.
    QObject::connect(dockContents.get(), &DockContents::tilesChanged, [&] { ++notified; });
    p.show();
    EXPECT_TRUE(trashIsFull());
    p.hide();
    p.show(); // the same list again: stored only when it differs
    EXPECT_EQ(notified, 1);
}

// Each command row's title and symbol, checked against this table. The ellipses in the titles are
// single characters, so the titles are read as UTF-8.
TEST_F(MenuPanelTest, CommandRowsShowTheirTitlesAndSymbols) {
    const struct {
        Command command;
        const char* title;
        Symbol symbol;
    } rows[] = {
        {Command::moveDockNow, "Move Dock Now", Symbol::arrowUturnBackward},
        {Command::restartDock, "Restart Dock", Symbol::arrowClockwise},
        {Command::settings, "Settings…", Symbol::gearshape},
        {Command::checkForUpdates, "Check for Updates…", Symbol::arrowDownCircle},
        {Command::quit, "Quit Plenthorn", Symbol::power},
    };
    MenuPanel& p = open();
    for (const auto& row : rows) {
        EXPECT_EQ(p.commandRow(row.command)->text(), QString::fromUtf8(row.title));
        EXPECT_EQ(p.commandRow(row.command)->symbol(), row.symbol) << row.title;
    }
}

TEST_F(MenuPanelTest, CommandsOpenSettingsRestartTheDockAndQuit) {
    MenuPanel& p = open();
    QStringList opened;
    QObject::connect(&p, &MenuPanel::openWindowRequested, [&](const QString& id) { opened << id; });
    const int activations = w.desktop.application().activations();
    // Settings asks for its window and activates the application once. Restart Dock gives the Dock
    // a new process id once settled, and Quit terminates the application once.
    p.commandRow(Command::settings)->click();
    EXPECT_EQ(opened, QStringList{"settings"});
    EXPECT_EQ(w.desktop.application().activations(), activations + 1);
    const auto dockBefore = w.desktop.dock().processId();
    p.commandRow(Command::restartDock)->click();
    w.settle();
    EXPECT_NE(w.desktop.dock().processId(), dockBefore);
    p.commandRow(Command::quit)->click();
    EXPECT_EQ(w.desktop.application().terminations(), 1);
}

// The panel in its popup, as the menu bar opens it.
std::unique_ptr<QWidget> inPopup(MenuPanel& panel) {
    // The panel is put into a popup through a layout and shown. Posted events are flushed so that
    // focus and layout are in place when this returns. The popup then parents the panel, so
    // callers must take the panel back out before the returned popup is destroyed.
    auto popup = std::make_unique<QWidget>(nullptr, Qt::Popup);
    auto* layout = new QVBoxLayout(popup.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&panel);
    popup->adjustSize();
    popup->show();
    QCoreApplication::sendPostedEvents();
    return popup;
}

// Where the window system delivers a key: the popup's focused control, else the popup itself.
QWidget* keyTarget(QWidget* popup) {
    // Key clicks are sent here rather than to a fixed widget, so each key reaches the control that
    // holds the focus at that moment, as it would on screen.
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == popup ? focus : popup;
}

// Ctrl+, and Ctrl+Q work as soon as the panel opens, before any Tab or click.
TEST_F(MenuPanelTest, ThePanelTakesTheKeyboardAsItOpens) {
    MenuPanel& p = open();
    QStringList opened;
    QObject::connect(&p, &MenuPanel::openWindowRequested, [&](const QString& id) { opened << id; });
    const std::unique_ptr<QWidget> popup = inPopup(p);
    // The switch has the focus as soon as the popup shows, with no Tab or click.
    EXPECT_EQ(QApplication::focusWidget(), p.tholmSwitch());
    // It shows it there: the first Tab moves on from a control the user can see has the focus.
    const QImage ringed = p.tholmSwitch()->grab().toImage();
    p.tholmSwitch()->clearFocus();
    const QImage plain = p.tholmSwitch()->grab().toImage();
    p.tholmSwitch()->setFocus(Qt::OtherFocusReason);
    EXPECT_NE(ringed, plain);
    // Ctrl+comma asks for the settings window and Ctrl+Q terminates, both sent to the focused
    // control.
    QTest::keyClick(keyTarget(popup.get()), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(opened, QStringList{"settings"});
    QTest::keyClick(keyTarget(popup.get()), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(w.desktop.application().terminations(), 1);
    p.setParent(nullptr); // the fixture owns it
}

// "Check for Updates…" run from the keyboard is disabled while the check runs; the focus it loses goes
// back up, never on to "Quit Plenthorn" below it, where the next Return would quit.
TEST_F(MenuPanelTest, ACheckFromTheKeyboardLeavesTheFocusOffQuit) {
    MenuPanel& p = open();
    const std::unique_ptr<QWidget> popup = inPopup(p);
    MenuRowButton* check = p.commandRow(Command::checkForUpdates);
    // The check row is focused as if by Tab and pressed with Return. Once the check has started
    // and the row is disabled, the focus must be on the Settings row above it.
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(keyTarget(popup.get()), Qt::Key_Return);
    w.executor.runUntilIdle();
    ASSERT_EQ(framework.checkActions(), 1);
    ASSERT_FALSE(check->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p.commandRow(Command::settings));
    p.setParent(nullptr); // the fixture owns it
}

// The tiles are Tab stops of their own, left to right, between the switch and the edge picker; Space
// or Return tholms the Dock to the focused one.
TEST_F(MenuPanelTest, TabReachesEachTileAndSpaceOrReturnTholmsTheDockThere) {
    MenuPanel& p = open();
    const std::unique_ptr<QWidget> popup = inPopup(p);
    DisplayArrangementView& view = *p.arrangementView();
    QStringList stops;
    // The first pass records where the panel opened; each later pass presses Tab once. A stop in
    // the arrangement view is recorded by its focused tile's UUID and any other stop by its class
    // name, giving four stops in order.
    for (int press = 0; press < 4; ++press) {
        if (press > 0) // the panel opens on its first control
            QTest::keyClick(keyTarget(popup.get()), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        stops << (focus == &view ? *view.focusedUUID()
                                 : QString::fromLatin1(focus->metaObject()->className()));
    }
    EXPECT_EQ(stops, (QStringList{"QCheckBox", "UUID-1", "UUID-2", "plenthorn::EdgePickerButton"}));
    // Shift+Tab from the edge picker goes back to the last tile. Space there tholms the Dock to
    // UUID-2; one more Shift+Tab and Return moves it to UUID-1.
    QTest::keyClick(keyTarget(popup.get()), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(view.focusedUUID(), "UUID-2");
    QTest::keyClick(&view, Qt::Key_Space);
    w.settle();
    EXPECT_EQ(w.model->activeSetup()->targetDisplayUUID, "UUID-2");
    EXPECT_EQ(w.desktop.dockPlacement().displayId(), std::optional<DisplayId>(2));
    QTest::keyClick(&view, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Return);
    w.settle();
    EXPECT_EQ(w.model->activeSetup()->targetDisplayUUID, "UUID-1");
    EXPECT_EQ(w.desktop.dockPlacement().displayId(), std::optional<DisplayId>(1));
    p.setParent(nullptr);
}

// Each opening starts on the first control, whichever had the focus when the panel closed: Space at
// once never presses "Quit Plenthorn". Without the permission the switch is off limits and the first
// control is "Grant Access…".
TEST_F(MenuPanelTest, EachOpeningStartsOnTheFirstControl) {
    MenuPanel& p = open();
    const std::unique_ptr<QWidget> popup = inPopup(p);
    // Tabs up to 40 times until Quit has the focus; the cap keeps a broken tab order from looping
    // forever.
    for (int press = 0; press < 40 && QApplication::focusWidget() != p.commandRow(Command::quit); ++press)
        QTest::keyClick(keyTarget(popup.get()), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), p.commandRow(Command::quit));
    // Hiding and showing again must put the focus back on the switch, so the Space that follows
    // toggles tholming and terminates nothing.
    popup->hide();
    popup->show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QApplication::focusWidget(), p.tholmSwitch());
    const bool wasOn = w.model->isTholmEnabled();
    QTest::keyClick(keyTarget(popup.get()), Qt::Key_Space);
    EXPECT_EQ(w.desktop.application().terminations(), 0);
    EXPECT_NE(w.model->isTholmEnabled(), wasOn);

    popup->hide();
    // Permission is withdrawn while the popup is hidden, and the model's status is refreshed. On
    // the next opening the switch is off limits, so the focus goes to "Grant Access…".
    w.desktop.accessibility().setTrusted(false);
    w.model->refreshStatus();
    w.executor.runUntilIdle();
    popup->show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QApplication::focusWidget(), p.grantButton());
    p.setParent(nullptr);
}

// Fail, fail, succeed: the notice says what was not saved and why while it is not, then goes; the
// file ends with the newest list.
TEST_F(MenuPanelTest, AChangeThatCouldNotBeSavedIsShownUntilARetrySavesIt) {
    MenuPanel& p = open();
    p.show();
    UnsavedNotice* notice = p.unsavedNotice();
    EXPECT_FALSE(notice->isVisible());
    const QUuid active = *w.model->activeSetupID();
    // Every file replace now fails with this message. The rename's save fails through the writer,
    // and the notice appears only after queued work runs.
    w.desktop.files().failOperation(
        sim::MemoryFiles::Operation::replace,
        QStringLiteral("/home/user/.local/share/Plenthorn: No space left on device"));
    w.model->renameSetup(active, QStringLiteral("Desk"));
    w.executor.runUntilIdle(); // the outcome comes back from the writer
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->titleLabel()->text(), QStringLiteral("Changes not saved yet"));
    // The label's text carries U+200B zero-width spaces, which are removed before comparing. The
    // text is plain, so the error message is never read as markup.
    EXPECT_EQ(
        notice->messageLabel()->text().remove(QChar(0x200B)),
        QStringLiteral("Your setups could not be saved (/home/user/.local/share/Plenthorn: No space left "
                       "on device). Plenthorn keeps your changes and tries again."));
    EXPECT_EQ(notice->messageLabel()->textFormat(), Qt::PlainText);
    w.executor.advance(seconds(5));
    // A second change while saves still fail keeps the notice up. The render below checks the
    // 320-point width, the 14-point right padding and that the label is tall enough for all its
    // lines.
    w.model->renameSetup(active, QStringLiteral("Desk 2"));
    EXPECT_TRUE(notice->isVisible());
    p.adjustSize();
    const QImage shown = p.grab().toImage();
    saveRender(shown, "panel-unsaved");
    EXPECT_EQ(shown.width(), 320);
    const QLabel* message = notice->messageLabel();
    EXPECT_LE(message->mapTo(&p, QPoint(message->width(), 0)).x(), p.width() - 14) << "inside the padding";
    EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "every line shown";

    // Once failures are cleared, ten seconds let a retry run: the notice goes, and the stored
    // setups hold the newest name, "Desk 2", not the one that first failed.
    w.desktop.files().clearFailures();
    w.executor.advance(seconds(10));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(w.savedSetups().front().customName, QStringLiteral("Desk 2"));
}

TEST(UnsavedNotice, SaysWhatWasNotSavedWithEachErrorBounded) {
    // A 5001-character error is shortened to end in "…" inside its parentheses, and the whole
    // message for both errors stays under 400 characters.
    const QString longPath = QStringLiteral("/x") + QString(5000, u'y');
    const QString both =
        UnsavedNotice::message({QStringLiteral("disk full"), longPath, {}}).remove(QChar(0x200B));
    EXPECT_TRUE(
        both.startsWith(QStringLiteral("Your setups could not be saved (disk full). Your settings could "
                                       "not be saved (/xyyy")));
    EXPECT_TRUE(both.endsWith(QStringLiteral("…). Plenthorn keeps your changes and tries again.")));
    EXPECT_LT(both.size(), 400);
    // A newline inside an error becomes a space, so the message stays on one run of text. A
    // missing setups error leaves out its sentence.
    EXPECT_EQ(UnsavedNotice::message({std::nullopt, QStringLiteral("two\nlines"), {}}),
              QStringLiteral("Your settings could not be saved (two lines). Plenthorn keeps your changes and "
                             "tries again."));
    EXPECT_EQ(UnsavedNotice::title({QStringLiteral("disk full"), {}, {}}),
              QStringLiteral("Changes not saved yet"));
}

// An unreadable settings file: the notice says the settings last this run and why, and promises no retry.
TEST(UnsavedNotice, SaysWhenSettingsLastThisRunOnly) {
    // The third field alone gives the "this run only" title and message. The reason is wrapped in
    // U+2068 and U+2069, Unicode's first-strong-isolate and pop-directional-isolate marks, so it
    // reads apart from the sentence around it.
    const UnsavedChanges runOnly{{}, {}, QStringLiteral("/c/Plenthorn/Plenthorn.conf is a folder")};
    EXPECT_EQ(UnsavedNotice::title(runOnly), QStringLiteral("Changes kept for this run only"));
    EXPECT_EQ(UnsavedNotice::message(runOnly).remove(QChar(0x200B)),
              QStringLiteral("Your settings file cannot be read (\u2068/c/Plenthorn/Plenthorn.conf is a "
                             "folder\u2069). Plenthorn leaves it as it is, so changes to your settings last "
                             "only until Plenthorn quits."));
    // When a setups save has also failed, the title and the retry promise of the save failure win
    // over the run-only wording.
    const UnsavedChanges withSetups{QStringLiteral("disk full"), {}, runOnly.settingsThisRunOnly};
    EXPECT_EQ(UnsavedNotice::title(withSetups), QStringLiteral("Changes not saved yet"));
    EXPECT_TRUE(UnsavedNotice::message(withSetups).endsWith(QStringLiteral("tries again.")));
}

// A setups file that could not be read: what happened, where the file is now and why, each name from
// outside set apart from the sentence and shortened in the middle when long.
TEST(UnsavedNotice, SaysWhereAnUnreadableSetupsFileWasSetAsideAndWhy) {
    // The fourth field names a setups file that could not be read: its path, the reason and the
    // name it was kept under. The message names the kept file and its folder separately, each
    // isolated.
    UnusableSetupsFile file{QStringLiteral("/d/Plenthorn/Setups.json"),
                            QStringLiteral("a FIFO, not a regular file"),
                            QStringLiteral("/d/Plenthorn/Setups.unreadable-20260102T030405Z.json")};
    const UnsavedChanges setAside{{}, {}, {}, file};
    EXPECT_TRUE(setAside.showsNotice());
    EXPECT_EQ(UnsavedNotice::title(setAside), QStringLiteral("Your setups file could not be read"));
    EXPECT_EQ(
        UnsavedNotice::message(setAside).remove(QChar(0x200B)),
        QStringLiteral("Your setups file could not be read (\u2068a FIFO, not a regular file\u2069), so "
                       "Plenthorn started without the setups it remembered. The file is kept as it was, "
                       "renamed \u2068Setups.unreadable-20260102T030405Z.json\u2069, in "
                       "\u2068/d/Plenthorn\u2069."));

    // With no kept name the message says the file was left in place. A path of 3000 alefs is
    // shortened in the middle, keeping both ends, and the whole message stays under 500
    // characters.
    file.keptAs.reset();
    file.path = QStringLiteral("/") + QString(3000, u'\u05d0') + QStringLiteral("/Setups.json");
    const QString kept = UnsavedNotice::message({{}, {}, {}, file}).remove(QChar(0x200B));
    EXPECT_TRUE(kept.startsWith(QStringLiteral("Your setups file \u2068/\u05d0"))) << kept.toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("\u05d0…\u05d0"))) << "shortened in the middle";
    EXPECT_TRUE(kept.contains(QStringLiteral("/Setups.json\u2069 could not be read")));
    EXPECT_TRUE(kept.endsWith(QStringLiteral("it is left as it is and your setups are not saved over it.")));
    EXPECT_LT(kept.size(), 500);
}

// The panel shows it from the launch on, every line of it inside the panel.
TEST_F(MenuPanelTest, ShowsASetupsFileSetAsideAtLaunch) {
    // A truncated JSON list is placed at the setups path before `open`, so loading at launch sets
    // it aside, and the notice shows from the panel's first appearance.
    w.desktop.files().put(QStringLiteral("/home/user/.local/share/Plenthorn/Setups.json"), "[1, 2");
    MenuPanel& p = open();
    p.show();
    UnsavedNotice* notice = p.unsavedNotice();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->titleLabel()->text(), QStringLiteral("Your setups file could not be read"));
    EXPECT_TRUE(
        notice->messageLabel()->text().remove(QChar(0x200B)).contains(QStringLiteral("Setups.unreadable-")));
    p.resize(p.width(),
             p.heightForWidth(p.width())); // as the scene sizes it: adjustSize() stops at 2/3 of the screen
    saveRender(p.grab().toImage(), "panel-setups-set-aside");
    const QLabel* message = notice->messageLabel();
    EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "every line shown";
}

// Three states in turn, each saved as an image. Five seconds let the permission check see the
// restored trust before the update is found, and the unreachable push threshold makes the move
// fail.
TEST_F(MenuPanelTest, RendersTheStates) {
    w.desktop.accessibility().setTrusted(false);
    MenuPanel& p = open();
    p.show();
    saveRender(p.grab().toImage(), "panel-needs-permission");
    w.desktop.accessibility().setTrusted(true);
    w.executor.advance(seconds(5));
    framework.findUpdate(UpdateItem{QStringLiteral("1.4"), QStringLiteral("42")});
    p.adjustSize();
    saveRender(p.grab().toImage(), "panel-update-available");
    w.desktop.dockPlacement().parameters().pushThreshold = 1000;
    w.model->tholmDock(QStringLiteral("UUID-2"));
    w.settle();
    p.adjustSize();
    const QImage failed = p.grab().toImage();
    saveRender(failed, "panel-failed");
    EXPECT_EQ(failed.width(), 320);
}

} // namespace

// Shown in a window as the menu-bar scene does: a popup sized to the panel each time it opens.
TEST_F(MenuPanelTest, ReopenedAfterTheNoticeWentAwayThePanelFitsItsContent) {
    // This test builds its own popup from the fixture's panel instead of using `inPopup`.
    w.desktop.accessibility().setTrusted(false);
    open();
    QWidget window(nullptr, Qt::Popup);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the panel from the fixture and deletes it with itself, so the fixture's
    // destructor finds nothing left to delete.
    window.layout()->addWidget(panel.release());
    // The window is sized to the panel before each showing, as the menu-bar scene does when it
    // opens the panel.
    const auto openWindow = [&] {
        window.adjustSize();
        window.show();
        QCoreApplication::sendPostedEvents();
    };
    openWindow();
    const int withNotice = window.height();
    window.hide();
    // The notice goes while the window is hidden, so the second opening must shrink to the new
    // size hint.
    w.desktop.accessibility().setTrusted(true);
    w.model->refreshStatus();
    w.executor.runUntilIdle();
    openWindow();
    auto* shown = window.findChild<MenuPanel*>();
    ASSERT_TRUE(shown->permissionNotice()->isHidden());
    EXPECT_LT(window.height(), withNotice);
    EXPECT_EQ(window.height(), shown->sizeHint().height());
    // The lowest bottom edge among the panel's visible direct children must meet the window's
    // height, so no empty band is left below the last row.
    int lowest = 0;
    for (const QWidget* child : shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            lowest = std::max(lowest, child->geometry().bottom() + 1);
    EXPECT_EQ(window.height(), lowest) << "no empty band under the last row";
}
