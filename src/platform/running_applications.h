#pragma once
// The running applications of the session: listing them, finding them by bundle identifier, asking
// one to quit, and hearing when the list changes. The lists may be read on any thread. Change
// observers may be called on any thread; they must hand their work to the main executor themselves.
#include "platform/notification_center.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plenthorn {

using ProcessId = std::int32_t;

// Only regular applications have a Dock icon; accessory ones may show windows, prohibited ones none.
enum class ActivationPolicy { regular, accessory, prohibited };

struct RunningApplication {
    ProcessId processIdentifier = 0;
    QString bundleIdentifier;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    std::optional<QUrl> bundleURL;
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

class RunningApplications {
public:
    using Subscription = NotificationCenter::Subscription;

    virtual ~RunningApplications() = default;

    // Every running application, in the order the system gives.
    virtual std::vector<RunningApplication> allRunningApplications() = 0;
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
