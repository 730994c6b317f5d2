#pragma once
// The running applications of the session: finding them by bundle identifier, asking one to quit,
// and hearing when the list changes. Change observers may be called on any thread; they must hand
// their work to the main executor themselves.
#include "platform/notification_center.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace plenthorn {

using ProcessId = std::int32_t;

struct RunningApplication {
    ProcessId processIdentifier = 0;
    QString bundleIdentifier;
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

class RunningApplications {
public:
    using Subscription = NotificationCenter::Subscription;

    virtual ~RunningApplications() = default;

    // The running applications with this bundle identifier, in launch order.
    virtual std::vector<RunningApplication> runningApplications(const QString& bundleIdentifier) = 0;
    // Asks the application to quit; false when it refused or is no longer running.
    virtual bool terminate(const RunningApplication& app) = 0;
    // Ends the application without asking; false when that was refused or it is no longer running.
    virtual bool forceTerminate(const RunningApplication& app) = 0;
    // Called after every change of the list (an application launched or ended).
    [[nodiscard]] virtual Subscription observeChanges(std::function<void()> observer) = 0;
};

} // namespace plenthorn
