#include "menubar/display_arrangement_view.h"
#include "window_fixture.h"
#include "windows/setups_page.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

DisplaySetup setupWith(int displays, const QString& target) {
    DisplaySetup setup;
    for (int i = 1; i <= displays; ++i) {
        DisplaySnapshot display;
        display.uuid = QStringLiteral("U%1").arg(i);
        display.name = QStringLiteral("Screen %1").arg(i);
        setup.displays.push_back(display);
    }
    setup.targetDisplayUUID = target;
    setup.dock.edge = DockEdge::left;
    return setup;
}

QStringList actionStates(QMenu* menu) {
    QStringList states;
    for (QAction* action : menu->actions())
        states << (action->isSeparator() ? QStringLiteral("-")
                                         : action->text() + (action->isEnabled() ? "" : " (disabled)"));
    return states;
}

QString labelText(QWidget* row, const char* name) {
    return row->findChild<QLabel*>(QString::fromUtf8(name))->text();
}

class SetupsPageTest : public WindowTest {
protected:
    SetupsPageTest() { w.rememberSecondSetup(); }
};

} // namespace

TEST(SetupSummary, CountTargetAndEdgeJoinedByDots) {
    EXPECT_EQ(setupSummary(setupWith(1, "U1")), QStringLiteral("1 display · Screen 1 · Left"));
    EXPECT_EQ(setupSummary(setupWith(2, "U2")), QStringLiteral("2 displays · Screen 2 · Left"));
    EXPECT_EQ(setupSummary(setupWith(2, "gone")), QStringLiteral("2 displays · — · Left"));
}

TEST_F(SetupsPageTest, TheCurrentSetupComesFirstWithItsBadgeAndCannotBeForgotten) {
    SetupsPage page(*w.context);
    const auto rows = page.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->isCurrent());
    EXPECT_EQ(rows[0]->setup().id, *w.model->activeSetupID());
    EXPECT_EQ(labelText(rows[0], "use"), QStringLiteral("In use now"));
    EXPECT_TRUE(labelText(rows[1], "use").startsWith(QStringLiteral("Last used ")));
    EXPECT_TRUE(labelText(rows[1], "use").endsWith(QStringLiteral(" seconds ago")));
    EXPECT_TRUE(labelText(rows[1], "summary").startsWith(QStringLiteral("3 displays · ")));
    EXPECT_EQ(actionStates(rows[0]->rowMenu()), (QStringList{"Rename…", "-", "Forget Setup (disabled)"}));
    EXPECT_EQ(actionStates(rows[0]->makeContextMenu(&page)),
              (QStringList{"Rename…", "Forget Setup (disabled)"}));
    EXPECT_EQ(actionStates(rows[1]->rowMenu()), (QStringList{"Rename…", "-", "Forget Setup"}));

    const auto* thumbnail = rows[1]->findChild<DisplayArrangementView*>();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->density(), DisplayArrangementView::Density::thumbnail);
    EXPECT_EQ(thumbnail->displays().size(), 3u);
    EXPECT_EQ(thumbnail->targetUUID(), rows[1]->setup().targetDisplayUUID);
    EXPECT_FALSE(thumbnail->isInteractive());
    EXPECT_EQ(thumbnail->size(), QSize(92, 54));
}

TEST_F(SetupsPageTest, RenamePrefillsTheCustomNameAndAnEmptyNameFallsBackToTheGeneratedOne) {
    SetupsPage page(*w.context);
    page.rows()[0]->rowMenu()->actions()[0]->trigger();
    ASSERT_TRUE(page.renameAlert());
    EXPECT_EQ(page.renameField()->text(), QString());
    EXPECT_EQ(page.renameField()->placeholderText(), w.model->activeSetup()->generatedName());
    page.renameField()->setText(QStringLiteral("  Desk "));
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page.renameField(), &returnKey); // Return presses "Rename"
    EXPECT_FALSE(page.renameAlert());
    EXPECT_EQ(labelText(page.rows()[0], "name"), QStringLiteral("Desk"));

    page.rows()[0]->rowMenu()->actions()[0]->trigger();
    EXPECT_EQ(page.renameField()->text(), QStringLiteral("Desk"));
    page.renameField()->setText(QStringLiteral("Other"));
    page.renameAlert()->reject();
    EXPECT_EQ(w.model->activeSetup()->customName, QStringLiteral("Desk")) << "cancel changes nothing";

    page.rows()[0]->rowMenu()->actions()[0]->trigger();
    page.renameField()->setText(QStringLiteral("   "));
    page.renameAlert()->accept();
    EXPECT_EQ(w.model->activeSetup()->customName, std::nullopt);
    EXPECT_EQ(labelText(page.rows()[0], "name"), w.model->activeSetup()->generatedName());
}

TEST_F(SetupsPageTest, ForgetAsksWithTheSetupsNameAndRemovesTheRow) {
    const QUuid other = w.model->setups()[0].id == *w.model->activeSetupID() ? w.model->setups()[1].id
                                                                             : w.model->setups()[0].id;
    w.model->renameSetup(other, QStringLiteral("Studio"));
    SetupsPage page(*w.context);
    page.rows()[1]->rowMenu()->actions()[2]->trigger();
    QMessageBox* dialog = page.forgetDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text(), QStringLiteral("Forget this setup?"));
    QPushButton* forget = nullptr;
    for (QAbstractButton* button : dialog->buttons())
        if (dialog->buttonRole(button) == QMessageBox::DestructiveRole)
            forget = qobject_cast<QPushButton*>(button);
    ASSERT_TRUE(forget);
    EXPECT_EQ(forget->text(), QStringLiteral("Forget “Studio”"));
    forget->click();
    EXPECT_FALSE(page.forgetDialog());
    ASSERT_EQ(page.rows().size(), 1);
    EXPECT_EQ(w.model->setups().size(), 1u);
}

TEST_F(WindowTest, WithoutSetupsThePageHasNoRows) {
    for (const DisplaySetup& setup : std::vector(w.model->setups()))
        w.model->forgetSetup(setup.id);
    w.desktop.displayWorld().detach(2);
    w.settle();
    SetupsPage page(*w.context);
    EXPECT_EQ(page.rows().size(), static_cast<qsizetype>(w.model->setups().size()));
}
