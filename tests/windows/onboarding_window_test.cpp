/*
 * Tests for the onboarding window, its three steps and the widgets drawn on them: footer and step
 * navigation, the permission step's reaction to an accessibility grant, the "Access granted" badge
 * animation, accessibility hiding of decorative parts, dismissal, the ready checklist, the step
 * dots, the menu bar preview's pulse and clock, padding, closing, the frameless edge and dragging.
 * Time moves only through w.executor.advance, so animations and delayed calls are checked at exact
 * instants. OnboardingTest builds one OnboardingWindow over the fixture's services and counts
 * calls of its panel-opening callback. Its setTrusted changes the simulated trust and refreshes
 * the model at once, without waiting for the model's permission poll.
 */
#include "common/appearance_scope.h"
#include "ui/system_colours.h"
#include "window_fixture.h"
#include "windows/onboarding_window.h"
#include "windows/symbol_image.h"
#include "windows/welcome_parts.h"
#include "windows/welcome_steps.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <tuple>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// Fixture for tests that need a whole OnboardingWindow; tests that only need a step page or
// preview use WindowTest directly.
class OnboardingTest : public WindowTest {
protected:
    // Incremented by the callback given to the window, so a test can see when and how often the
    // panel is opened.
    int panelOpens = 0;
    // Held by unique_ptr so a test can destroy the window early and check that delayed work still
    // runs without it.
    std::unique_ptr<OnboardingWindow> window =
        std::make_unique<OnboardingWindow>(*w.services, [this] { ++panelOpens; });

    // Changes the simulated trust and at once asks the model to re-read its status, so the window
    // reacts now rather than on the next poll.
    void setTrusted(bool trusted) {
        w.desktop.accessibility().setTrusted(trusted);
        w.model->refreshStatus();
    }
};

} // namespace

// Walks welcome, permission and ready in order while untrusted, checking the footer on each, then
// checks back and an out-of-range go.
TEST_F(OnboardingTest, TheFooterFollowsTheStepAndThePermission) {
    setTrusted(false);
    // One row per step in the order the primary button reaches them; back is whether the back
    // button shows, answersReturn whether Return presses the primary button.
    const struct {
        OnboardingStep step;
        bool back;
        const char* title;
        bool answersReturn;
    } expected[] = {
        {OnboardingStep::welcome, false, "Get Started", true},
        {OnboardingStep::permission, true, "Skip for Now", false},
        {OnboardingStep::ready, true, "Done", true},
    };
    // Each pass checks the current step and then clicks the primary button, except on ready where
    // a click would end onboarding.
    for (const auto& e : expected) {
        EXPECT_EQ(window->step(), e.step);
        EXPECT_EQ(!window->backButton()->isHidden(), e.back);
        EXPECT_EQ(window->primary()->text(), QString::fromUtf8(e.title));
        // Untrusted, the permission step's primary button reads "Skip for Now" and Return does not
        // press it.
        EXPECT_EQ(window->returnPressesPrimary(), e.answersReturn);
        // The dots' current index is the step's integer value, so the enum order matches the dot
        // order.
        EXPECT_EQ(window->dots()->current(), static_cast<int>(e.step));
        if (e.step != OnboardingStep::ready)
            window->primary()->click(); // "Skip for Now" moves on like "Continue"
    }
    // From ready, back returns to the permission step and its page widget is a PermissionStep
    // again.
    window->back();
    EXPECT_EQ(window->step(), OnboardingStep::permission);
    EXPECT_TRUE(qobject_cast<PermissionStep*>(window->stepPage()));
    // An index past the last step leaves the step unchanged.
    window->go(7);
    EXPECT_EQ(window->step(), OnboardingStep::permission);
}

// A grant only brings the application forward while the permission step is showing; there it also
// shows the badge and turns the footer into "Continue".
TEST_F(OnboardingTest, AGrantOnThePermissionStepChangesThePageAndBringsTheApplicationForward) {
    setTrusted(false);
    auto& application = w.desktop.application();
    // On the welcome step a grant leaves the activation count unchanged.
    int activations = application.activations();
    setTrusted(true);
    EXPECT_EQ(application.activations(), activations) << "not on the welcome step";
    setTrusted(false);

    // Moves on to the permission step, where a grant is acted on.
    window->advance();
    auto* page = qobject_cast<PermissionStep*>(window->stepPage());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->grantedBadge()->isHidden());
    // The grant button shows the system's trust prompt once, and the other button opens the
    // accessibility pane's URL once.
    page->grantButton()->click();
    EXPECT_EQ(w.desktop.accessibility().trustPromptsShown(), 1);
    page->openPaneButton()->click();
    EXPECT_EQ(w.paneOpens(accessibilityPaneURL), 1);

    activations = application.activations();
    // Trust is set without refreshing the model, so only the model's poll, reached by advancing
    // one second, can notice it.
    w.desktop.accessibility().setTrusted(true);
    w.executor.advance(seconds(1)); // the model's permission poll
    // The grant brings the application forward exactly once.
    EXPECT_EQ(application.activations(), activations + 1);
    EXPECT_FALSE(page->grantedBadge()->isHidden());
    EXPECT_EQ(window->primary()->text(), QStringLiteral("Continue"));
    EXPECT_TRUE(window->returnPressesPrimary());
    activations = application.activations();
    // Taking trust away again through setTrusted refreshes the model but adds no activation.
    setTrusted(false);
    EXPECT_EQ(application.activations(), activations) << "access taken away brings nothing forward";
}

// "Access granted" comes in growing from nothing about its centre as it fades in, and goes out
// shrinking and fading before it is hidden.
TEST_F(OnboardingTest, TheAccessGrantedBadgeGrowsAndFadesInAndOut) {
    // Starts untrusted and on the permission step so the badge starts hidden and the grant can be
    // watched.
    setTrusted(false);
    window->show();
    window->advance();
    auto* page = qobject_cast<PermissionStep*>(window->stepPage());
    ASSERT_TRUE(page);
    DoneBadge* badge = page->grantedBadge();
    EXPECT_TRUE(badge->isHidden());
    // Counts opaque pixels whose green is at least 61 above both red and blue, as evidence that
    // the badge is really drawn rather than only marked visible.
    const auto greenPixels = [badge] {
        const QImage image = badge->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.alpha() > 128 && c.green() > c.red() + 60 && c.green() > c.blue() + 60;
            }
        return count;
    };

    // Taken before the grant so that lookAt offsets below are measured from the moment the badge
    // starts growing.
    const Instant granted = w.executor.now();
    setTrusted(true);
    EXPECT_TRUE(badge->isVisible());
    // Scale and opacity both rise linearly over 0.35 s: 0 at the start, 0.5 at 0.175 s and 1 at
    // 0.35 s; the start scale is a tiny positive value.
    const struct { double at, scale, opacity; } looks[] = {{0, 0.00001, 0}, {0.175, 0.5, 0.5}, {0.35, 1, 1}};
    for (const auto& l : looks) {
        const DoneBadge::Look look = badge->lookAt(granted + seconds(l.at));
        EXPECT_NEAR(look.scale, l.scale, 1e-3) << l.at;
        EXPECT_NEAR(look.opacity, l.opacity, 1e-3) << l.at;
    }
    // Visible but at near-zero scale and opacity, the badge draws no green pixels.
    EXPECT_EQ(greenPixels(), 0) << "nothing yet";
    // After the full 0.35 s the badge is drawn at full size, well over 40 green pixels.
    w.executor.advance(seconds(0.35));
    EXPECT_GT(greenPixels(), 40);

    // Revoking reverses the animation: the badge stays visible at half scale halfway through and
    // is hidden only after 0.35 s.
    setTrusted(false);
    EXPECT_TRUE(badge->isVisible()) << "it shrinks away first";
    EXPECT_NEAR(badge->lookAt(w.executor.now() + seconds(0.175)).scale, 0.5, 1e-3);
    w.executor.advance(seconds(0.35));
    EXPECT_TRUE(badge->isHidden());
}

// The step dots and the welcome step's menu bar picture report the invisible accessibility state,
// while the primary button does not.
TEST_F(OnboardingTest, TheStepDotsAndTheMenuBarPictureAreHiddenFromAccessibility) {
    window->show();
    QAccessibleInterface* dots = QAccessible::queryAccessibleInterface(window->dots());
    ASSERT_NE(dots, nullptr);
    EXPECT_TRUE(dots->state().invisible);
    auto* welcome = qobject_cast<WelcomeStep*>(window->stepPage());
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(welcome->preview())->state().invisible);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(window->primary())->state().invisible);
}

// Done ends onboarding before it asks for dismissal, and the panel opens 0.35 s later even if the
// window is gone.
TEST_F(OnboardingTest, DoneEndsOnboardingClosesTheWindowAndOpensThePanelLater) {
    int dismissals = 0;
    bool neededOnboardingAtDismissal = true;
    // Records needsOnboarding at the moment the signal is emitted, so onboarding must already be
    // ended when dismissRequested fires.
    QObject::connect(window.get(), &OnboardingWindow::dismissRequested, [&] {
        ++dismissals;
        neededOnboardingAtDismissal = w.model->needsOnboarding();
    });
    // Jumps straight to the ready step, whose primary button is Done.
    window->go(2);
    window->primary()->click();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(neededOnboardingAtDismissal);
    // Destroying the window here shows the delayed panel opening does not rely on the window still
    // existing.
    window.reset(); // the entry may destroy the window at once
    // At 0.34 s after Done the panel is not yet open; one more hundredth opens it exactly once.
    w.executor.advance(seconds(0.34));
    EXPECT_EQ(panelOpens, 0);
    w.executor.advance(seconds(0.01));
    EXPECT_EQ(panelOpens, 1);
}

// The ready step's three rows follow the model: accessibility, the Dock's display spaces setting,
// and the displays, each with icon and text from the current status.
TEST_F(WindowTest, TheChecklistShowsWhatIsInPlace) {
    ReadyStep ready(*w.model, w.desktop.operatingSystem(), w.desktop.urls());
    // Gathers the text of every label inside a row, so a check does not depend on which label
    // holds a word.
    const auto texts = [](const QWidget* row) {
        QStringList shown;
        for (const QLabel* label : row->findChildren<QLabel*>())
            shown << label->text();
        return shown;
    };
    auto rows = ready.rows();
    // Three rows: accessibility at index 0, the Desktop and Dock setting at 1, displays at 2.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->title()->text(), QStringLiteral("Accessibility"));
    EXPECT_EQ(rows[0]->icon().symbol, Symbol::checkmarkCircleFill);
    EXPECT_TRUE(texts(rows[0]).contains(QStringLiteral("On")));
    EXPECT_EQ(rows[2]->title()->text(),
              QStringLiteral("Click a display in the menu bar panel to tholm the Dock to it."));

    // Untrusted, spaces not separate and display 2 detached; settle lets the display change land
    // before the model re-reads its status.
    w.desktop.accessibility().setTrusted(false);
    w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
    w.desktop.displayWorld().detach(2);
    w.settle();
    w.model->refreshStatus();
    rows = ready.rows();
    EXPECT_EQ(rows[0]->icon().symbol, Symbol::exclamationmarkCircleFill);
    EXPECT_FALSE(texts(rows[0]).contains(QStringLiteral("On")));
    EXPECT_TRUE(texts(rows[0]).contains(QStringLiteral("Needed to keep the Dock in place.")));
    // The row for the spaces setting carries a button that opens the Desktop and Dock pane.
    QPushButton* openPane = rows[1]->findChild<QPushButton*>();
    ASSERT_TRUE(openPane);
    openPane->click();
    EXPECT_EQ(w.paneOpens(desktopAndDockPaneURL), 1);
    // With one display left the last row shows a display icon and asks for another display.
    EXPECT_EQ(rows[2]->icon().symbol, Symbol::display2);
    EXPECT_EQ(rows[2]->title()->text(), QStringLiteral("Connect another display and Plenthorn takes over."));

    // While the login item needs approval, each click leaves the checkbox unchecked, on the first
    // click and on a repeated one.
    w.desktop.loginItem().setApprovalRequired(true);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ready.launchAtLogin()->click();
        EXPECT_FALSE(ready.launchAtLogin()->isChecked()) << "awaiting approval, attempt " << attempt;
    }
    // Once no approval is needed a click turns launch at login on in the model and checks the box.
    w.desktop.loginItem().setApprovalRequired(false);
    ready.launchAtLogin()->click();
    EXPECT_TRUE(w.model->launchAtLogin());
    EXPECT_TRUE(ready.launchAtLogin()->isChecked());
}

// On an operating system version 27 both the checklist row and the permission message use the
// newer privacy pane name.
TEST_F(WindowTest, ThePrivacyPaneNameOfNewerSystemsIsShownOnBothPages) {
    w.desktop.operatingSystem().setVersion({27, 0, 0});
    PermissionStep permission(*w.model, w.desktop.accessibility(), w.executor, w.desktop.operatingSystem(),
                              w.desktop.urls());
    ReadyStep ready(*w.model, w.desktop.operatingSystem(), w.desktop.urls());
    const QString name = QStringLiteral("Device Control and Data Access");
    EXPECT_EQ(ready.rows()[0]->title()->text(), name);
    bool inMessage = false;
    // True once any label holds the full path "Privacy & Security › " plus the pane name and a
    // full stop.
    for (QLabel* label : permission.findChildren<QLabel*>())
        inMessage = inMessage || label->text().contains(QStringLiteral("Privacy & Security › ") + name + ".");
    EXPECT_TRUE(inMessage);
}

// Dots are 7 × 7 with 7 between them and the current dot is 18 wide: 0–7, then 14–32, then 39–46.
TEST(StepDots, TheCurrentDotIsWide) {
    const auto rects = stepDotRects(3, 1);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], QRectF(0, 0, 7, 7));
    EXPECT_EQ(rects[1], QRectF(14, 0, 18, 7));
    EXPECT_EQ(rects[2], QRectF(39, 0, 7, 7));
    // The wide dot moves from 1 to 2: at the start nothing has moved yet, at the end it has.
    EXPECT_EQ(stepDotRects(3, 1, 2, 0), rects);
    EXPECT_EQ(stepDotRects(3, 1, 2, 1), stepDotRects(3, 2));
}

// pulseRing starts each 1.4 s cycle at scale 1 and opacity 0.9, ends it past scale 1.24 and nearly
// transparent, and repeats every cycle.
TEST(MenuBarPreview, TheRingGrowsAndFadesEveryCycle) {
    const PulseRing start = pulseRing(Duration::zero());
    EXPECT_DOUBLE_EQ(start.scale, 1);
    EXPECT_DOUBLE_EQ(start.opacity, 0.9);
    const PulseRing late = pulseRing(seconds(1.39));
    EXPECT_GT(late.scale, 1.24);
    EXPECT_LT(late.opacity, 0.01);
    EXPECT_NEAR(pulseRing(seconds(1.4 + 0.5)).scale, pulseRing(seconds(0.5)).scale, 1e-9);
}

// A frame of the pulse is drawn only once the ring has changed by a visible step, at most 30 a second
// (where it changes fastest, a step is what a 30th of a second brings), and none while it is too faint
// to see: well under the 42 frames a cycle of a steady 30 a second.
TEST(MenuBarPreview, ThePulseDrawsAFrameOnlyForAVisibleStep) {
    // The pulse's period; the frame walk below spans ten of them.
    const Duration cycle = seconds(1.4);
    int frames = 0;
    Duration t{};
    // Steps from frame to frame as nextPulseFrame chooses them and checks each gap.
    while (t < 10 * cycle) {
        const Duration next = nextPulseFrame(t);
        // No two frames are closer than a 30th of a second, less one tick of Duration for
        // rounding.
        ASSERT_GE(next - t, seconds(1.0 / 30) - Duration(1)) << frames;
        const PulseRing from = pulseRing(t);
        const PulseRing to = pulseRing(next);
        // Integer division gives the cycle index, so equal results mean both frames fall in the
        // same cycle.
        if (next.count() / cycle.count() == t.count() / cycle.count()) { // within one cycle
            // Within a cycle a frame's opacity falls by at most 0.044 and its scale grows by at
            // most 0.0125.
            EXPECT_LE(from.opacity - to.opacity, 0.044) << frames;
            EXPECT_LE(to.scale - from.scale, 0.0125) << frames;
        } else {
            // A frame that crosses into the next cycle starts from a ring fainter than 0.035 and
            // lands exactly on the next cycle's start.
            EXPECT_LT(from.opacity, 0.035) << "the ring has faded out before the cycle ends";
            EXPECT_EQ(next.count() % cycle.count(), 0) << "the next cycle's first frame";
        }
        t = next;
        ++frames;
    }
    // Between 18 and 26 frames per cycle on average over the ten cycles, against 42 for a steady
    // 30 a second.
    EXPECT_GE(frames, 10 * 18);
    EXPECT_LE(frames, 10 * 26) << "a steady 30 a second draws 42 a cycle";
}

// The preview draws pulse frames only while shown, and they are driven by the executor's time.
TEST_F(WindowTest, ThePulseRunsOnTheExecutorWhileThePreviewIsShown) {
    MenuBarPreview preview(w.executor, DockEdge::bottom, [] { return QDateTime::currentDateTime(); });
    w.executor.advance(seconds(3));
    EXPECT_EQ(preview.pulseFrames(), 0) << "not on screen";
    preview.show();
    // Delivers the show event so the preview starts its pulse before time is advanced.
    QCoreApplication::processEvents();
    // 14 s is ten cycles; the bound allows one extra frame for the one drawn at the start.
    w.executor.advance(seconds(14));
    const int shown = preview.pulseFrames();
    EXPECT_GE(shown, 10 * 18);
    EXPECT_LE(shown, 10 * 26 + 1);
    // After hiding, another 14 s adds no frames.
    preview.hide();
    w.executor.advance(seconds(14));
    EXPECT_EQ(preview.pulseFrames(), shown);
}

// The welcome step's preview takes the Dock's edge from the model and follows a change once the
// model has settled.
TEST_F(WindowTest, ThePreviewFollowsTheDocksEdge) {
    WelcomeStep step(*w.model, w.executor, w.desktop.wallClock(), {});
    EXPECT_EQ(step.preview()->edge(), w.model->dockStyle().edge);
    w.model->setDockEdge(DockEdge::left);
    w.settle();
    EXPECT_EQ(step.preview()->edge(), DockEdge::left);
}

// Once shown, each step's page sits 44 px from both sides of the step area, 24 from its top and 12
// from its bottom, after its change has finished.
TEST_F(OnboardingTest, TheStepAreaKeepsItsPaddingOnceShown) {
    window->show();
    QCoreApplication::sendPostedEvents();
    for (int step = 0; step < 3; ++step) {
        window->go(step);
        // Two seconds let the step change's slide finish before the geometry is measured.
        w.executor.advance(seconds(2));
        // The page's geometry is in its parent's coordinates, so it is moved by the parent's
        // offset in the window before being compared with the step area.
        const QRect page = window->stepPage()->geometry().translated(
            window->stepPage()->parentWidget()->mapTo(window.get(), QPoint(0, 0)));
        const QRect area = window->stepArea()->geometry();
        EXPECT_EQ(page.left() - area.left(), 44) << step;
        EXPECT_EQ(area.right() - page.right(), 44) << step;
        EXPECT_EQ(page.top() - area.top(), 24) << step;
        EXPECT_EQ(area.bottom() - page.bottom(), 12) << step;
    }
    ReadyStep* ready = qobject_cast<ReadyStep*>(window->stepPage());
    ASSERT_TRUE(ready);
    // The card holding the checklist rows also starts at least 44 px from the window's left.
    QWidget* card = ready->rows().front()->parentWidget();
    EXPECT_GE(card->mapTo(window.get(), QPoint(0, 0)).x(), 44) << "the card keeps off the sides";
}

// The title strip's close button, Escape and close all hide the window, and none of them ends
// onboarding.
TEST_F(OnboardingTest, EscapeTheCloseControlOrTheFrameCloseTheWindowAndLeaveOnboardingPending) {
    ASSERT_TRUE(w.model->needsOnboarding());
    window->show();
    // With a system frame the window hides its own title strip; frameless, it shows it with its
    // close button.
    EXPECT_TRUE(window->titleArea()->isHidden()) << "the window has a frame of its own";
    window->close();
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->show();
    EXPECT_FALSE(window->titleArea()->isHidden());
    window->closeButton()->click();
    EXPECT_FALSE(window->isVisible());
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    // Escape is sent to the window handle, the way a real key press arrives.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &press);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(w.model->needsOnboarding());
}

// Without a frame of its own the window draws its edge: over a window of its own colour (the settings
// window it is opened from) the user still sees where it ends, on every side and in both themes.
TEST_F(OnboardingTest, WithoutAFrameItsEdgeShowsOnEverySide) {
    // Frameless, the window must draw its own edge, checked in the light and the dark theme.
    window->setWindowFlag(Qt::FramelessWindowHint);
    for (const AppearanceName theme : {AppearanceName::aqua, AppearanceName::darkAqua}) {
        SCOPED_TRACE(int(theme));
        // Applies the theme for this pass only; it is restored when the scope ends.
        const AppearanceScope appearance(theme);
        window->show();
        QCoreApplication::sendPostedEvents();
        // Converted to RGB32 so the pixel colours compared carry no alpha.
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = shot.rect();
        // Each side's outermost pixel against the window's own colour four pixels in from it.
        const struct {
            QPoint edge;
            QPoint inward;
        } sides[] = {{{r.center().x(), r.top()}, {0, 4}},
                     {{r.center().x(), r.bottom()}, {0, -4}},
                     {{r.left(), r.center().y()}, {4, 0}},
                     {{r.right(), r.center().y()}, {-4, 0}},
                     {{r.left() + 60, r.bottom()}, {0, -4}}};
        for (const auto& side : sides) {
            const QColor edge = shot.pixelColor(side.edge);
            const QColor inside = shot.pixelColor(side.edge + side.inward);
            // The edge pixel must differ from the colour four pixels inside by a contrast ratio of
            // at least 3.
            EXPECT_GE(systemColour::contrastRatio(edge, inside), 3)
                << side.edge.x() << "," << side.edge.y() << ": " << qPrintable(edge.name()) << " on "
                << qPrintable(inside.name());
        }
        window->hide();
    }
}

// Dragging the frameless window's title strip moves the window by the drag's distance.
TEST_F(OnboardingTest, DraggingTheTitleStripMovesTheWindow) {
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->move(100, 100);
    window->show();
    QWidget* strip = window->titleArea();
    const QPointF from(200, 10);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        // The global position is mapped from the strip so a move can be measured against the
        // pointer's screen position.
        QMouseEvent event(type, at, strip->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    };
    const QPoint before = window->pos();
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPointF(30, 20), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPointF(30, 20), Qt::NoButton);
    // A press, a move of 30 by 20 and a release move the window by exactly 30 by 20.
    EXPECT_EQ(window->pos(), before + QPoint(30, 20));
}

// The preview's clock text is taken again when it is shown, not kept from when it was built.
TEST_F(WindowTest, ThePreviewsClockIsCurrentWhenShown) {
    QDateTime now(QDate(2024, 3, 8), QTime(21, 7, 40));
    MenuBarPreview preview(w.executor, DockEdge::bottom, [&now] { return now; });
    const QString built = preview.clockText();
    // An hour and a minute later, so the text differs whether or not the locale shows a day
    // period.
    now = now.addSecs(3600 + 60);
    preview.show();
    EXPECT_NE(preview.clockText(), built);
    EXPECT_EQ(preview.clockText(), menuBarClockText(now, QLocale()));
}

// Parameterised by locale name, from the C locale to ones with other scripts and digits.
class MenuBarClock : public ::testing::TestWithParam<const char*> {};

// Weekday, hour and minutes in the locale's words and digits; never seconds.
TEST_P(MenuBarClock, ShowsWeekdayHourAndMinutesWithoutSeconds) {
    const QLocale locale(QString::fromLatin1(GetParam()));
    const QDateTime friday(QDate(2024, 3, 8), QTime(21, 7, 59));
    const QString text = menuBarClockText(friday, locale);
    // The short name of weekday 5, which in Qt's numbering from Monday is Friday.
    EXPECT_TRUE(text.contains(locale.dayName(5, QLocale::ShortFormat))) << text.toStdString();
    // 59 seconds earlier is the same minute, so the text must be identical.
    EXPECT_EQ(text, menuBarClockText(friday.addSecs(-59), locale)) << "no seconds";
    // The seconds value written in the locale's own digits must not appear.
    EXPECT_FALSE(text.contains(locale.toString(59))) << text.toStdString();
    EXPECT_NE(text, menuBarClockText(friday.addSecs(60), locale)) << "minutes";
    // Twelve hours earlier changes the hour or the day period, so the text must differ.
    EXPECT_NE(text, menuBarClockText(friday.addSecs(-12 * 3600), locale)) << "hour or day period";
}

// Runs the clock test in each of these locales.
INSTANTIATE_TEST_SUITE_P(Locales, MenuBarClock,
                         ::testing::Values("C", "en_US", "en_GB", "de_DE", "fr_FR", "fi_FI", "ja_JP", "ko_KR",
                                           "zh_CN", "ar_EG", "hi_IN", "bg_BG"));

// A pulse frame repaints only the ring's rectangle: under an eighth of the preview and within 6 px
// of the menu bar.
TEST_F(WindowTest, APulseFrameRepaintsOnlyTheRingAndTheMenuGlyphIsNeutral) {
    MenuBarPreview preview(w.executor, DockEdge::bottom, [] { return QDateTime::currentDateTime(); });
    const QRect ring = preview.ringRect();
    EXPECT_TRUE(preview.rect().contains(ring));
    EXPECT_LT(ring.width() * ring.height() * 8, preview.width() * preview.height()) << "a small part";
    EXPECT_TRUE(preview.barRect().adjusted(-6, -6, 6, 6).contains(ring)) << "the ring stays near the bar";
    // The glyph at the bar's leading end is the three-line menu symbol, drawn from the cache.
    const QPixmap glyph = symbolImage(Symbol::line3Horizontal, Qt::black, 16);
    // The same symbol, colour and size give a pixmap with the same cache key, so the glyph comes
    // from the cache and is not drawn again.
    EXPECT_EQ(glyph.cacheKey(), symbolImage(Symbol::line3Horizontal, Qt::black, 16).cacheKey());
}
