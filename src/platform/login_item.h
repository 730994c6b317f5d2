#pragma once
// The application's login item: whether it starts when the user logs in. Register and unregister
// report failure with a text meant for the user. Main thread.
#include <QString>

#include <optional>

namespace plenthorn {

enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

struct LoginItemError {
    QString localizedDescription;
    friend bool operator==(const LoginItemError&, const LoginItemError&) = default;
};

class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual LoginItemStatus status() const = 0;
    // None on success.
    [[nodiscard]] virtual std::optional<LoginItemError> registerItem() = 0;
    [[nodiscard]] virtual std::optional<LoginItemError> unregisterItem() = 0;
};

} // namespace plenthorn
