/*
 * Caches the host's reduce-motion value in m_on and reads it again on each theme change the
 * application sees. The callback runs only when the value differs.
 */
#include "entry/host_reduce_motion.h"

#include <QApplication>
#include <QEvent>

namespace plenthorn {

HostReduceMotion::HostReduceMotion(std::function<void()> changed)
    : m_changed(std::move(changed)), m_on(read()) {
    qApp->installEventFilter(this);
}

// For example, ("windows", false) gives true, and ("xcb", false) gives false.
bool HostReduceMotion::fromUiEffects(const QString& platformName, bool generalEffectOn) {
    // The Windows theme reads the system's UI effects setting; the others report none.
    return platformName == QLatin1String("windows") && !generalEffectOn;
}

bool HostReduceMotion::read() {
    return fromUiEffects(QGuiApplication::platformName(), QApplication::isEffectEnabled(Qt::UI_General));
}

bool HostReduceMotion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ThemeChange) {
        // The filter may see one theme change several times; comparing with m_on keeps it to one
        // callback per real change.
        if (const bool on = read(); on != m_on) {
            m_on = on;
            if (m_changed)
                m_changed();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace plenthorn
