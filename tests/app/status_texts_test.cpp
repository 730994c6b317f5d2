// The status title and explanation of every status, the target display's name in the title and the
// privacy pane's name in the permission explanation.
#include "app/model_fixture.h"
#include "app/status_texts.h"

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// Each status maps to one fixed title and one fixed detail; only the tholmed title takes the
// display's name, and the detail takes the pane name passed in, here Accessibility.
TEST(StatusTexts, EveryStatusHasItsTitleAndExplanation) {
    DisplayInfo studio;
    studio.name = QStringLiteral("Studio Display");
    const struct {
        TholmStatus status;
        const char* title;
        const char* detail;
    } cases[] = {
        {TholmStatus::needsPermission, "Needs Permission",
         "Allow Plenthorn in Privacy & Security › Accessibility."},
        {TholmStatus::paused, "Paused", "The Dock follows your pointer, as macOS does by default."},
        {TholmStatus::spansDisplays, "Separate Spaces Is Off",
         "Turn on “Displays have separate Spaces” so the Dock can live on any display."},
        {TholmStatus::singleDisplay, "Only One Display", "Connect another display and Plenthorn takes over."},
        {TholmStatus::unreachable, "Edge Unavailable",
         "This edge touches another display. Choose another position or display."},
        {TholmStatus::moving, "Moving the Dock…", "Hold still for a moment."},
        {TholmStatus::tholmed, "Tholmed to Studio Display", "Other displays won’t take the Dock away."},
        {TholmStatus::failed, "Couldn’t Move the Dock",
         "Try again, or move the pointer to the Dock edge of that display once."},
    };
    // The expected texts hold typographic characters such as the chevron, the ellipsis, the curly
    // apostrophe and curly quotes, so they are decoded as UTF-8 before comparing.
    for (const auto& c : cases) {
        EXPECT_EQ(statusTitle(c.status, studio), QString::fromUtf8(c.title));
        EXPECT_EQ(statusDetail(c.status, QStringLiteral("Accessibility")), QString::fromUtf8(c.detail));
    }
    // Without a target display the tholmed title has no "to" part.
    EXPECT_EQ(statusTitle(TholmStatus::tholmed, std::nullopt), "Tholmed");
    // A name is inserted as it is, even one that looks like a placeholder.
    studio.name = QStringLiteral("Left %2 & %1");
    // The expected title keeps %2 and %1 literally, so any placeholder substitution applied to the
    // name would fail this check.
    EXPECT_EQ(statusTitle(TholmStatus::tholmed, studio), "Tholmed to Left %2 & %1");
}

TEST_F(ModelTest, PermissionExplanationNamesThePaneOfTheSystem) {
    // Trust is withdrawn before start, so the model's first status is needsPermission.
    w.desktop.accessibility().setTrusted(false);
    AppModel& model = w.started();
    ASSERT_EQ(model.status(), TholmStatus::needsPermission);
    EXPECT_EQ(statusTitle(model), "Needs Permission");
    // The same model is reused while only the system version changes, so the detail takes the pane
    // name from the version at each call: major 26 still names Accessibility, while 27 names the
    // renamed pane.
    for (const auto& [major, text] :
         {std::pair{26, "Allow Plenthorn in Privacy & Security › Accessibility."},
          std::pair{27, "Allow Plenthorn in Privacy & Security › Device Control and "
                        "Data Access."}}) {
        w.desktop.operatingSystem().setVersion({major, 0, 0});
        EXPECT_EQ(statusDetail(model, w.desktop.operatingSystem()), QString::fromUtf8(text));
    }
}

// The title names the target display, here the fixture's second display, the one with UUID-2.
TEST_F(ModelTest, TholmedTitleNamesTheTargetDisplay) {
    AppModel& model = w.started();
    model.tholmDock(QStringLiteral("UUID-2"));
    w.settle();
    ASSERT_EQ(model.status(), TholmStatus::tholmed);
    EXPECT_EQ(statusTitle(model), "Tholmed to Display 2");
}

} // namespace
