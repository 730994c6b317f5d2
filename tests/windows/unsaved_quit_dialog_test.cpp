// The question at quit while a change cannot be saved: what would be lost and why, in plain text
// that fits the smallest screen in both themes, answered with the keyboard alone.
#include "common/appearance_scope.h"
#include "common/render_output.h"
#include "ui/notice_card.h"
#include "view_check.h"
#include "windows/unsaved_quit_dialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// Outside texts that look like markup, with a bold tag around the user's name, are handed to the
// text checks, so any label that shows them must use plain text.
const QString setupsError =
    QStringLiteral("/home/<b>user</b>/.local/share/Plenthorn/Setups.json: No space left on device");
// Filled in together with the setups error, it makes the dialog show both sentences at once.
const QString settingsError = QStringLiteral("/home/<b>user</b>/.config/Plenthorn/Plenthorn.conf: Read-only "
                                             "file system");

// Collects every fault as a line of text: fit and plain text, screen fit, control outlines and Tab
// focus. focusFaults presses Tab through the dialog, so the focus ends up away from where the
// dialog opened it.
QStringList faultsOf(QWidget* window) {
    QStringList faults;
    for (const TextFault& fault : textFaults(window, {{setupsError, settingsError}}) + screenFaults(window) +
                                      controlFaults(window) + focusFaults(window))
        faults << fault.message;
    return faults;
}

} // namespace

TEST(UnsavedQuitDialog, SaysWhatWouldBeLostAndWhy) {
    // Zero-width spaces the message may carry are removed first, so the comparison covers only the
    // visible text; each error is quoted whole, inside its own sentence.
    EXPECT_EQ(UnsavedQuitDialog::message({setupsError, settingsError, {}}).remove(QChar(0x200B)),
              QStringLiteral("Changes to your setups (their names, the display that keeps the Dock and the "
                             "Dock’s appearance) could not be saved: ") +
                  setupsError + QStringLiteral(". Changes to your settings could not be saved: ") +
                  settingsError + QStringLiteral(". If you quit now, they are lost."));
    // A newline inside an error becomes one space, so "two\nlines" reads "two lines". With the
    // setups error empty, only the settings sentence appears.
    EXPECT_EQ(UnsavedQuitDialog::message({{}, QStringLiteral("two\nlines"), {}}),
              QStringLiteral("Changes to your settings could not be saved: two lines. If you quit now, they "
                             "are lost."));
}

TEST(UnsavedQuitDialog, FitsReadsAndShowsItsFocusInBothThemes) {
    for (const AppearanceName theme : {AppearanceName::aqua, AppearanceName::darkAqua}) {
        // Each theme gets its own scope and a fresh dialog, so each pass checks a dialog built
        // under that theme.
        const AppearanceScope appearance(theme);
        UnsavedQuitDialog dialog;
        dialog.present({setupsError, settingsError, {}});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Plain text keeps the markup inside the errors from being rendered.
        EXPECT_EQ(dialog.messageLabel()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(dialog.tryAgainButton()->isDefault());
        EXPECT_TRUE(isDestructive(dialog.quitAnywayButton()));
        // Try Again is both the default and the focused button, so Return and Space both land on
        // it.
        EXPECT_TRUE(dialog.tryAgainButton()->hasFocus());
        // Shown before any key: a Return or Space at once lands where the user sees it will.
        for (const TextFault& fault : openingFocusFaults(&dialog))
            ADD_FAILURE() << fault.message.toStdString();
        // This must run after the opening-focus check, because faultsOf tabs through the dialog
        // and moves the focus away from where it opened.
        const QStringList faults = faultsOf(&dialog);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        saveRender(dialog.grab().toImage(),
                   theme == AppearanceName::aqua ? "quit-unsaved-light" : "quit-unsaved-dark");
    }
}

// Return tries again, Tab then Space quits anyway, Escape stays: each closes the dialog.
TEST(UnsavedQuitDialog, AnswersFromTheKeyboard) {
    // Each case lists the keys pressed in order and how many times each answer's signal must fire.
    const struct {
        const char* name;
        QList<Qt::Key> keys;
        int tries;
        int quits;
    } cases[] = {
        {"Return", {Qt::Key_Return}, 1, 0},
        {"Space on the focused default", {Qt::Key_Space}, 1, 0},
        {"Tab, Space", {Qt::Key_Tab, Qt::Key_Space}, 0, 1},
        {"Escape", {Qt::Key_Escape}, 0, 0},
    };
    for (const auto& c : cases) {
        UnsavedQuitDialog dialog;
        // A fresh dialog and fresh spies for each case keep the counts of one case out of the
        // next.
        QSignalSpy tries(&dialog, &UnsavedQuitDialog::tryAgainRequested);
        QSignalSpy quits(&dialog, &UnsavedQuitDialog::quitAnywayRequested);
        dialog.present({setupsError, {}, {}});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The dialog must be active for QApplication::focusWidget to name its focused button. Keys
        // go to whichever widget has the focus at each press, so Tab moves the focus before Space.
        QApplication::setActiveWindow(&dialog);
        for (const Qt::Key key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(tries.count(), c.tries) << c.name;
        EXPECT_EQ(quits.count(), c.quits) << c.name;
        // Every answer, Escape included, closes the dialog.
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}
