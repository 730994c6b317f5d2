#include "menubar/app_status_icon.h"
#include "window_fixture.h"
#include "windows/dock_page.h"

#include <QPushButton>
#include <QSlider>

using namespace plenthorn;
using namespace plenthorn::testing;

TEST(DockPage, IconPointsCaptionAndSizeLabel) {
    EXPECT_EQ(iconPoints(0), 16);
    EXPECT_EQ(iconPoints(1), 128);
    EXPECT_EQ(iconPoints(0.5 / 112), 17) << "halves round away from zero";
    EXPECT_EQ(sizeLabelText(0.5), QStringLiteral("72 pt"));
    EXPECT_EQ(arrangementCaption(0),
              QStringLiteral("Connect another display to choose where the Dock lives."));
    EXPECT_EQ(arrangementCaption(1),
              QStringLiteral("Connect another display to choose where the Dock lives."));
    EXPECT_EQ(arrangementCaption(2), QStringLiteral("Click a display to tholm the Dock to it."));
}

TEST_F(WindowTest, WithoutThePermissionTheStatusRowHidesAndTheSwitchIsDisabled) {
    DockPage page(*w.context);
    const auto& c = page.controls();
    EXPECT_TRUE(c.accessibilityNotice->isHidden());
    EXPECT_FALSE(c.statusRow->isHidden());
    EXPECT_TRUE(c.keepDock->isEnabled());
    EXPECT_FALSE(c.setupHeader->isHidden());
    EXPECT_EQ(c.setupName->text(), w.model->activeSetup()->displayName());

    w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
    w.desktop.accessibility().setTrusted(false);
    w.model->refreshStatus();
    EXPECT_FALSE(c.accessibilityNotice->isHidden());
    EXPECT_TRUE(c.spacesNotice->isHidden()) << "the permission comes first";
    EXPECT_TRUE(c.statusRow->isHidden());
    EXPECT_FALSE(c.keepDock->isEnabled());
    EXPECT_TRUE(c.size->isEnabled());
    EXPECT_TRUE(c.autohide->isEnabled());

    w.desktop.accessibility().setTrusted(true);
    w.model->refreshStatus();
    EXPECT_FALSE(c.spacesNotice->isHidden());
}

TEST_F(WindowTest, MoveDockNowShowsOnlyOnFailureAndClearsIt) {
    DockPage page(*w.context);
    const auto& c = page.controls();
    EXPECT_TRUE(c.moveDockNow->isHidden());
    w.model->setLastMoveFailed(true);
    ASSERT_EQ(w.model->status(), TholmStatus::failed);
    EXPECT_FALSE(c.moveDockNow->isHidden());
    EXPECT_EQ(c.statusIcon->status(), TholmStatus::failed);
    c.moveDockNow->click();
    EXPECT_FALSE(w.model->lastMoveFailed());
    EXPECT_TRUE(c.moveDockNow->isHidden());
    w.settle();
    EXPECT_NE(w.model->status(), TholmStatus::failed);
}

TEST_F(WindowTest, DraggingTheSizeSavesTheSetupsOnceWhenReleased) {
    DockPage page(*w.context);
    const auto& c = page.controls();
    // The tile size stored in the setups file for the active setup.
    auto storedTileSize = [&] {
        SetupStore store(w.desktop.files(), w.desktop.wallClock(), w.log);
        for (const DisplaySetup& setup : store.load())
            if (setup.id == *w.model->activeSetupID())
                return setup.dock.tileSize;
        return -1.0;
    };
    const double before = storedTileSize();
    ASSERT_NE(before, 1.0);
    c.size->setSliderDown(true);
    Q_EMIT c.size->sliderPressed();
    for (int value : {0, 300, 560, DockPage::sizeSteps}) {
        c.size->setValue(value);
        EXPECT_EQ(c.sizeLabel->text(), sizeLabelText(static_cast<double>(value) / DockPage::sizeSteps));
    }
    EXPECT_EQ(c.sizeLabel->text(), QStringLiteral("128 pt"));
    EXPECT_EQ(storedTileSize(), before);
    EXPECT_FLOAT_EQ(w.desktop.dock().tileSize(), 1.0f);
    c.size->setSliderDown(false);
    Q_EMIT c.size->sliderReleased();
    EXPECT_DOUBLE_EQ(storedTileSize(), 1.0);
}

TEST_F(WindowTest, AutohideAndKeepTheDockSetTheModel) {
    DockPage page(*w.context);
    const auto& c = page.controls();
    c.autohide->click();
    EXPECT_TRUE(w.model->dockStyle().autohide);
    EXPECT_TRUE(w.model->activeSetup()->dock.autohide);
    c.keepDock->click();
    EXPECT_FALSE(w.model->isTholmEnabled());
    EXPECT_FALSE(c.appearance->footerLabel()->isHidden());
    w.model->setRemembersDockStyle(false);
    EXPECT_TRUE(c.appearance->footerLabel()->isHidden());
}

TEST_F(WindowTest, DisplaysWithoutAnyEdgeAreUnavailable) {
    EXPECT_TRUE(unavailableUUIDs(*w.model).isEmpty());
    // Display 2 gets neighbours on its left, right and bottom edges.
    w.attach(3, {3840, 0, 1920, 1080});
    w.attach(4, {1920, 1080, 1920, 1080});
    w.settle();
    ASSERT_EQ(w.model->displays().size(), 4u);
    EXPECT_FALSE(w.model->edgeByDisplay().contains(QStringLiteral("UUID-2")));
    EXPECT_EQ(unavailableUUIDs(*w.model), QSet<QString>{QStringLiteral("UUID-2")});
}
