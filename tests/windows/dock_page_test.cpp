/*
 * Tests the Dock settings page against the simulated desktop and the real model. It covers the
 * size label and caption texts, and how the permission and separate Spaces notices show and hide
 * the status row. It also covers the move-now button, choosing a display by pointer and by
 * keyboard, and how the slider, the arrow keys and the wheel change and save the tile size. Each
 * WindowTest builds a page from the fixture's services and changes the desktop or the model. Most
 * checks then drain the executor with runUntilIdle or settle before looking at widgets. clickTile
 * and layOut drive the page as a user would, once it has real geometry.
 */
#include "app/status_texts.h"
#include "common/render_output.h"
#include "platform/tile_size.h"
#include "ui/notice_card.h"
#include "views/app_status_icon.h"
#include "views/display_arrangement_view.h"
#include "views/edge_picker.h"
#include "views/notices.h"
#include "window_fixture.h"
#include "windows/page_services.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

// Qt's test library also brings QSpontaneKeyEvent, QEvent's friend that marks an event as coming from
// the system.
using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// A press and release in the middle of the display's tile, as the pointer would do it.
void clickTile(DisplayArrangementView& view, const QString& uuid) {
    // Finds the tile by its display's uuid among the tiles as placed. The rects are only
    // meaningful after the view is laid out, so the tests that click call layOut first.
    for (const auto& placed : view.placedTiles()) {
        if (placed.tile.display.uuid != uuid)
            continue;
        const QPointF at = placed.rect.center();
        // Move, press, release, in that order, so the view sees the pointer over the tile before
        // the press, as with a real pointer.
        for (auto [type, button] :
             {std::pair{QEvent::MouseMove, Qt::NoButton}, std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
              std::pair{QEvent::MouseButtonRelease, Qt::LeftButton}}) {
            // Only the press reports the left button as held. At the release the button is the one
            // that changed, but nothing is held any more, as Qt reports it.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
            // sendEvent delivers at once, so the view has handled the click when clickTile
            // returns. The model's follow-up work may still be queued, so callers settle
            // afterwards.
            QApplication::sendEvent(&view, &event);
        }
        return;
    }
    // Reached only when no placed tile has the uuid. ADD_FAILURE marks the test failed without
    // stopping it.
    ADD_FAILURE() << "no tile " << uuid.toStdString();
}

// Gives the page a fixed size and shows it so tiles and buttons get geometry. Posted layout
// requests are flushed so that geometry is current before any click or key.
void layOut(QWidget& page) {
    page.resize(620, 900);
    page.show();
    QCoreApplication::sendPostedEvents(); // the layout requests
}

} // namespace

// The fraction 0 to 1 maps onto 16 to 128 points, a span of 112. So 0.5/112 is half a point above
// 16: 16.5 rounds to 17. A fraction of 0.5 gives 16 + 56 = 72. The caption asks for another
// display for 0 or 1 displays and invites a click from 2.
TEST(DockPage, IconPointsCaptionAndSizeLabel) {
    EXPECT_EQ(sizeLabelText(0), QStringLiteral("16 pt"));
    EXPECT_EQ(sizeLabelText(1), QStringLiteral("128 pt"));
    EXPECT_EQ(sizeLabelText(0.5 / 112), QStringLiteral("17 pt")) << "halves round away from zero";
    EXPECT_EQ(sizeLabelText(0.5), QStringLiteral("72 pt"));
    EXPECT_EQ(arrangementCaption(0),
              QStringLiteral("Connect another display to choose where the Dock lives."));
    EXPECT_EQ(arrangementCaption(1),
              QStringLiteral("Connect another display to choose where the Dock lives."));
    EXPECT_EQ(arrangementCaption(2), QStringLiteral("Click a display to tholm the Dock to it."));
}

// Spaces are made shared before the permission is taken, to show that the permission notice hides
// the Spaces notice. Without trust the keep switch is disabled, while size and autohide stay
// usable. Once trust returns, the Spaces notice appears, since Spaces are still shared.
TEST_F(WindowTest, WithoutThePermissionTheStatusRowHidesAndTheSwitchIsDisabled) {
    DockPage page(dockPageServices(*w.services));
    const auto& c = page.controls();
    EXPECT_TRUE(c.accessibilityNotice->isHidden());
    EXPECT_FALSE(c.statusRow->isHidden());
    EXPECT_TRUE(c.keepDock->isEnabled());
    EXPECT_FALSE(c.setupHeader->isHidden());
    EXPECT_EQ(c.setupName->text(), w.model->activeSetup()->displayName());

    w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
    w.desktop.accessibility().setTrusted(false);
    // refreshStatus reads the simulated desktop again; the page only reflects it after the
    // executor drains.
    w.model->refreshStatus();
    w.executor.runUntilIdle();
    EXPECT_FALSE(c.accessibilityNotice->isHidden());
    EXPECT_TRUE(c.spacesNotice->isHidden()) << "the permission comes first";
    EXPECT_TRUE(c.statusRow->isHidden());
    EXPECT_FALSE(c.keepDock->isEnabled());
    EXPECT_TRUE(c.size->isEnabled());
    EXPECT_TRUE(c.autohide->isEnabled());

    w.desktop.accessibility().setTrusted(true);
    w.model->refreshStatus();
    w.executor.runUntilIdle();
    EXPECT_FALSE(c.spacesNotice->isHidden());
}

// setLastMoveFailed turns the status to failed at once, but the button and icon follow only after
// draining. Clicking clears the flag synchronously. Settling lets the model's move run, so the
// status leaves failed.
TEST_F(WindowTest, MoveDockNowShowsOnlyOnFailureAndClearsIt) {
    DockPage page(dockPageServices(*w.services));
    const auto& c = page.controls();
    EXPECT_TRUE(c.moveDockNow->isHidden());
    w.model->setLastMoveFailed(true);
    ASSERT_EQ(w.model->status(), TholmStatus::failed);
    w.executor.runUntilIdle();
    EXPECT_FALSE(c.moveDockNow->isHidden());
    EXPECT_EQ(c.statusIcon->status(), TholmStatus::failed);
    c.moveDockNow->click();
    EXPECT_FALSE(w.model->lastMoveFailed());
    w.executor.runUntilIdle();
    EXPECT_TRUE(c.moveDockNow->isHidden());
    w.settle();
    EXPECT_NE(w.model->status(), TholmStatus::failed);
}

// The new edge is always the opposite of the logo's current one, so setEdge is a real change. With
// reduce motion on, the bar must jump rather than swing.
TEST_F(WindowTest, TheLogoFollowsReduceMotionAsItChanges) {
    DockPage page(dockPageServices(*w.services));
    AppStatusIcon& icon = *page.controls().statusIcon;
    w.desktop.reduceMotion().setOn(true);
    w.executor.runUntilIdle();
    icon.setEdge(icon.logo().edge() == DockEdge::left ? DockEdge::right : DockEdge::left);
    EXPECT_FALSE(icon.logo().isSwinging()) << "the bar is on the new side at once";
}

TEST_F(WindowTest, DraggingTheSizeSavesTheSetupsOnceWhenReleased) {
    // The slider is held down for the whole drag. Each value updates the label, and the Dock
    // reaches tile size 1 at sizeSteps, but the setups file keeps its old size until release and
    // only then holds 1.0.
    DockPage page(dockPageServices(*w.services));
    const auto& c = page.controls();
    // The tile size stored in the setups file for the active setup.
    auto storedTileSize = [&] {
        // A fresh store reads the file each time, so this shows what was saved rather than the
        // model's value. It returns -1 when the active setup is not in the file.
        SetupStore store(w.desktop.files(), w.desktop.wallClock(), w.log);
        for (const DisplaySetup& setup : store.load())
            if (setup.id == *w.model->activeSetupID())
                return setup.dock.tileSize;
        return -1.0;
    };
    const double before = storedTileSize();
    // Guards the last check: if the stored size were already 1.0, it would pass without any save.
    ASSERT_NE(before, 1.0);
    // setValue alone does not mark a drag, so the press is made by hand as a pointer press would,
    // with both the down state and the signal.
    c.size->setSliderDown(true);
    Q_EMIT c.size->sliderPressed();
    for (int value : {0, 300, 560, DockPage::sizeSteps}) {
        c.size->setValue(value);
        w.executor.runUntilIdle();
        EXPECT_EQ(c.sizeLabel->text(), sizeLabelText(static_cast<double>(value) / DockPage::sizeSteps));
    }
    EXPECT_EQ(c.sizeLabel->text(), QStringLiteral("128 pt"));
    EXPECT_EQ(storedTileSize(), before);
    EXPECT_FLOAT_EQ(w.desktop.dock().tileSize(), 1.0f);
    c.size->setSliderDown(false);
    Q_EMIT c.size->sliderReleased();
    EXPECT_DOUBLE_EQ(storedTileSize(), 1.0);
}

// Autohide lands in both the live style and the active setup. After keep is switched off, the
// appearance footer is visible while the Dock style is remembered and hides once it is not.
TEST_F(WindowTest, AutohideAndKeepTheDockSetTheModel) {
    DockPage page(dockPageServices(*w.services));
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
    // With every edge taken, the model gives display 2 no edge and reports it as unavailable. The
    // view shows the same set but still lets it be selected, and the model accepts it as the
    // target.
    w.settle();
    ASSERT_EQ(w.model->displays().size(), 4u);
    EXPECT_FALSE(w.model->edgeByDisplay().contains(QStringLiteral("UUID-2")));
    EXPECT_EQ(unavailableUUIDs(*w.model), QSet<QString>{QStringLiteral("UUID-2")});

    DockPage page(dockPageServices(*w.services));
    DisplayArrangementView& view = *page.controls().arrangement;
    EXPECT_EQ(view.unavailableUUIDs(), QSet<QString>{QStringLiteral("UUID-2")});
    view.select(QStringLiteral("UUID-2")); // still a button: the model decides
    w.settle();
    EXPECT_EQ(w.model->activeSetup()->targetDisplayUUID, "UUID-2");
}

TEST_F(WindowTest, SectionsFollowThePermissionAndSeparateSpaces) {
    // Each case gives trust and separate Spaces, then which notices and whether the status row
    // should show. Without trust the Spaces notice stays hidden whatever Spaces are, and the
    // status row shows only with trust.
    struct Case {
        bool trusted, spaces;
        bool accessibilityNotice, spacesNotice, statusRow;
    };
    const Case cases[] = {
        {true, true, false, false, true},
        {true, false, false, true, true},
        {false, true, true, false, false},
        {false, false, true, false, false},
    };
    DockPage page(dockPageServices(*w.services));
    const auto& c = page.controls();
    // Hiding a notice must hide its card, which holds only while the card is inside it.
    EXPECT_TRUE(c.accessibilityNotice->isAncestorOf(c.accessibilityCard));
    EXPECT_TRUE(c.spacesNotice->isAncestorOf(c.spacesCard));
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "trusted " << k.trusted << ", separate Spaces " << k.spaces);
        w.desktop.accessibility().setTrusted(k.trusted);
        w.desktop.dock().setDisplaysHaveSeparateSpaces(k.spaces);
        w.model->refreshStatus();
        w.executor.runUntilIdle();
        EXPECT_EQ(!c.accessibilityNotice->isHidden(), k.accessibilityNotice);
        EXPECT_EQ(!c.spacesNotice->isHidden(), k.spacesNotice);
        EXPECT_EQ(!c.statusRow->isHidden(), k.statusRow);
        // The icon sits over the row, not in it: it must come and go with it.
        EXPECT_EQ(!c.statusIcon->isHidden(), k.statusRow);
        // Title and detail must always equal the status texts' own functions for the current
        // model.
        EXPECT_EQ(c.statusTitle->text(), statusTitle(*w.model));
        EXPECT_EQ(c.statusDetail->text(), statusDetail(*w.model, w.desktop.operatingSystem()));
    }
    // The last case leaves trust off, so the title is about the permission. Giving trust back with
    // Spaces still shared switches it to the Spaces title.
    EXPECT_EQ(c.statusTitle->text(), "Needs Permission");
    w.desktop.accessibility().setTrusted(true);
    w.model->refreshStatus();
    w.executor.runUntilIdle();
    EXPECT_EQ(c.statusTitle->text(), "Separate Spaces Is Off");
}

TEST_F(WindowTest, TheArrangementShowsTheModelAndItsCaptionCountsTheDisplays) {
    // The fixture starts with two displays. The view must copy the model's displays, target, edges
    // and style. Detaching display 2 leaves one display, and the caption goes back to asking for
    // another.
    DockPage page(dockPageServices(*w.services));
    const auto& c = page.controls();
    const DisplayArrangementView& view = *c.arrangement;
    EXPECT_EQ(view.density(), ArrangementDensity::regular);
    EXPECT_EQ(view.maximumHeight(), 230);
    EXPECT_TRUE(view.isInteractive());
    ASSERT_EQ(view.displays().size(), 2u);
    EXPECT_EQ(view.displays()[1], DisplaySnapshot(w.model->displays()[1]));
    EXPECT_EQ(view.targetUUID(), w.model->activeSetup()->targetDisplayUUID);
    EXPECT_EQ(view.tholmEdges(), w.model->edgeByDisplay());
    EXPECT_TRUE(view.unavailableUUIDs().isEmpty());
    EXPECT_EQ(c.caption->text(), "Click a display to tholm the Dock to it.");

    w.model->setDockEdge(DockEdge::left);
    w.settle();
    EXPECT_EQ(view.style(), w.model->dockStyle());
    EXPECT_EQ(view.style().edge, DockEdge::left);

    w.desktop.displayWorld().detach(2);
    w.settle();
    EXPECT_EQ(view.displays().size(), 1u);
    EXPECT_EQ(c.caption->text(), "Connect another display to choose where the Dock lives.");
}

TEST_F(WindowTest, ClickingADisplayTholmsTheDockThereAndTheEdgePickerSetsTheEdge) {
    // A pointer click on tile 2 makes it the target and moves the Dock's placement to display 2.
    // The render is saved as an image. The edge picker starts on bottom, and clicking right sets
    // the style's edge.
    DockPage page(dockPageServices(*w.services));
    const auto& c = page.controls();
    layOut(page);
    clickTile(*c.arrangement, QStringLiteral("UUID-2"));
    w.settle();
    EXPECT_EQ(w.model->activeSetup()->targetDisplayUUID, "UUID-2");
    EXPECT_EQ(w.desktop.dockPlacement().displayId(), std::optional<DisplayId>(2));
    EXPECT_EQ(c.arrangement->targetUUID(), "UUID-2");
    saveRender(page.grab().toImage(), QStringLiteral("dock-page-tholmed"));

    EXPECT_TRUE(c.edgePicker->button(DockEdge::bottom)->isSelected());
    c.edgePicker->button(DockEdge::right)->click();
    w.settle();
    EXPECT_EQ(w.model->dockStyle().edge, DockEdge::right);
    EXPECT_TRUE(c.edgePicker->button(DockEdge::right)->isSelected());
}

// From the keyboard: Tab reaches each tile, Return tholms the Dock to the focused one.
TEST_F(WindowTest, TheDisplaysAreTabStopsAndReturnTholmsTheDockToTheFocusedOne) {
    DockPage page(dockPageServices(*w.services));
    const auto& c = page.controls();
    layOut(page);
    // The page must be the active window, or focus changes and key clicks do not reach its
    // widgets.
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    ASSERT_EQ(c.arrangement->focusPolicy(), Qt::TabFocus);
    c.keepDock->setFocus(Qt::OtherFocusReason);
    // Inside the view, focus starts on UUID-2. Both Return and Space tholm the Dock to the focused
    // tile. Shift+Tab within the view moves between tiles instead of leaving it.
    QTest::keyClick(c.keepDock, Qt::Key_Tab, Qt::ShiftModifier); // the arrangement comes before the switch
    ASSERT_TRUE(c.arrangement->hasFocus());
    EXPECT_EQ(c.arrangement->focusedUUID(), "UUID-2");
    QTest::keyClick(c.arrangement, Qt::Key_Return);
    w.settle();
    EXPECT_EQ(w.model->activeSetup()->targetDisplayUUID, "UUID-2");
    EXPECT_EQ(w.desktop.dockPlacement().displayId(), std::optional<DisplayId>(2));
    QTest::keyClick(c.arrangement, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(c.arrangement->focusedUUID(), "UUID-1");
    QTest::keyClick(c.arrangement, Qt::Key_Space);
    w.settle();
    EXPECT_EQ(w.desktop.dockPlacement().displayId(), std::optional<DisplayId>(1));
}

TEST(DockPageAlone, WithoutAnActiveSetupThereIsNoHeaderNorTarget) {
    // Built by hand from ModelWorld, without WindowTest's window, so no setup is active. The setup
    // header hides, the view has no target, and the caption asks for another display.
    ModelWorld w;
    w.make();
    Updater updater{w.defaults, w.desktop.updateFramework(), w.desktop.application(), w.executor,
                    QStringLiteral("1")};
    DockContents dockContents{
        w.executor,
        w.background,
        {w.desktop.preferences(), w.desktop.fileTree(), w.desktop.runningApplications()},
        w.desktop.fileIcons()};
    ViewServices services =
        viewServices(w.platform(), *w.model, updater, w.desktop.application(), w.wallpapers, dockContents);
    DockPage page(dockPageServices(services));
    const auto& c = page.controls();
    ASSERT_FALSE(w.model->activeSetup());
    EXPECT_TRUE(c.setupHeader->isHidden());
    EXPECT_FALSE(c.arrangement->targetUUID());
    EXPECT_EQ(c.caption->text(), "Connect another display to choose where the Dock lives.");
}

TEST_F(WindowTest, KeysMoveTheSizeByOnePointAndTheWheelNeedsTheFocus) {
    DockPage page(dockPageServices(*w.services));
    // A 300-high page is shorter than its contents, so the scroll area can scroll.
    page.resize(620, 300); // the page scrolls
    page.show();
    QCoreApplication::sendPostedEvents();
    const auto& c = page.controls();
    auto* scroller = page.findChild<QScrollArea*>();
    ASSERT_TRUE(scroller);
    int saves = 0;
    // Each setupsChanged counts as one save of the setups.
    QObject::connect(w.model.get(), &AppModel::setupsChanged, [&] { ++saves; });
    // The starting size in whole points; the arrow keys are expected to move it by exactly one.
    const int points = *wholeTilePoints(w.model->dockStyle().tileSize);

    // One notch down (-120) at the centre of the slider.
    const auto wheel = [&] {
        const QPointF at(c.size->width() / 2.0, c.size->height() / 2.0);
        QWheelEvent event(at, c.size->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event); // only the system's wheel events pass to the parents
        qApp->notify(c.size, &event);              // sendEvent would make it a program's own event again
    };
    // Without focus the wheel scrolls the page and leaves the size and the setups alone.
    const int value = c.size->value();
    wheel();
    EXPECT_EQ(c.size->value(), value) << "not focused";
    EXPECT_GT(scroller->verticalScrollBar()->value(), 0) << "the page scrolls instead";
    EXPECT_EQ(saves, 0);

    page.activateWindow();
    c.size->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(c.size->hasFocus());
    // Right, then Left twice: points + 1, back to points, then points - 1. Each press saves once,
    // and the label shows the same whole number.
    for (auto [key, expected] : {std::pair{Qt::Key_Right, points + 1}, std::pair{Qt::Key_Left, points},
                                 std::pair{Qt::Key_Left, points - 1}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(c.size, &press);
        w.executor.runUntilIdle();
        EXPECT_EQ(*wholeTilePoints(w.model->dockStyle().tileSize), expected);
        EXPECT_EQ(c.sizeLabel->text(), QString::number(expected) + " pt");
    }
    EXPECT_EQ(saves, 3) << "each key press is saved";
    // With focus the wheel lowers the size below where the keys left it and saves a fourth time.
    wheel();
    EXPECT_LT(*wholeTilePoints(w.model->dockStyle().tileSize), points - 1) << "focused";
    EXPECT_EQ(saves, 4);
    // The file must then hold exactly the model's current size for the active setup.
    SetupStore store(w.desktop.files(), w.desktop.wallClock(), w.log);
    for (const DisplaySetup& setup : store.load())
        if (setup.id == *w.model->activeSetupID()) {
            EXPECT_DOUBLE_EQ(setup.dock.tileSize, w.model->dockStyle().tileSize);
        }
}
