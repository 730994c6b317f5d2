#pragma once
// The host desktop's own "animations off" setting, where Qt reports one: the general UI effect of its
// platform theme. Qt's themes for X11 and Wayland leave that effect unset whatever the desktop says,
// which cannot be told from "off", so there the setting reads as off. Main thread; the callback runs
// after each change (Qt tells of one by a theme change).
#include "platform/reduce_motion.h"

#include <QObject>

#include <functional>

namespace plenthorn {

class HostReduceMotion final : public QObject, public ReduceMotionSetting {
public:
    explicit HostReduceMotion(std::function<void()> changed = {});
    bool shouldReduceMotion() const override { return m_on; }

    // On only where the platform's theme fills the general effect from a desktop setting and that
    // setting is off.
    static bool fromUiEffects(const QString& platformName, bool generalEffectOn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool read();

    std::function<void()> m_changed;
    bool m_on;
};

} // namespace plenthorn
