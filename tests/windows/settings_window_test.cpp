/*
 * Tests for the settings window and its navigation. SettingsNavigation holds the chosen page apart
 * from any window, so a reopened window starts on the last page. The window refreshes the model's
 * status when shown or when focus moves to another window, ignoring popups and doing nothing once
 * closed. Further tests cover the unsaved-setting notice and its retry, wallpaper refresh on a
 * changed display list, the About page's request to open the welcome window, and closing by Ctrl+W
 * or Escape.
 */
#include "view_check.h"
#include "window_fixture.h"
#include "windows/about_page.h"
#include "windows/dock_page.h"
#include "windows/general_page.h"
#include "windows/settings_window.h"
#include "windows/setups_page.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>

using namespace plenthorn;
using namespace plenthorn::testing;

// The order of allSettingsPages fixes each page's raw value and title; parsing accepts the
// lowercase raw value only, so "Dock" is rejected.
TEST(SettingsPage, RawValuesTitlesAndOrder) {
    const QStringList raws{"dock", "setups", "general", "about"};
    const QStringList titles{"Dock", "Setups", "General", "About"};
    for (size_t i = 0; i < allSettingsPages.size(); ++i) {
        const SettingsPage page = allSettingsPages[i];
        EXPECT_EQ(rawValue(page), raws[int(i)]);
        EXPECT_EQ(title(page), titles[int(i)]);
        EXPECT_EQ(parseSettingsPage(raws[int(i)]), page);
    }
    EXPECT_EQ(parseSettingsPage(QStringLiteral("Dock")), std::nullopt);
    EXPECT_EQ(icon(SettingsPage::setups).symbol, Symbol::rectangleStackFill);
}

// Setting the page it already holds, the dock page, sends no signal; a different page sends one.
TEST(SettingsNavigation, NotifiesOnlyOnAChange) {
    SettingsNavigation navigation;
    int changes = 0;
    QObject::connect(&navigation, &SettingsNavigation::pageChanged, [&] { ++changes; });
    navigation.setPage(SettingsPage::dock);
    EXPECT_EQ(changes, 0);
    navigation.setPage(SettingsPage::about);
    EXPECT_EQ(changes, 1);
}

// A setting that did not reach its file is shown above every page until a retry saves it.
TEST_F(WindowTest, ASettingNotSavedIsShownOnEveryPageUntilSaved) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.services, navigation);
    window.show();
    EXPECT_FALSE(window.unsavedNotice()->isVisible());
    const QString reason = QStringLiteral("/home/user/.config/Plenthorn is not a folder");
    w.defaults.failSaves(reason);
    // Changing the appearance tries a save, which fails with the reason set above.
    w.model->setAppearance(AppAppearance::dark);
    for (SettingsPage page : allSettingsPages) {
        navigation.setPage(page);
        // Lays out the newly chosen page before its texts are checked.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(window.unsavedNotice()->isVisible()) << rawValue(page).toStdString();
        // Every fault textFaults reports for the window fails the test, naming the page; the
        // failure reason is passed in outsideTexts.
        for (const TextFault& fault : textFaults(&window, {.outsideTexts = {reason}}))
            ADD_FAILURE() << rawValue(page).toStdString() << ": " << fault.message.toStdString();
    }
    EXPECT_LE(window.unsavedNotice()->geometry().bottom(), window.height());
    // Saves are allowed again; the five-second advance reaches the retry, which clears the notice
    // and stores "dark".
    w.defaults.failSaves(std::nullopt);
    w.executor.advance(seconds(5));
    EXPECT_FALSE(window.unsavedNotice()->isVisible());
    EXPECT_EQ(w.defaults.stored().value(QStringLiteral("Appearance")), QStringLiteral("dark"));
}

// A first window is 780 wide with a 190 px sidebar and starts on the Dock page; the navigation
// object outlives it, so a new window opens on the page last chosen.
TEST_F(WindowTest, TheWindowShowsTheDockPageFirstAndThePageLastChosenWhenReopened) {
    SettingsNavigation navigation;
    {
        SettingsWindow window(*w.services, navigation);
        EXPECT_EQ(window.width(), 780);
        EXPECT_EQ(window.sidebar()->parentWidget()->width(), 190) << "the sidebar column";
        EXPECT_EQ(window.sidebar()->currentRow(), 0);
        EXPECT_TRUE(qobject_cast<DockPage*>(window.currentPage()));
        EXPECT_EQ(window.pageTitle()->text(), QStringLiteral("Dock"));
        // Choosing a sidebar row updates the navigation and swaps the page and its title.
        window.sidebar()->setCurrentRow(1);
        EXPECT_EQ(navigation.page(), SettingsPage::setups);
        EXPECT_TRUE(qobject_cast<SetupsPage*>(window.currentPage()));
        EXPECT_EQ(window.pageTitle()->text(), QStringLiteral("Setups"));
    }
    SettingsWindow reopened(*w.services, navigation);
    EXPECT_EQ(reopened.sidebar()->currentRow(), 1);
    EXPECT_TRUE(qobject_cast<SetupsPage*>(reopened.currentPage()));
    // A page set on the navigation switches the open window's page too.
    navigation.setPage(SettingsPage::general);
    EXPECT_TRUE(qobject_cast<GeneralPage*>(reopened.currentPage()));
}

// Showing the window activates the application and refreshes the model at once, including the
// Dock's items; a focus change to another window refreshes it again.
TEST_F(WindowTest, ShowingTheWindowOrAnyWindowBecomingKeyRefreshesTheStatus) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.services, navigation);
    const int activations = w.desktop.application().activations();
    w.desktop.accessibility().setTrusted(false);
    // The Dock's items are re-read at once, not after the running applications' settling delay.
    w.desktop.runningApplications().launch(QStringLiteral("com.example.notes"),
                                           QStringLiteral("/Applications/Notes.app"));
    window.show();
    EXPECT_EQ(w.desktop.application().activations(), activations + 1);
    EXPECT_FALSE(w.model->isTrusted());
    EXPECT_TRUE(std::ranges::any_of(w.dockContents.tiles(), [](const DockTile& tile) {
        return tile.id.contains(QStringLiteral("/Applications/Notes.app"));
    }));

    // A focus change to any other window while shown refreshes the status.
    w.desktop.accessibility().setTrusted(true);
    QWindow other;
    Q_EMIT qGuiApp->focusWindowChanged(&other);
    EXPECT_TRUE(w.model->isTrusted());

    // Closed, it no longer refreshes; shown again, it does.
    window.close();
    // Once closed, a focus change leaves the model's old trust value.
    w.desktop.accessibility().setTrusted(false);
    Q_EMIT qGuiApp->focusWindowChanged(&other);
    EXPECT_TRUE(w.model->isTrusted());
    // Showing again after repeated close and show refreshes on show and still refreshes on a later
    // focus change.
    window.show();
    window.close();
    window.show();
    EXPECT_FALSE(w.model->isTrusted());
    w.desktop.accessibility().setTrusted(true);
    Q_EMIT qGuiApp->focusWindowChanged(&other);
    EXPECT_TRUE(w.model->isTrusted());
}

// A row's menu or the Theme list takes the focus for a while; the window under it stays key.
TEST_F(WindowTest, APopupTakingOrGivingBackTheFocusRefreshesNothing) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.services, navigation);
    window.show();
    QWindow settings, welcome, menu;
    menu.setFlags(Qt::Popup);
    const auto refreshedBy = [&](std::initializer_list<QWindow*> focusChanges) {
        // Flips the simulated trust, so the model matches it again only if a refresh happened.
        w.desktop.accessibility().setTrusted(!w.model->isTrusted()); // seen only by a refresh
        for (QWindow* focus : focusChanges)
            Q_EMIT qGuiApp->focusWindowChanged(focus);
        return w.model->isTrusted() == w.desktop.accessibility().isProcessTrusted();
    };
    EXPECT_TRUE(refreshedBy({&settings}));
    EXPECT_FALSE(refreshedBy({&menu, &settings})) << "a menu opened and closed";
    EXPECT_FALSE(refreshedBy({&menu, &menu, &settings}));
    EXPECT_TRUE(refreshedBy({&menu, &welcome})) << "the menu closed by a click on another window";
    EXPECT_TRUE(refreshedBy({nullptr, &welcome})) << "back from another application";
    EXPECT_TRUE(refreshedBy({&settings}));
}

// A changed display list refreshes the wallpapers only while the window is shown.
TEST_F(WindowTest, AChangedDisplayListRefreshesTheWallpapersWhileTheWindowIsShown) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.services, navigation);
    // Gives display 2 a new picture and emits displaysChanged without the model re-reading
    // displays, so any change in wallpapers comes from the window.
    const auto pictureOfDisplay2 = [&](const QString& name) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = "/Users/ann/Pictures/" + name + ".png";
        w.desktop.fileTree().addPicture(path, picture);
        // Only the window refreshes here: the model did not re-read the displays.
        w.desktop.displayWorld().display(2)->screen.desktopPicture = sim::FileTree::url(path);
        Q_EMIT w.model->displaysChanged();
        w.executor.runUntilIdle();
        return sim::FileTree::url(path);
    };
    const QString uuid = QStringLiteral("UUID-2");
    pictureOfDisplay2(QStringLiteral("sea"));
    EXPECT_FALSE(w.wallpapers.sources().contains(uuid)) << "never shown";
    window.show();
    const QUrl hill = pictureOfDisplay2(QStringLiteral("hill"));
    EXPECT_EQ(w.wallpapers.sources().value(uuid), hill);
    window.close();
    pictureOfDisplay2(QStringLiteral("lake"));
    EXPECT_EQ(w.wallpapers.sources().value(uuid), hill) << "closed";
}

// The About page's guide button asks, through the settings window's signal, for the window with id
// "welcome".
TEST_F(WindowTest, TheAboutPageOpensTheWelcomeWindowThroughTheSettingsWindow) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.services, navigation);
    QStringList opened;
    QObject::connect(&window, &SettingsWindow::openWindowRequested, [&](const QString& id) { opened << id; });
    static_cast<AboutPage*>(window.page(SettingsPage::about))->guideButton()->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("welcome")});
}

// Without a window manager's close button too: Ctrl+W and Escape close the window.
TEST_F(WindowTest, CtrlWAndEscapeCloseTheWindow) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.services, navigation);
    // Each pass shows and activates the window again, then closes it with one key combination.
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::CTRL, Qt::Key_W), QKeyCombination(Qt::Key_Escape)}) {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(window.isVisible());
        QWidget* focus = QApplication::focusWidget();
        // Keys go to the focused widget when there is one, as a real key press would.
        QTest::keyClick(focus ? focus : &window, keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window.isVisible()) << QKeySequence(keys).toString().toStdString();
    }
}

// Escape in an open list closes the list, not the window behind it.
TEST_F(WindowTest, EscapeInTheThemeListClosesOnlyTheList) {
    SettingsNavigation navigation;
    navigation.setPage(SettingsPage::general);
    SettingsWindow window(*w.services, navigation);
    window.show();
    QApplication::setActiveWindow(&window);
    QComboBox* theme = static_cast<GeneralPage*>(window.page(SettingsPage::general))->controls().theme;
    theme->showPopup();
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    // Sent to the popup's focused widget when it has one.
    QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window.isVisible());
}
