#include "app/entry/host_application.h"

#include <QApplication>
#include <QMetaObject>
#include <QStyle>
#include <QWidget>

namespace plenthorn {

HostApplication::HostApplication() : m_systemPalette(QApplication::palette()) {}

void HostApplication::activate() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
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
    const bool dark = name == AppearanceName::darkAqua;
    const QColor window = dark ? QColor(40, 40, 42) : QColor(236, 236, 236);
    const QColor base = dark ? QColor(30, 30, 32) : QColor(255, 255, 255);
    const QColor text = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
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
