#pragma once
// Return, or Enter on the main keys or the keypad, with no other modifier: what runs a focused item
// of a menu, a list or a row of choices, as Space runs a button.
#include <QKeyEvent>

namespace plenthorn {

inline bool isPlainReturn(const QKeyEvent& event) {
    const bool returnKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return returnKey && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace plenthorn
