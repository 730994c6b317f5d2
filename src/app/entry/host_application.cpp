/*
 * Tracks the application's front window and applies the chosen appearance. The constructor keeps
 * the palette in force at that moment and filters every event of the application; the filter
 * remembers the last top-level window or dialog that was shown or activated, and activate brings
 * only that one forward. setAppearance always builds from the kept palette, so choosing none
 * returns to the palette of construction time rather than the previous appearance's.
 */
#include "app/entry/host_application.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QStyle>
#include <QWidget>

namespace plenthorn {

// The palette is read before any appearance is set, so it stays the base that paletteFor returns
// for none.
HostApplication::HostApplication() : m_systemPalette(QApplication::palette()) {
    qApp->installEventFilter(this);
}

// Raising every window would reorder them at random and could bury the one just opened; an
// application that already has the focus stays as it is.
void HostApplication::activate() {
    // Nothing is done when one of our windows already has the focus, when no front window has been
    // seen, or when the one seen has since been hidden.
    if (QApplication::activeWindow() || !m_front || !m_front->isVisible())
        return;
    QWidget* front = m_front.data();
    front->raise();
    front->activateWindow();
}

bool HostApplication::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && watched->isWidgetType())
        if (auto* widget = static_cast<QWidget*>(watched);
            (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog) && !widget->isHidden())
            m_front = widget; // popups and tooltips come and go without taking the front
    return QObject::eventFilter(watched, event);
}

void HostApplication::setAppearance(AppearanceName name) {
    QApplication::setPalette(paletteFor(name, m_systemPalette));
}

void HostApplication::terminate() {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

QPalette paletteFor(AppearanceName name, const QPalette& systemPalette) {
    if (name == AppearanceName::none)
        return systemPalette;
    // Any name other than none and darkAqua takes the light colors.
    const bool dark = name == AppearanceName::darkAqua;
    const QColor window = dark ? QColor(40, 40, 42) : QColor(236, 236, 236);
    const QColor base = dark ? QColor(30, 30, 32) : QColor(255, 255, 255);
    const QColor text = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
    // The palette built from one color fills every role from it; the roles set below replace those
    // whose derived color is not wanted.
    QPalette palette(window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

} // namespace plenthorn
