#pragma once
// Checks of what a shown window really presents, for any view: every visible text fits or is elided,
// lies inside the window's visible area, is plain text when it shows outside text, and reads against
// what is painted behind it (labels, list rows, the Setups page's painted rows and push buttons on
// their own fill); the window lies on its screen, clear of what it must not cover; controls have
// outlines that read and show their focus.
#include "ui/system_colours.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QStringList>

class QWidget;

namespace plenthorn::testing {

// The product's own measures: WCAG contrast of opaque colours, and `over` painted on `under`.
using systemColour::composite;
using systemColour::contrastRatio;

struct TextCheckOptions {
    // Texts from outside (names, versions, errors): a label showing any of them, or any part of one
    // of at least 12 characters, must be plain text.
    QStringList outsideTexts;
    double minimumContrast = 4.5;
};

struct TextFault {
    const QWidget* widget;
    QString message; // names the widget and its text
};
// Every fault of `window`'s visible texts. `window` must be shown and laid out.
QList<TextFault> textFaults(QWidget* window, const TextCheckOptions& options);
// The window with the frame the window system gives it must lie wholly inside the available area of
// its screen.
QList<TextFault> screenFaults(QWidget* window);
// The window with its frame must not meet `keepClear` (the label's own window, on top of it).
QList<TextFault> coverFaults(QWidget* window, const QRect& keepClear);
// Every enabled control with an outline (check boxes and switches, buttons, sliders, lists to pick
// from, text fields, the edge picker's choices) stands out from what is behind it at 3:1 on all four
// sides.
QList<TextFault> controlFaults(QWidget* window);
// Tab from the window's start all the way round: every stop (each tile of an arrangement too) must
// show that it has the focus, by a mark that changes at least twice its shorter side in pixels at
// 3:1 or more; a stop that shows nothing is invisible. `window` must be shown.
QList<TextFault> focusFaults(QWidget* window);
// Before any key: the control that has the focus as the window opens shows it as a Tab stop must, so
// the first Return or Space lands where the user can see. `window` must be shown and active.
QList<TextFault> openingFocusFaults(QWidget* window);

} // namespace plenthorn::testing
