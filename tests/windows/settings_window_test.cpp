#include "window_fixture.h"
#include "windows/about_page.h"
#include "windows/dock_page.h"
#include "windows/general_page.h"
#include "windows/settings_window.h"
#include "windows/setups_page.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

using namespace plenthorn;
using namespace plenthorn::testing;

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
    EXPECT_EQ(icon(SettingsPage::setups).symbol, QStringLiteral("rectangle.stack.fill"));
}

TEST(SettingsNavigation, NotifiesOnlyOnAChange) {
    SettingsNavigation navigation;
    int changes = 0;
    QObject::connect(&navigation, &SettingsNavigation::pageChanged, [&] { ++changes; });
    navigation.setPage(SettingsPage::dock);
    EXPECT_EQ(changes, 0);
    navigation.setPage(SettingsPage::about);
    EXPECT_EQ(changes, 1);
}

TEST_F(WindowTest, TheWindowShowsTheDockPageFirstAndThePageLastChosenWhenReopened) {
    SettingsNavigation navigation;
    {
        SettingsWindow window(*w.context, navigation);
        EXPECT_EQ(window.size(), QSize(780, 680));
        EXPECT_EQ(window.sidebar()->parentWidget()->width(), 190) << "the sidebar column";
        EXPECT_EQ(window.sidebar()->currentRow(), 0);
        EXPECT_TRUE(qobject_cast<DockPage*>(window.currentPage()));
        EXPECT_EQ(window.pageTitle()->text(), QStringLiteral("Dock"));
        window.sidebar()->setCurrentRow(1);
        EXPECT_EQ(navigation.page(), SettingsPage::setups);
        EXPECT_TRUE(qobject_cast<SetupsPage*>(window.currentPage()));
        EXPECT_EQ(window.pageTitle()->text(), QStringLiteral("Setups"));
    }
    SettingsWindow reopened(*w.context, navigation);
    EXPECT_EQ(reopened.sidebar()->currentRow(), 1);
    EXPECT_TRUE(qobject_cast<SetupsPage*>(reopened.currentPage()));
    navigation.setPage(SettingsPage::general);
    EXPECT_TRUE(qobject_cast<GeneralPage*>(reopened.currentPage()));
}

TEST_F(WindowTest, ShowingTheWindowOrAnyWindowBecomingKeyRefreshesTheStatus) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.context, navigation);
    const int activations = w.desktop.application().activations();
    w.desktop.accessibility().setTrusted(false);
    // The Dock's items are re-read at once, not after the running applications' settling delay.
    w.desktop.runningApplications().launch(QStringLiteral("com.example.notes"),
                                           QStringLiteral("/Applications/Notes.app"));
    window.refreshOnShow();
    EXPECT_EQ(w.desktop.application().activations(), activations + 1);
    EXPECT_FALSE(w.model->isTrusted());
    EXPECT_TRUE(std::ranges::any_of(w.dockContents.tiles(), [](const DockTile& tile) {
        return tile.id.contains(QStringLiteral("/Applications/Notes.app"));
    }));

    w.desktop.accessibility().setTrusted(true);
    QWindow other;
    Q_EMIT qGuiApp->focusWindowChanged(&other);
    EXPECT_TRUE(w.model->isTrusted());
}

TEST_F(WindowTest, AChangedDisplayListRefreshesTheWallpapers) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.context, navigation);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    w.desktop.fileTree().addPicture(QStringLiteral("/Users/ann/Pictures/sea.png"), picture);
    // Only the window refreshes here: the model did not re-read the displays.
    w.desktop.displayWorld().display(2)->screen.desktopPicture =
        sim::FileTree::url(QStringLiteral("/Users/ann/Pictures/sea.png"));
    Q_EMIT w.model->displaysChanged();
    w.executor.runUntilIdle();
    EXPECT_TRUE(w.wallpapers.sources().contains(QStringLiteral("UUID-2")));
}

TEST_F(WindowTest, TheAboutPageOpensTheWelcomeWindowThroughTheSettingsWindow) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.context, navigation);
    QStringList opened;
    QObject::connect(&window, &SettingsWindow::openWindowRequested, [&](const QString& id) { opened << id; });
    static_cast<AboutPage*>(window.page(SettingsPage::about))->guideButton()->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("welcome")});
}
