#pragma once
// The simulated login item service. Tests script its status, make register or unregister fail with
// an error text, and make registration end in "requires approval" (with or without an error), as
// the real service does when the user must approve the item first.
#include "platform/login_item.h"

namespace plenthorn::sim {

class LoginItem final : public LoginItemService {
public:
    LoginItemStatus status() const override { return m_status; }
    std::optional<LoginItemError> registerItem() override;
    std::optional<LoginItemError> unregisterItem() override;

    void setStatus(LoginItemStatus status) { m_status = status; }
    void setApprovalRequired(bool required) { m_approvalRequired = required; }
    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    // A failing call leaves the status as it was, except that approval, when required, is asked for.
    void setRegisterError(std::optional<QString> text);
    void setUnregisterError(std::optional<QString> text);
    int registerCalls() const { return m_registerCalls; }
    int unregisterCalls() const { return m_unregisterCalls; }

private:
    LoginItemStatus m_status = LoginItemStatus::notRegistered;
    std::optional<QString> m_registerError;
    std::optional<QString> m_unregisterError;
    bool m_approvalRequired = false;
    int m_registerCalls = 0;
    int m_unregisterCalls = 0;
};

} // namespace plenthorn::sim
