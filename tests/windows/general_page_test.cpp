/*
 * Tests the general settings page. It covers the launch-at-login switch and its approval and error
 * rows, and the theme and remembered-Dock-style choices that only set the model. It also covers
 * the automatic update switches against the simulated update framework, the update row texts and
 * button, the timed "Last checked" text, and the permission rows. GeneralPageTest adds a way to
 * start the updater and drain the executor, and a way to reach the framework's simulated updater.
 */
#include "window_fixture.h"
#include "windows/page_services.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimeZone>

using namespace plenthorn;
using namespace plenthorn::testing;
using Pending = Updater::Pending;

namespace {

class GeneralPageTest : public WindowTest {
protected:
    // The updater's controller exists only after start. Tests that read the update switches or the
    // update row call this first.
    void startUpdater() {
        w.updater.start();
        w.executor.runUntilIdle();
    }
    sim::SimulatedUpdater& frameworkUpdater() { return w.desktop.updateFramework().updater(); }
};

} // namespace

// The switch shows the system's state. With approval required, a click leaves it off and shows
// only the approval row. A register error adds the error row with the system's message, while the
// approval row stays.
TEST_F(GeneralPageTest, LoginItemApprovalAndErrorRowsAreIndependent) {
    GeneralPage page(generalPageServices(*w.services));
    const auto& c = page.controls();
    EXPECT_TRUE(c.approvalRow->isHidden());
    EXPECT_TRUE(c.loginError->isHidden());

    auto& item = w.desktop.loginItem();
    item.setApprovalRequired(true);
    c.launchAtLogin->click();
    EXPECT_FALSE(c.launchAtLogin->isChecked()) << "the switch shows the system's state";
    EXPECT_FALSE(c.approvalRow->isHidden());
    EXPECT_TRUE(c.loginError->isHidden());
    c.launchAtLogin->click(); // refused again: nothing in the model changes
    EXPECT_FALSE(c.launchAtLogin->isChecked());

    item.setRegisterError(QStringLiteral("Operation not permitted"));
    c.launchAtLogin->click();
    EXPECT_FALSE(c.approvalRow->isHidden());
    EXPECT_FALSE(c.loginError->isHidden());
    EXPECT_EQ(c.loginError->text(), QStringLiteral("Operation not permitted"));

    // The button opens the system's login items pane; the test checks the last URL opened.
    c.openLoginItems->click();
    ASSERT_FALSE(w.desktop.urls().opened().isEmpty());
    EXPECT_EQ(w.desktop.urls().opened().last().toString(),
              QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension"));
}

// Theme index 2 is dark; the model and the application's appearance both follow it. A model change
// to light moves the combo back to index 1.
TEST_F(GeneralPageTest, ThemeAndPerSetupAppearanceOnlySetTheModel) {
    GeneralPage page(generalPageServices(*w.services));
    const auto& c = page.controls();
    ASSERT_EQ(c.theme->count(), 3);
    EXPECT_EQ(c.theme->itemText(0), QStringLiteral("Match System"));
    EXPECT_EQ(c.theme->itemText(2), QStringLiteral("Dark"));
    c.theme->setCurrentIndex(2);
    EXPECT_EQ(w.model->appearance(), AppAppearance::dark);
    EXPECT_EQ(w.desktop.application().appearance(), AppearanceName::darkAqua);
    c.remembersDockStyle->click();
    EXPECT_FALSE(w.model->remembersDockStyle());
    w.model->setAppearance(AppAppearance::light);
    EXPECT_EQ(c.theme->currentIndex(), 1);
}

// Before the updater starts, checks read off and the downloads row is hidden. Once started, checks
// are on and the row shows. Turning downloads on shortens the detail text. Turning checks off
// disables downloads but keeps them checked.
TEST_F(GeneralPageTest, AutomaticUpdateSwitchesFollowTheUpdater) {
    GeneralPage page(generalPageServices(*w.services));
    const auto& c = page.controls();
    EXPECT_FALSE(c.automaticChecks->isChecked()) << "no controller yet";
    EXPECT_TRUE(c.automaticDownloadsRow->isHidden());

    startUpdater();
    EXPECT_TRUE(c.automaticChecks->isChecked());
    EXPECT_FALSE(c.automaticDownloadsRow->isHidden());
    EXPECT_EQ(c.automaticChecksDetail->text(),
              QStringLiteral("Plenthorn checks once a day and always asks before installing."));
    c.automaticDownloads->click();
    EXPECT_TRUE(frameworkUpdater().automaticallyDownloadsUpdates());
    EXPECT_EQ(c.automaticChecksDetail->text(), QStringLiteral("Plenthorn checks once a day."));

    c.automaticChecks->click();
    EXPECT_FALSE(frameworkUpdater().automaticallyChecksForUpdates());
    EXPECT_FALSE(c.automaticDownloads->isEnabled());
    EXPECT_TRUE(c.automaticDownloads->isChecked()) << "keeps its value while disabled";

    // Once the framework disallows automatic updates, the next toggle of checks hides the
    // downloads row.
    frameworkUpdater().setAllowsAutomaticUpdates(false);
    c.automaticChecks->click();
    EXPECT_TRUE(c.automaticDownloadsRow->isHidden());
}

TEST_F(GeneralPageTest, TheUpdateRowFollowsThePendingUpdate) {
    const QDateTime now(QDate(2026, 5, 20), QTime(12, 0), Qt::UTC);
    // updateRowTexts is checked on its own first. With nothing pending, it gives the current
    // version and Check Now, and a detail only once a last check time is known: 300 s before now
    // reads 5 minutes ago.
    UpdateRowTexts none = updateRowTexts(std::nullopt, QStringLiteral("1.2"), std::nullopt, now);
    EXPECT_EQ(none.title, QStringLiteral("Current version 1.2"));
    EXPECT_TRUE(none.detail.isEmpty());
    EXPECT_EQ(none.button, QStringLiteral("Check Now"));
    none = updateRowTexts(std::nullopt, QStringLiteral("1.2"), now.addSecs(-300), now);
    EXPECT_EQ(none.detail, QStringLiteral("Last checked 5 minutes ago"));
    const UpdateRowTexts available =
        updateRowTexts(Pending::available(QStringLiteral("1.3")), QStringLiteral("1.2"), now, now);
    EXPECT_EQ(available.title, QStringLiteral("Plenthorn 1.3 is available"));
    EXPECT_EQ(available.detail, QStringLiteral("Current version 1.2"));
    EXPECT_EQ(available.button, QStringLiteral("Update…"));
    EXPECT_TRUE(available.prominent && available.showsDownloadIcon);
    const UpdateRowTexts ready =
        updateRowTexts(Pending::readyToInstall(QStringLiteral("1.3")), QStringLiteral("1.2"), now, now);
    EXPECT_EQ(ready.title, QStringLiteral("Plenthorn 1.3 is ready to install"));
    EXPECT_EQ(ready.button, QStringLiteral("Restart to Update"));

    // On the page, a found update turns the button into Update…. A click is exactly one check
    // action, and the button is disabled after draining.
    startUpdater();
    GeneralPage page(generalPageServices(*w.services));
    const auto& c = page.controls();
    EXPECT_TRUE(c.updateRow.detail->isHidden()) << "never checked";
    w.desktop.updateFramework().findUpdate({QStringLiteral("1.3"), QStringLiteral("9")});
    w.executor.runUntilIdle();
    EXPECT_EQ(c.updateButton->text(), QStringLiteral("Update…"));
    const int checks = w.desktop.updateFramework().checkActions();
    c.updateButton->click();
    EXPECT_EQ(w.desktop.updateFramework().checkActions(), checks + 1);
    w.executor.runUntilIdle();
    EXPECT_FALSE(c.updateButton->isEnabled());
}

// "Last checked" is written again when the page is shown and each minute while it is, never while hidden.
TEST_F(GeneralPageTest, TheLastCheckedDateStaysCurrentWhileShown) {
    // At 59 s the text still reads now. At 121 s it reads 2 minutes. Three hidden hours change
    // nothing, and showing the page again rewrites it to 3 hours.
    startUpdater();
    frameworkUpdater().setLastUpdateCheckDate(w.desktop.wallClock().now());
    GeneralPage page(generalPageServices(*w.services));
    const QLabel* detail = page.controls().updateRow.detail;
    page.show();
    EXPECT_EQ(detail->text(), QStringLiteral("Last checked now"));
    w.executor.advance(seconds(59));
    EXPECT_EQ(detail->text(), QStringLiteral("Last checked now"));
    w.executor.advance(seconds(62));
    EXPECT_EQ(detail->text(), QStringLiteral("Last checked 2 minutes ago"));
    page.hide();
    w.executor.advance(seconds(3 * 3600));
    EXPECT_EQ(detail->text(), QStringLiteral("Last checked 2 minutes ago")) << "nothing runs while hidden";
    page.show();
    EXPECT_EQ(detail->text(), QStringLiteral("Last checked 3 hours ago"));
}

// While trusted, the granted mark shows. Without trust, the action prompts once and the model
// polls every second, so the mark returns one second after trust is given.
TEST_F(GeneralPageTest, PermissionRowsShowOnOrTheirAction) {
    GeneralPage page(generalPageServices(*w.services));
    const auto& c = page.controls();
    EXPECT_EQ(c.accessibility.row.title->text(), QStringLiteral("Accessibility"));
    EXPECT_FALSE(c.accessibility.granted->isHidden());
    EXPECT_TRUE(c.accessibility.action->isHidden());

    w.desktop.accessibility().setTrusted(false);
    w.model->refreshStatus();
    EXPECT_TRUE(c.accessibility.granted->isHidden());
    EXPECT_EQ(c.accessibility.action->text(), QStringLiteral("Grant Access…"));
    c.accessibility.action->click();
    EXPECT_EQ(w.desktop.accessibility().trustPromptsShown(), 1);
    EXPECT_EQ(AppModelPeer(*w.model).permissionTimerInterval(), seconds(1));
    w.desktop.accessibility().setTrusted(true);
    w.executor.advance(seconds(1));
    EXPECT_FALSE(c.accessibility.granted->isHidden());

    // The Spaces action appears only while Spaces are shared, and it opens the desktop and Dock
    // pane exactly once.
    EXPECT_TRUE(c.spaces.action->isHidden());
    w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
    w.model->refreshStatus();
    EXPECT_FALSE(c.spaces.action->isHidden());
    c.spaces.action->click();
    EXPECT_EQ(w.paneOpens(desktopAndDockPaneURL), 1);
}
