/*
 * Tests the About page's version line and update button on the simulated desktop. The version
 * falls back to 1.0 (1) when the bundle's info dictionary is empty and follows its short version
 * and build keys when they are set. The update button changes its label and prominence when the
 * update framework finds an update, activates the application when pressed, and is disabled while
 * a check runs or when the updater was never started.
 */
#include "ui/notice_card.h"
#include "views/check_for_updates.h"
#include "window_fixture.h"
#include "windows/about_page.h"
#include "windows/form_parts.h"

#include <QPushButton>

using namespace plenthorn;
using namespace plenthorn::testing;
using Pending = Updater::Pending;

TEST_F(WindowTest, TheVersionLineFallsBackToVersionOneBuildOne) {
    // With an empty info dictionary, both the short version and the build fall back to their
    // defaults.
    w.desktop.bundle().setInfoDictionary(QVariantMap{});
    EXPECT_EQ(aboutVersionText(w.desktop.bundle()), QStringLiteral("Version 1.0 (1)"));
    w.desktop.bundle().setInfoValue(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3"));
    w.desktop.bundle().setInfoValue(QStringLiteral("CFBundleVersion"), QStringLiteral("45"));
    EXPECT_EQ(aboutVersionText(w.desktop.bundle()), QStringLiteral("Version 2.3 (45)"));
}

TEST_F(WindowTest, TheUpdateButtonFollowsThePendingUpdateAndTheUpdatersReadiness) {
    // The updater is started and the executor run until idle, so the updater is ready and the
    // button starts out enabled.
    w.updater.start();
    w.executor.runUntilIdle();
    AboutPage page(w.updater, w.desktop.application(), w.desktop.bundle(), {}, 10,
                   QStringLiteral("Private."));
    QPushButton* button = page.updateButton();
    EXPECT_EQ(button->text(), QStringLiteral("Check for Updates…"));
    EXPECT_FALSE(isProminent(button));
    EXPECT_TRUE(button->isEnabled());

    // Finding version 2.1 (build 50) relabels the button and makes it prominent only after the
    // executor runs the update notification.
    w.desktop.updateFramework().findUpdate({QStringLiteral("2.1"), QStringLiteral("50")});
    w.executor.runUntilIdle();
    EXPECT_EQ(button->text(), QStringLiteral("Update to 2.1…"));
    EXPECT_TRUE(isProminent(button));
    // The ready-to-install look is checked through updateButtonLook directly, without driving the
    // framework to that state.
    EXPECT_EQ(updateButtonLook(Pending::readyToInstall(QStringLiteral("2.1"))).label,
              QStringLiteral("Restart to Update"));

    const int activations = w.desktop.application().activations();
    // One press activates the application once and starts the user's check; while the check runs,
    // the button is disabled and the guide button stays enabled.
    button->click();
    EXPECT_EQ(w.desktop.application().activations(), activations + 1);
    w.executor.runUntilIdle();
    EXPECT_FALSE(w.updater.canCheckForUpdates()) << "the user's check is running";
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(page.guideButton()->isEnabled());
}

TEST_F(WindowTest, WithoutAnUpdaterTheUpdateButtonOnlyActivates) {
    AboutPage page(w.updater, w.desktop.application(), w.desktop.bundle(), {}, 10,
                   QStringLiteral("Private."));
    const int activations = w.desktop.application().activations();
    // When the updater was never started, checkForUpdates still activates the application once,
    // and the page keeps its button disabled.
    checkForUpdates(w.desktop.application(), w.updater);
    EXPECT_EQ(w.desktop.application().activations(), activations + 1);
    EXPECT_FALSE(page.updateButton()->isEnabled());
}
