// The panel's controls: the command row's highlight, and the rows and edge choices run from the keyboard.
#include "menubar/menu_row_button.h"
#include "support/virtual_executor.h"
#include "views/edge_picker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace plenthorn;

namespace {

// A true first argument decides the result alone, giving 0.14 whatever the second is; the second
// alone gives 0.08, and neither gives no fill.
TEST(MenuRowButtonStyle, PressedWinsOverHovered) {
    EXPECT_EQ(MenuRowButtonStyle::fillOpacity(false, false), 0);
    EXPECT_EQ(MenuRowButtonStyle::fillOpacity(false, true), 0.08);
    EXPECT_EQ(MenuRowButtonStyle::fillOpacity(true, false), 0.14);
    EXPECT_EQ(MenuRowButtonStyle::fillOpacity(true, true), 0.14);
}

// The panel's rows and edge choices run as a menu's items do: with the focus, on Space, Return or
// Enter (the keypad's too), once per press.
TEST(PanelControls, SpaceReturnOrEnterRunsTheFocusedControl) {
    VirtualExecutor executor;
    // Factories, so that each key press gets a fresh control; the edge picker holds the executor,
    // which is declared first and so outlives it.
    const std::function<std::unique_ptr<QAbstractButton>()> controls[] = {
        [] { return std::make_unique<MenuRowButton>(Symbol::gearshape, QStringLiteral("Settings…")); },
        [&executor] { return std::make_unique<EdgePickerButton>(executor, DockEdge::left, true); },
    };
    for (const auto& make : controls)
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Space, Qt::KeyboardModifiers()},
              std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
              std::pair{Qt::Key_Enter, Qt::KeyboardModifiers()},
              std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            // A fresh control per press, so focus, connections and the run count never carry over
            // from the previous key.
            const std::unique_ptr<QAbstractButton> control = make();
            SCOPED_TRACE(control->metaObject()->className());
            // Names the failing press, since two of the four cases differ only in the keypad
            // modifier.
            SCOPED_TRACE(testing::Message() << key << " with modifiers " << modifiers.toInt());
            int runs = 0;
            QObject::connect(control.get(), &QAbstractButton::clicked, [&runs] { ++runs; });
            control->show();
            // The control is shown and focused first, because the test is about running with the
            // focus.
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control.get(), key, modifiers);
            // Exactly one run: a control that acted on both key down and key up would count two.
            EXPECT_EQ(runs, 1);
        }
}

TEST(MenuRowButton, HiddenWhileHoveredComesBackUnhighlighted) {
    MenuRowButton row(Symbol::gearshape, QStringLiteral("Settings…"));
    row.show();
    // Sent directly with local, scene and global positions, so no real pointer is needed.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), row.mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(&row, &enter);
    ASSERT_TRUE(row.isHovered());
    // No leave event is sent; hiding alone must clear the hover.
    row.hide();
    row.show();
    EXPECT_FALSE(row.isHovered());
}

} // namespace
