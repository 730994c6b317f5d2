/*
 * Tests the remembered-setups page: each setup's summary and "Last used" line, the list model's
 * order and reset behaviour, the row delegate's thumbnails and layout, and the rename and forget
 * dialogs reached by mouse, context menu and keyboard. Most tests use the WindowTest world with a
 * second setup remembered, so the page lists two rows with the active setup first. FileWorld
 * instead starts a model over a setups file written beforehand, for lists of any size. Helpers
 * build setups of side-by-side displays, flatten a menu into comparable text and read a row's data
 * by role.
 */
#include "common/appearance_scope.h"
#include "engine/setups_codec.h"
#include "ui/control_style.h"
#include "ui/notice_card.h"
#include "ui/system_colours.h"
#include "window_fixture.h"
#include "windows/page_services.h"
#include "windows/setup_row_delegate.h"
#include "windows/view_check.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <numeric>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// Builds a setup of `displays` 1920×1080 screens laid left to right: display i starts at x =
// 1920·(i−1), so three displays span 0 to 5760. Each is named "Screen i" with uuid "Ui". The
// target uuid is stored as given, so a target that matches no display (as "gone" below) can be
// made.
DisplaySetup setupWith(int displays, const QString& target) {
    DisplaySetup setup;
    setup.id = QUuid::createUuid();
    for (int i = 1; i <= displays; ++i) {
        DisplaySnapshot display;
        display.uuid = QStringLiteral("U%1").arg(i);
        display.name = QStringLiteral("Screen %1").arg(i);
        display.frame = Rect{1920.0 * (i - 1), 0, 1920, 1080};
        setup.displays.push_back(display);
    }
    // The signature is computed only after every display is added, so it covers the whole
    // arrangement.
    setup.signature = DisplaySetup::signatureOf(setup.displays);
    setup.targetDisplayUUID = target;
    setup.dock.edge = DockEdge::left;
    return setup;
}

// One string per action: "-" for a separator, otherwise the text with " (disabled)" appended when
// the action is disabled, so a whole menu's contents and states compare in a single EXPECT_EQ.
QStringList actionStates(QMenu* menu) {
    QStringList states;
    for (QAction* action : menu->actions())
        states << (action->isSeparator() ? QStringLiteral("-")
                                         : action->text() + (action->isEnabled() ? "" : " (disabled)"));
    return states;
}

// Reads one row's data for a role as a string; the default role gives the row's shown name.
QString rowText(const SetupsPage& page, int row, int role = Qt::DisplayRole) {
    return page.rows()->data(page.rows()->index(row), role).toString();
}

class SetupsPageTest : public WindowTest {
protected:
    // Every SetupsPageTest starts with a second setup remembered beside the active one, which is
    // why the page tests expect two rows.
    SetupsPageTest() { w.rememberSecondSetup(); }
};

// A model started over a setups file that holds `setups` (the displays now make one more), and the
// services a page is built with.
struct FileWorld : ModelWorld {
    Updater updater{defaults, desktop.updateFramework(), desktop.application(), executor,
                    QStringLiteral("1")};
    DockContents dockContents{executor,
                              background,
                              {desktop.preferences(), desktop.fileTree(), desktop.runningApplications()},
                              desktop.fileIcons()};
    // Reset first in the destructor, so the services go before the updater, dock contents and base
    // world they were built from.
    std::unique_ptr<ViewServices> services;

    explicit FileWorld(const std::vector<DisplaySetup>& setups) {
        const SetupStore store(desktop.files(), desktop.wallClock(), log);
        // The file is written before started(), so the model finds these setups when it starts.
        desktop.files().put(*store.url(), encodeSetups(setups).bytes);
        started();
        services = std::make_unique<ViewServices>(
            viewServices(platform(), *model, updater, desktop.application(), wallpapers, dockContents));
    }
    ~FileWorld() { services.reset(); }
};

// One single-display setup per entry, named "<n> min", created at a fixed base time and last used
// n minutes before it; for {30, 5} the first is used 1800 s and the second 300 s before the base.
// The vector keeps the input order, not the order of use.
std::vector<DisplaySetup> setupsUsedAt(const std::vector<int>& minutesAgo) {
    std::vector<DisplaySetup> setups;
    const QDateTime base(QDate(2025, 3, 14), QTime(9, 0), Qt::UTC);
    for (int minutes : minutesAgo) {
        DisplaySetup setup = setupWith(1, QStringLiteral("U1"));
        setup.customName = QStringLiteral("%1 min").arg(minutes);
        setup.createdAt = base;
        setup.lastUsedAt = base.addSecs(-60 * minutes);
        setups.push_back(setup);
    }
    return setups;
}

// Answers only the source "%n display(s)", choosing the singular form for n == 1 and the plural
// otherwise; every other source gets an empty result, which Qt treats as untranslated, so the
// English text stays.
class GermanCounts : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int n) const override {
        if (QByteArray(source) == "%n display(s)")
            return n == 1 ? QStringLiteral("%n Bildschirm") : QStringLiteral("%n Bildschirme");
        return {};
    }
    // Reports itself non-empty even though it loads no file.
    bool isEmpty() const override { return false; }
};

} // namespace

// The summary joins the display count, the target display's name and the dock edge with " · "; a
// target uuid that matches no display shows an em dash.
TEST(SetupSummary, CountTargetAndEdgeJoinedByDots) {
    EXPECT_EQ(setupSummary(setupWith(1, "U1")), QStringLiteral("1 display · Screen 1 · Left"));
    EXPECT_EQ(setupSummary(setupWith(2, "U2")), QStringLiteral("2 displays · Screen 2 · Left"));
    EXPECT_EQ(setupSummary(setupWith(2, "gone")), QStringLiteral("2 displays · — · Left"));
}

TEST(SetupSummary, TheCountIsATranslatablePlural) {
    GermanCounts german;
    // The translator is removed before the checks, so it is gone whatever they report and later
    // tests see English.
    QCoreApplication::installTranslator(&german);
    const QString one = setupSummary(setupWith(1, "U1"));
    const QString three = setupSummary(setupWith(3, "U1"));
    QCoreApplication::removeTranslator(&german);
    EXPECT_TRUE(one.startsWith(QStringLiteral("1 Bildschirm · "))) << qPrintable(one);
    EXPECT_TRUE(three.startsWith(QStringLiteral("3 Bildschirme · "))) << qPrintable(three);
}

// Row 0 is the active setup; it carries "Current" and "In use now" in its accessible text and
// cannot be forgotten, while the other row may be.
TEST_F(SetupsPageTest, TheCurrentSetupComesFirstWithItsBadgeAndCannotBeForgotten) {
    SetupsPage page(setupsPageServices(*w.services));
    ASSERT_EQ(page.rows()->rowCount(), 2);
    EXPECT_TRUE(page.rows()->isCurrent(0));
    EXPECT_FALSE(page.rows()->isCurrent(1));
    EXPECT_EQ(page.rows()->setupAt(0).id, *w.model->activeSetupID());
    EXPECT_TRUE(rowText(page, 0, Qt::AccessibleTextRole).contains(QStringLiteral("Current")));
    EXPECT_TRUE(rowText(page, 0, Qt::AccessibleTextRole).endsWith(QStringLiteral("In use now")));
    // The remembered second setup has three displays, so its summary starts with that count.
    EXPECT_TRUE(rowText(page, 1, Qt::AccessibleTextRole).contains(QStringLiteral(", 3 displays · ")));
    EXPECT_TRUE(rowText(page, 1, Qt::AccessibleTextRole)
                    .contains(QRegularExpression(", Last used \\d+ seconds ago$")));
    // The row's "…" menu puts a separator before Forget and the context menu does not; on the
    // current row both keep Forget but disable it.
    EXPECT_EQ(actionStates(page.makeRowMenu(0, &page)),
              (QStringList{"Rename…", "-", "Forget Setup (disabled)"}));
    EXPECT_EQ(actionStates(page.makeContextMenu(0, &page)),
              (QStringList{"Rename…", "Forget Setup (disabled)"}));
    EXPECT_EQ(actionStates(page.makeRowMenu(1, &page)), (QStringList{"Rename…", "-", "Forget Setup"}));
    EXPECT_EQ(actionStates(page.makeContextMenu(1, &page)), (QStringList{"Rename…", "Forget Setup"}));
}

// "Last used" is written again when the page is shown and each minute while it is: what the row paints
// and what it tells accessibility.
TEST_F(SetupsPageTest, LastUsedDatesStayCurrentWhileShown) {
    SetupsPage page(setupsPageServices(*w.services));
    page.resize(600, 400);
    // Row 1 is the setup that is not current, so its line is a "Last used" date.
    const auto useLine = [&] { return rowText(page, 1, SetupsListModel::useLineRole); };
    page.show();
    const QString shown = useLine();
    ASSERT_TRUE(shown.contains(QRegularExpression("^Last used \\d+ seconds ago$"))) << qPrintable(shown);
    EXPECT_TRUE(rowText(page, 1, Qt::AccessibleTextRole).endsWith(shown));
    // The fake executor moves time on by 30 minutes and runs the page's minute refreshes on the
    // way; "N seconds ago" plus 30 minutes reads as whole minutes, "30 minutes ago".
    w.executor.advance(seconds(30 * 60));
    EXPECT_EQ(useLine(), QStringLiteral("Last used 30 minutes ago"));
    EXPECT_TRUE(
        rowText(page, 1, Qt::AccessibleTextRole).endsWith(QStringLiteral("Last used 30 minutes ago")));
    page.hide();
    w.executor.advance(seconds(2 * 3600));
    // While hidden no refresh runs, so the line keeps its old date although two more hours have
    // passed.
    EXPECT_EQ(useLine(), QStringLiteral("Last used 30 minutes ago")) << "nothing runs while hidden";
    page.show();
    // Showing dates the rows again: 30 minutes plus 2 hours gives 2 h 30 min, shown as "2 hours
    // ago", so the count is rounded down to whole hours.
    EXPECT_EQ(useLine(), QStringLiteral("Last used 2 hours ago"));
    EXPECT_EQ(rowText(page, 0, SetupsListModel::useLineRole), QStringLiteral("In use now"));
}

// A setup left between two of the minute's refreshes was used after the rows were last dated; its row
// is written now, and so is its date. A clock set back dates nothing ahead either.
TEST_F(SetupsPageTest, DatesAreNeverInTheFuture) {
    SetupsPage page(setupsPageServices(*w.services));
    page.resize(600, 400);
    page.show();
    // 40 seconds into the minute, so the setup change below falls between two refreshes.
    w.executor.advance(seconds(40));
    const QUuid left = *w.model->activeSetupID();
    // A third display at x = 3840 makes the remembered three-display arrangement again, so that
    // setup becomes active.
    w.attach(3, {3840, 0, 1920, 1080}); // the older setup comes back; the active one is left
    w.settle();
    ASSERT_NE(*w.model->activeSetupID(), left);
    // The setup just left is the most recently used one that is not active, so it comes right
    // after the active row.
    ASSERT_EQ(page.rows()->setupAt(1).id, left);
    for (int row = 0; row < page.rows()->rowCount(); ++row) {
        const QString line = rowText(page, row, SetupsListModel::useLineRole);
        // " in " would mark a date in the future, such as one in some seconds; no row may read
        // that way.
        EXPECT_FALSE(line.contains(QStringLiteral(" in "))) << qPrintable(line);
        EXPECT_TRUE(rowText(page, row, Qt::AccessibleTextRole).endsWith(line));
    }
    // Its last use is the moment of the switch, so it reads "now" or a few seconds ago.
    EXPECT_TRUE(rowText(page, 1, SetupsListModel::useLineRole)
                    .contains(QRegularExpression("^Last used (now|\\d+ seconds? ago)$")))
        << qPrintable(rowText(page, 1, SetupsListModel::useLineRole));

    DisplaySetup ahead = page.rows()->setupAt(1);
    // A clock an hour behind the setup's last use.
    const QDateTime now = ahead.lastUsedAt.addSecs(-3600);
    // A last use ahead of the clock is shown as "now", not as a future time.
    EXPECT_EQ(setupUseLine(ahead, false, now), QStringLiteral("Last used now"));
}

TEST_F(SetupsPageTest, ThumbnailsAreDrawnForTheRowsShownAndKept) {
    SetupsPage page(setupsPageServices(*w.services));
    // At the argument 2 the thumbnail is 184×108; its centre pixel (92, 54) falls on the middle
    // one of the three displays.
    const QImage thumbnail = page.rowDelegate()->thumbnail(page.rows()->setupAt(1), 2);
    EXPECT_EQ(thumbnail.size(), QSize(184, 108));
    EXPECT_NE(thumbnail.pixelColor(92, 54).alpha(), 0) << "the middle display's tile";
    EXPECT_EQ(thumbnail.pixelColor(0, 0).alpha(), 0) << "the arrangement is centred with room around it";
    page.resize(560, 500);
    // grab() paints the two rows, so their two thumbnails are drawn and kept.
    page.grab();
    EXPECT_EQ(page.rowDelegate()->cachedThumbnails(), 2);
    page.rowDelegate()->clearThumbnails();
    EXPECT_EQ(page.rowDelegate()->cachedThumbnails(), 0);
}

TEST_F(SetupsPageTest, RenamePrefillsTheCustomNameAndAnEmptyNameFallsBackToTheGeneratedOne) {
    SetupsPage page(setupsPageServices(*w.services));
    // The first action of either menu is "Rename…"; the current setup has no custom name yet.
    page.makeRowMenu(0, &page)->actions()[0]->trigger();
    ASSERT_TRUE(page.renameAlert());
    EXPECT_EQ(page.renameField()->text(), QString());
    // The field starts empty and shows the generated name as its placeholder, which is the name an
    // empty field falls back to.
    EXPECT_EQ(page.renameField()->placeholderText(), w.model->activeSetup()->generatedName());
    page.renameField()->setText(QStringLiteral("  Desk "));
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // "  Desk " is trimmed to "Desk" when the rename is applied.
    QApplication::sendEvent(page.renameField(), &returnKey); // Return presses "Rename"
    EXPECT_FALSE(page.renameAlert());
    EXPECT_EQ(rowText(page, 0), QStringLiteral("Desk"));

    page.makeContextMenu(0, &page)->actions()[0]->trigger();
    // The context menu's rename prefills the custom name now set.
    EXPECT_EQ(page.renameField()->text(), QStringLiteral("Desk"));
    page.renameField()->setText(QStringLiteral("Other"));
    page.renameAlert()->reject();
    EXPECT_EQ(w.model->activeSetup()->customName, QStringLiteral("Desk")) << "cancel changes nothing";

    page.makeRowMenu(0, &page)->actions()[0]->trigger();
    // A name of only spaces trims to nothing, which clears the custom name to nullopt, and the row
    // shows the generated name again.
    page.renameField()->setText(QStringLiteral("   "));
    page.renameAlert()->accept();
    EXPECT_EQ(w.model->activeSetup()->customName, std::nullopt);
    EXPECT_EQ(rowText(page, 0), w.model->activeSetup()->generatedName());
}

TEST_F(SetupsPageTest, ForgetAsksWithTheSetupsNameAndRemovesTheRow) {
    SetupsPage page(setupsPageServices(*w.services));
    // The name holds an "&" to check how the forget button shows it.
    w.model->renameSetup(page.rows()->setupAt(1).id, QStringLiteral("Studio & Co"));
    QMenu* menu = page.makeRowMenu(1, &page);
    ASSERT_EQ(page.rows()->rowCount(), 2);
    // Index 2 is "Forget Setup"; index 1 of the row menu is the separator.
    menu->actions()[2]->trigger();
    QMessageBox* dialog = page.forgetDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text(), QStringLiteral("Forget this setup?"));
    QPushButton* forget = nullptr;
    for (QAbstractButton* button : dialog->buttons())
        if (dialog->buttonRole(button) == QMessageBox::DestructiveRole)
            forget = qobject_cast<QPushButton*>(button);
    ASSERT_TRUE(forget);
    // A push button treats a single "&" as a shortcut mark, so the name's "&" is doubled to show
    // literally.
    EXPECT_EQ(forget->text(), QStringLiteral("Forget “Studio && Co”")) << "the & shows, it marks no shortcut";
    forget->click();
    // Clicking Forget closes the dialog and removes the setup from both the page and the model.
    EXPECT_FALSE(page.forgetDialog());
    EXPECT_EQ(page.rows()->rowCount(), 1);
    EXPECT_EQ(w.model->setups().size(), 1u);
}

// The forget button says it cannot be undone, in a red that reads on it in either theme; the safe
// choice carries no red cross.
TEST_F(SetupsPageTest, ForgetIsMarkedDestructiveAndCancelIsPlain) {
    // The same checks run once in the light and once in the dark appearance, with a fresh page
    // each time.
    for (AppearanceName theme : {AppearanceName::aqua, AppearanceName::darkAqua}) {
        SCOPED_TRACE(int(theme));
        AppearanceScope appearance(theme);
        SetupsPage page(setupsPageServices(*w.services));
        page.beginForget(page.rows()->setupAt(1));
        QMessageBox* dialog = page.forgetDialog();
        ASSERT_TRUE(dialog);
        dialog->show();
        QPushButton* forget = nullptr;
        for (QAbstractButton* button : dialog->buttons())
            if (dialog->buttonRole(button) == QMessageBox::DestructiveRole)
                forget = qobject_cast<QPushButton*>(button);
        ASSERT_TRUE(forget);
        EXPECT_TRUE(isDestructive(forget));
        const QColor text = forget->palette().color(QPalette::ButtonText);
        // The text counts as red when its red channel is more than twice both green and blue.
        EXPECT_GT(text.redF(), 2 * std::max(text.greenF(), text.blueF())) << qPrintable(text.name());
        const QImage shot = forget->grab().toImage();
        // The button's face is sampled 4 pixels down at its horizontal centre, clear of the label.
        const QColor face = shot.pixelColor(shot.width() / 2, 4);
        // 4.5:1 is the WCAG contrast minimum for normal text.
        EXPECT_GE(systemColour::contrastRatio(text, face), 4.5) << qPrintable(face.name());
        EXPECT_TRUE(dialog->button(QMessageBox::Cancel)->icon().isNull());
        // Cancel shows its focus as the dialog opens: the key pressed at once visibly lands there.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QApplication::setActiveWindow(dialog);
        // openingFocusFaults lists what is wrong with the focus shown as the dialog opens; each
        // fault is a failure.
        for (const TextFault& fault : openingFocusFaults(dialog))
            ADD_FAILURE() << fault.message.toStdString();
        // Closed before the next theme's page opens its own dialog.
        dialog->reject();
    }
    // Even where the desktop's theme would give dialog buttons their symbols.
    class SymbolsOnButtons : public QProxyStyle {
    public:
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* data) const override {
            return hint == SH_DialogButtonBox_ButtonsHaveIcons
                       ? 1
                       : QProxyStyle::styleHint(hint, option, widget, data);
        }
    };
    ControlStyle style(new SymbolsOnButtons);
    QDialogButtonBox box;
    box.setStyle(&style);
    // Under ControlStyle a Cancel button still gets no symbol, even with the wrapped style asking
    // for one.
    EXPECT_TRUE(box.addButton(QDialogButtonBox::Cancel)->icon().isNull());
}

// The keys a hasty user presses on a dialog that just opened land on Cancel; Tab reaches the forget
// button on purpose.
TEST_F(SetupsPageTest, ForgetDefaultsToCancelAndIsReachedOnPurposeByTab) {
    SetupsPage page(setupsPageServices(*w.services));
    // Sends press and release straight to the target, as a key click reaches a focused widget.
    const auto press = [](QWidget* target, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier), up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QApplication::sendEvent(target, &up);
    };
    // Each of these keys, pressed on the focused default Cancel, closes the dialog and forgets
    // nothing, so two setups remain.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        page.beginForget(page.rows()->setupAt(1));
        QMessageBox* dialog = page.forgetDialog();
        ASSERT_TRUE(dialog);
        QAbstractButton* cancel = dialog->button(QMessageBox::Cancel);
        EXPECT_EQ(dialog->defaultButton(), cancel);
        ASSERT_EQ(dialog->focusWidget(), cancel);
        press(dialog->focusWidget(), key);
        EXPECT_FALSE(page.forgetDialog()) << "the key closes the dialog";
        EXPECT_EQ(w.model->setups().size(), 2u);
    }

    page.beginForget(page.rows()->setupAt(1));
    QMessageBox* dialog = page.forgetDialog();
    const auto focused = [dialog] { return qobject_cast<QAbstractButton*>(dialog->focusWidget()); };
    // At most four Tabs, so a focus chain that never reaches the destructive button ends the loop
    // and fails the next assertion instead of looping on.
    for (int tabs = 0; tabs < 4 && dialog->buttonRole(focused()) != QMessageBox::DestructiveRole; ++tabs)
        press(dialog->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(dialog->buttonRole(focused()), QMessageBox::DestructiveRole);
    // Return on the focused Forget button forgets, leaving one setup.
    press(focused(), Qt::Key_Return);
    EXPECT_FALSE(page.forgetDialog());
    EXPECT_EQ(w.model->setups().size(), 1u);
}

TEST(SetupsListModel, ListsTheActiveSetupFirstThenTheMostRecentlyUsed) {
    // Five setups used 30, 5, 90, 1 and 60 minutes ago; the displays now make a sixth, the active
    // one.
    FileWorld w(setupsUsedAt({30, 5, 90, 1, 60}));
    SetupsListModel rows(*w.model, w.desktop.wallClock());
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names << rows.data(rows.index(row), Qt::DisplayRole).toString();
    const QString active = w.model->activeSetup()->displayName();
    EXPECT_EQ(names, (QStringList{active, "1 min", "5 min", "30 min", "60 min", "90 min"}));

    int resets = 0;
    QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // A persistent index, as a view holds its current row, must stay on "30 min" through a change
    // in place.
    const QPersistentModelIndex held = rows.index(3); // "30 min", as a view's current row is held
    // A rename changes the row's data without a model reset, so the row and the held index keep
    // their place.
    w.model->renameSetup(rows.setupAt(3).id, QStringLiteral("Half an hour"));
    EXPECT_EQ(resets, 0) << "a change in place keeps the rows";
    EXPECT_EQ(held.row(), 3);
    EXPECT_EQ(held.data().toString(), QStringLiteral("Half an hour"));
    // Renamed back so the names read as before for the removal below.
    w.model->renameSetup(rows.setupAt(3).id, QStringLiteral("30 min"));

    // Forgetting a setup resets the model once; after the reset row 2 is "30 min", since "5 min"
    // is gone from between "1 min" and it.
    w.model->forgetSetup(w.model->setups()[1].id); // "5 min"
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.data(rows.index(2), Qt::DisplayRole).toString(), QStringLiteral("30 min"));
}

TEST(SetupsListModel, OnlyTheRowsInViewGetThumbnails) {
    // 2000 setups used 1 to 2000 minutes ago, plus the active one, make 2001 rows.
    std::vector<int> minutes(2000);
    std::iota(minutes.begin(), minutes.end(), 1);
    FileWorld fw(setupsUsedAt(minutes));
    SetupsPage page(setupsPageServices(*fw.services));
    page.resize(560, 600);
    page.grab();
    EXPECT_EQ(page.rows()->rowCount(), 2001);
    // A 600-pixel page shows only a handful of rows, so between 3 and 11 thumbnails are drawn,
    // never one for each of the 2001 rows.
    EXPECT_GT(page.rowDelegate()->cachedThumbnails(), 2);
    EXPECT_LT(page.rowDelegate()->cachedThumbnails(), 12);
}

TEST_F(WindowTest, WithoutSetupsThePageHasNoRows) {
    // The active setup cannot be forgotten: a model that has not started yet has no setup at all.
    AppModel empty(AppModelServices{w.platform(), w.defaults, w.desktop.application(), w.dockSystem,
                                    w.moverContext, w.wallpapers});
    ViewServices services =
        viewServices(w.platform(), empty, w.updater, w.desktop.application(), w.wallpapers, w.dockContents);
    SetupsPage page(setupsPageServices(services));
    page.resize(560, 500);
    page.grab();
    EXPECT_EQ(page.rows()->rowCount(), 0);
    // The rows group is hidden when empty, while header and footer stay shown.
    EXPECT_TRUE(page.rowsGroup()->isHidden()) << "no empty strip between header and footer";
    EXPECT_EQ(page.header()->text(), QStringLiteral("Remembered Setups"));
    EXPECT_TRUE(page.footer()->text().startsWith(QStringLiteral("Plenthorn remembers each combination")));
    EXPECT_FALSE(page.header()->isHidden());
    EXPECT_FALSE(page.footer()->isHidden());
}

namespace {

// One layout case: a label for the test name, the name to lay out, whether its row is current, and
// the text expected on screen.
struct NameCase {
    const char* label;
    QString name;
    bool isCurrent;
    QString shown; // empty: elided, ending in "…"
};

class SetupRowNames : public ::testing::TestWithParam<NameCase> {};

} // namespace

// The name stays on its line beside the badge and the menu button, whatever its length or content.
TEST_P(SetupRowNames, FitTheirRowAndShowAsTyped) {
    const NameCase& c = GetParam();
    // A 520-pixel-wide row at the fixed row height.
    const QRect row(0, 0, 520, setupRowHeight);
    const SetupRowFonts fonts = SetupRowFonts::from(QApplication::font());
    const SetupRowLayout l = setupRowLayout(row, fonts, c.name, c.isCurrent);
    if (c.shown.isEmpty())
        EXPECT_TRUE(l.nameText.endsWith(QChar(0x2026))) << qPrintable(l.nameText);
    else
        EXPECT_EQ(l.nameText, c.shown);
    // The text shown, elided or not, fits the width given to the name.
    EXPECT_LE(QFontMetrics(fonts.name).horizontalAdvance(l.nameText), l.name.width());
    // More than 8 pixels always separate the name from the menu button.
    EXPECT_LT(l.name.right(), l.menuButton.left() - 8);
    EXPECT_TRUE(row.contains(l.menuButton));
    // Only the current row has a badge; when present it sits between name and menu button with the
    // same gap.
    EXPECT_EQ(l.badge.isEmpty(), !c.isCurrent);
    if (c.isCurrent) {
        EXPECT_GT(l.badge.left(), l.name.right());
        EXPECT_LT(l.badge.right(), l.menuButton.left() - 8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupRowNames,
    ::testing::Values(NameCase{"short", QStringLiteral("Desk"), true, QStringLiteral("Desk")},
                      NameCase{"markup", QStringLiteral("<b>Desk</b> &lt;3"), true,
                               QStringLiteral("<b>Desk</b> &lt;3")},
                      NameCase{"lineBreak", QStringLiteral("Desk\nHome"), false, QStringLiteral("Desk Home")},
                      NameCase{"hundred", QString(100, QLatin1Char('W')), false, QString()},
                      NameCase{"hundredCurrent", QString(100, QLatin1Char('W')), true, QString()},
                      NameCase{"huge", QString(5'000'000, QLatin1Char('W')), true, QString()},
                      NameCase{"hugeOfZeroWidth", QString(5'000'000, QChar(0x200B)), false, QString()}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(SetupsPageTest, AHugeNamePaintsAndItsToolTipIsBounded) {
    // Five million characters in the active setup's name.
    w.model->renameSetup(*w.model->activeSetupID(), QString(5'000'000, QLatin1Char('n')));
    SetupsPage page(setupsPageServices(*w.services));
    page.resize(560, 500);
    EXPECT_FALSE(page.grab().isNull());
    const QString tip = rowText(page, 0, Qt::ToolTipRole);
    // The tooltip is capped at 501 characters and ends in an ellipsis, however long the name.
    EXPECT_LE(tip.size(), 501);
    EXPECT_TRUE(tip.endsWith(QChar(0x2026)));
}

TEST_F(SetupsPageTest, FollowsThemeChangesWhileOpen) {
    SetupsPage page(setupsPageServices(*w.services));
    page.resize(560, 500);
    // The first paint fills the thumbnail cache, so an empty cache after the palette change means
    // the change cleared it.
    page.grab();
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Window, QColor(40, 40, 42));
    // Dark then original, so the application's palette ends as it began.
    for (const QPalette& palette : {dark, original}) {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents(); // the palette reaches the widgets as posted events
        EXPECT_EQ(page.rowDelegate()->cachedThumbnails(), 0) << "drawn again in the new colours";
        const QColor footer = page.footer()->palette().color(QPalette::WindowText);
        EXPECT_EQ(footer.rgb(), palette.color(QPalette::WindowText).rgb());
        // The footer uses the window text colour with some transparency, in each palette.
        EXPECT_LT(footer.alpha(), 255);
        // Painting again fills the cache, so the next palette's check is meaningful too.
        page.grab();
    }
}

TEST_F(SetupsPageTest, TheMenuButtonOpensTheRowsMenu) {
    SetupsPage page(setupsPageServices(*w.services));
    page.resize(560, 500);
    page.show();
    page.grab();
    QRect row = page.list()->visualRect(page.rows()->index(1));
    // The row is stretched to the viewport's right edge, so the layout computed here puts the menu
    // button where the delegate draws it.
    row.setRight(page.list()->viewport()->width() - 1);
    const SetupRowLayout l = setupRowLayout(row, SetupRowFonts::from(page.list()->font()),
                                            page.rows()->setupAt(1).displayName(), false);
    std::optional<int> requested;
    QObject::connect(page.rowDelegate(), &SetupRowDelegate::menuRequested, &page,
                     [&](const QModelIndex& index, const QRect&) { requested = index.row(); });
    const QPointF at = l.menuButton.center();
    // A press then a release at the button's centre, in viewport coordinates, as a click delivers
    // them.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, page.list()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(page.list()->viewport(), &event);
    }
    EXPECT_EQ(requested, 1);
    // The row's menu is opened as a child of the page.
    auto* menu = page.findChild<QMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

// Keyboard alone: Tab goes from the rows to the focused row's "…" button, which Space or Return opens;
// Shift+F10 or the Menu key on a row opens its menu; the button moves with Up and Down.
TEST_F(SetupsPageTest, TheRowsMenusOpenFromTheKeyboard) {
    SetupsPage page(setupsPageServices(*w.services));
    page.resize(560, 500);
    page.show();
    page.activateWindow();
    // The page is made the active window so focus and key events reach its widgets.
    QApplication::setActiveWindow(&page);
    QCoreApplication::sendPostedEvents();
    // Returns the states of the menu now visible, or an empty list when none is; the closed menu's
    // deferred deletion is flushed so a later call finds only a menu opened after it.
    const auto openMenu = [&]() -> QStringList {
        QMenu* menu = nullptr;
        for (QMenu* m : page.findChildren<QMenu*>())
            if (m->isVisible())
                menu = m;
        if (!menu)
            return {};
        const QStringList states = actionStates(menu);
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return states;
    };
    page.list()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), page.list());
    // Down moves the current row from 0 to 1.
    QTest::keyClick(page.list(), Qt::Key_Down);
    ASSERT_EQ(page.list()->currentIndex().row(), 1);
    // Shift+F10 opens the context menu, which has no separator.
    QTest::keyClick(page.list(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(openMenu(), (QStringList{"Rename…", "Forget Setup"})) << "the context menu of row 1";
    // A context-menu event of keyboard reason, as the Menu key sends.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              page.list()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(page.list(), &menuKey);
    EXPECT_EQ(openMenu(), (QStringList{"Rename…", "Forget Setup"}));

    // Tab leaves the list for the "…" button laid over the current row.
    QTest::keyClick(page.list(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page.moreButton());
    const QRect row1 = page.list()->visualRect(page.rows()->index(1));
    EXPECT_TRUE(row1.contains(page.moreButton()->geometry())) << "over the focused row's button";
    for (int key : {Qt::Key_Space, Qt::Key_Return}) {
        QTest::keyClick(page.moreButton(), Qt::Key(key));
        EXPECT_EQ(openMenu(), (QStringList{"Rename…", "-", "Forget Setup"})) << key;
    }
    // Up on the button moves the list's current row, and the button follows it.
    QTest::keyClick(page.moreButton(), Qt::Key_Up);
    EXPECT_EQ(page.list()->currentIndex().row(), 0);
    EXPECT_TRUE(page.list()->visualRect(page.rows()->index(0)).contains(page.moreButton()->geometry()));
    QTest::keyClick(page.moreButton(), Qt::Key_F10, Qt::ShiftModifier);
    // Row 0 is the active setup, so its Forget is disabled.
    EXPECT_EQ(openMenu(), (QStringList{"Rename…", "-", "Forget Setup (disabled)"}));
}
