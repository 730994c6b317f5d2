#pragma once
// The system's reduce-motion accessibility setting: while it is on, the motions that the views tie
// to it are replaced by instant changes. Each change is posted on the notification center as
// notifications::accessibilityDisplayOptionsDidChange. Main thread.
#include <QString>

namespace plenthorn {

namespace notifications {
inline const QString accessibilityDisplayOptionsDidChange =
    QStringLiteral("NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification");
} // namespace notifications

class ReduceMotionSetting {
public:
    virtual ~ReduceMotionSetting() = default;
    virtual bool shouldReduceMotion() const = 0;
};

} // namespace plenthorn
