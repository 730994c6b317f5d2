#include "window_fixture.h"
#include "windows/onboarding_window.h"
#include "windows/welcome_parts.h"
#include "windows/welcome_steps.h"

#include <QCheckBox>
#include <QPushButton>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

class OnboardingTest : public WindowTest {
protected:
    int panelOpens = 0;
    std::unique_ptr<OnboardingWindow> window =
        std::make_unique<OnboardingWindow>(*w.context, [this] { ++panelOpens; });

    void setTrusted(bool trusted) {
        w.desktop.accessibility().setTrusted(trusted);
        w.model->refreshStatus();
    }
};

} // namespace

TEST_F(OnboardingTest, TheFooterFollowsTheStepAndThePermission) {
    setTrusted(false);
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
    for (const auto& e : expected) {
        EXPECT_EQ(window->step(), e.step);
        EXPECT_EQ(!window->backButton()->isHidden(), e.back);
        EXPECT_EQ(window->primary()->text(), QString::fromUtf8(e.title));
        EXPECT_EQ(window->returnPressesPrimary(), e.answersReturn);
        EXPECT_EQ(window->dots()->current(), static_cast<int>(e.step));
        if (e.step != OnboardingStep::ready)
            window->primary()->click(); // "Skip for Now" moves on like "Continue"
    }
    window->back();
    EXPECT_EQ(window->step(), OnboardingStep::permission);
    EXPECT_TRUE(qobject_cast<PermissionStep*>(window->stepPage()));
    window->go(7);
    EXPECT_EQ(window->step(), OnboardingStep::permission);
}

TEST_F(OnboardingTest, AGrantOnThePermissionStepChangesThePageAndBringsTheApplicationForward) {
    setTrusted(false);
    auto& application = w.desktop.application();
    int activations = application.activations();
    setTrusted(true);
    EXPECT_EQ(application.activations(), activations) << "not on the welcome step";
    setTrusted(false);

    window->advance();
    auto* page = qobject_cast<PermissionStep*>(window->stepPage());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->grantedBadge()->isHidden());
    page->grantButton()->click();
    EXPECT_EQ(w.desktop.accessibility().trustPromptsShown(), 1);
    page->openPaneButton()->click();
    EXPECT_EQ(w.accessibilityPaneOpens, 1);

    activations = application.activations();
    w.desktop.accessibility().setTrusted(true);
    w.executor.advance(seconds(1)); // the model's permission poll
    EXPECT_EQ(application.activations(), activations + 1);
    EXPECT_FALSE(page->grantedBadge()->isHidden());
    EXPECT_EQ(window->primary()->text(), QStringLiteral("Continue"));
    EXPECT_TRUE(window->returnPressesPrimary());
}

TEST_F(OnboardingTest, DoneEndsOnboardingClosesTheWindowAndOpensThePanelLater) {
    int dismissals = 0;
    bool neededOnboardingAtDismissal = true;
    QObject::connect(window.get(), &OnboardingWindow::dismissRequested, [&] {
        ++dismissals;
        neededOnboardingAtDismissal = w.model->needsOnboarding();
    });
    window->go(2);
    window->primary()->click();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(neededOnboardingAtDismissal);
    window.reset(); // the entry may destroy the window at once
    w.executor.advance(seconds(0.34));
    EXPECT_EQ(panelOpens, 0);
    w.executor.advance(seconds(0.01));
    EXPECT_EQ(panelOpens, 1);
}

TEST_F(WindowTest, TheChecklistShowsWhatIsInPlace) {
    ReadyStep ready(*w.context);
    auto rows = ready.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->title()->text(), QStringLiteral("Accessibility"));
    EXPECT_EQ(rows[0]->icon().symbol, QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(rows[2]->title()->text(),
              QStringLiteral("Click a display in the menu bar panel to tholm the Dock to it."));

    w.desktop.accessibility().setTrusted(false);
    w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
    w.desktop.displayWorld().detach(2);
    w.settle();
    w.model->refreshStatus();
    rows = ready.rows();
    EXPECT_EQ(rows[0]->icon().symbol, QStringLiteral("exclamationmark.circle.fill"));
    QPushButton* openPane = rows[1]->findChild<QPushButton*>();
    ASSERT_TRUE(openPane);
    openPane->click();
    EXPECT_EQ(w.desktopPaneOpens, 1);
    EXPECT_EQ(rows[2]->icon().symbol, QStringLiteral("display.2"));
    EXPECT_EQ(rows[2]->title()->text(), QStringLiteral("Connect another display and Plenthorn takes over."));

    w.desktop.loginItem().setApprovalRequired(true);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ready.launchAtLogin()->click();
        EXPECT_FALSE(ready.launchAtLogin()->isChecked()) << "awaiting approval, attempt " << attempt;
    }
    w.desktop.loginItem().setApprovalRequired(false);
    ready.launchAtLogin()->click();
    EXPECT_TRUE(w.model->launchAtLogin());
    EXPECT_TRUE(ready.launchAtLogin()->isChecked());
}

TEST_F(WindowTest, ThePrivacyPaneNameOfNewerSystemsIsShownOnBothPages) {
    w.desktop.operatingSystem().setVersion({27, 0, 0});
    PermissionStep permission(*w.context);
    ReadyStep ready(*w.context);
    const QString name = QStringLiteral("Device Control and Data Access");
    EXPECT_EQ(ready.rows()[0]->title()->text(), name);
    bool inMessage = false;
    for (QLabel* label : permission.findChildren<QLabel*>())
        inMessage = inMessage || label->text().contains(QStringLiteral("Privacy & Security › ") + name + ".");
    EXPECT_TRUE(inMessage);
}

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

TEST(MenuBarPreview, TheRingGrowsAndFadesEveryCycle) {
    const PulseRing start = pulseRing(Duration::zero());
    EXPECT_DOUBLE_EQ(start.scale, 1);
    EXPECT_DOUBLE_EQ(start.opacity, 0.9);
    const PulseRing late = pulseRing(seconds(1.39));
    EXPECT_GT(late.scale, 1.24);
    EXPECT_LT(late.opacity, 0.01);
    EXPECT_NEAR(pulseRing(seconds(1.4 + 0.5)).scale, pulseRing(seconds(0.5)).scale, 1e-9);
}

TEST_F(WindowTest, ThePreviewFollowsTheDocksEdge) {
    WelcomeStep step(*w.context);
    EXPECT_EQ(step.preview()->edge(), w.model->dockStyle().edge);
    w.model->setDockEdge(DockEdge::left);
    w.settle();
    EXPECT_EQ(step.preview()->edge(), DockEdge::left);
}
