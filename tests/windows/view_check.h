#pragma once
// Checks of what a shown window really presents, for any view: every visible text fits or is elided,
// lies inside the window's visible area, is plain text when it shows outside text, and reads against
// what is painted behind it (labels, list rows and push buttons on their own fill).
#include <QColor>
#include <QList>
#include <QPalette>
#include <QStringList>

class QWidget;

namespace plenthorn::testing {

// WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);
// `over` (with its alpha) painted on the opaque `under`.
QColor composite(const QColor& over, const QColor& under);

struct TextCheckOptions {
    // Texts from outside (names, versions, errors): a label showing any of them, or any part of one
    // of at least 12 characters, must be plain text.
    QStringList outsideTexts;
    double minimumContrast = 3;
};

struct TextFault {
    const QWidget* widget;
    QString message; // names the widget and its text
};
// Every fault of `window`'s visible texts. `window` must be shown and laid out.
QList<TextFault> textFaults(QWidget* window, const TextCheckOptions& options);

} // namespace plenthorn::testing
