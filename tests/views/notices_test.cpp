// The notices' texts and actions.
#include "app/model_fixture.h"
#include "views/notices.h"

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// Uses ModelTest's simulated world `w`, unchanged.
class NoticeTest : public ModelTest {};

TEST_F(NoticeTest, AccessibilityNoticeNamesThePaneAndAsksAgainOnEachPress) {
    // The texts below are checked with the operating system reporting version 27.0.0, set before
    // the model starts.
    w.desktop.operatingSystem().setVersion({27, 0, 0});
    AppModel& model = w.started();
    AccessibilityNotice notice(model, w.desktop.accessibility(), w.desktop.urls(),
                               w.desktop.operatingSystem());
    EXPECT_EQ(notice.titleLabel()->text(), "Allow Plenthorn to keep the Dock in place");
    EXPECT_EQ(
        notice.messageLabel()->text(),
        QString::fromUtf8("Turn on Plenthorn in Privacy & Security › Device Control and Data Access. "
                          "Plenthorn uses it only to stop other displays from summoning the Dock and to "
                          "find where the Dock is — it never reads what you type or what’s on screen."));
    EXPECT_EQ(notice.grantButton()->text(), QString::fromUtf8("Grant Access…"));
    // Each press shows one more trust prompt, so the count equals the press number (1, then 2),
    // and after each press the model's permission timer polls every second.
    for (int press = 1; press <= 2; ++press) {
        notice.grantButton()->click();
        EXPECT_EQ(w.desktop.accessibility().trustPromptsShown(), press);
        EXPECT_EQ(AppModelPeer(model).permissionTimerInterval(), std::optional<Duration>(seconds(1)));
    }
    // Escaped so that the "&" shows instead of marking a mnemonic.
    EXPECT_EQ(notice.openPaneButton()->text(), "Open Privacy && Security");
    // The recorded URLs are cleared first, so only the URL from this press is counted.
    w.desktop.urls().clear();
    notice.openPaneButton()->click();
    ASSERT_EQ(w.desktop.urls().opened().size(), 1);
    EXPECT_EQ(w.desktop.urls().opened().front().toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
}

// This notice is built from the URL opener alone, without a model.
TEST_F(NoticeTest, SeparateSpacesNoticeOpensDesktopAndDock) {
    SeparateSpacesNotice notice(w.desktop.urls());
    EXPECT_EQ(notice.titleLabel()->text(), QString::fromUtf8("Turn on “Displays have separate Spaces”"));
    // The message label must wrap, not grow to one long line.
    EXPECT_TRUE(notice.messageLabel()->wordWrap());
    EXPECT_EQ(notice.openPaneButton()->text(), "Open Desktop && Dock");
    notice.openPaneButton()->click();
    ASSERT_EQ(w.desktop.urls().opened().size(), 1);
    EXPECT_EQ(w.desktop.urls().opened().front().toString(),
              "x-apple.systempreferences:com.apple.Desktop-Settings.extension");
}

} // namespace
