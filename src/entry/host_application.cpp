#include "entry/host_application.h"

#include "app/app_appearance.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QStyle>
#include <QWidget>

namespace plenthorn {

HostApplication::HostApplication() : m_systemPalette(QApplication::palette()) {
    qApp->installEventFilter(this);
}

// Raising every window would reorder them at random and could bury the one just opened; an
// application that already has the focus stays as it is.
void HostApplication::activate() {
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
    QApplication::setPalette(appearancePalette(name, m_systemPalette));
}

void HostApplication::terminate() {
    if (m_shouldTerminate && !m_shouldTerminate())
        return;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace plenthorn
