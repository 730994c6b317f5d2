/*
 * Implements the scripted login item; both calls count every attempt, failed ones included.
 */
#include "platform/sim/login_item.h"

namespace plenthorn::sim {

std::optional<LoginItemError> LoginItem::registerItem() {
    ++m_registerCalls;
    // Set before the error check, so a failing registration still ends in requires approval.
    if (m_approvalRequired)
        m_status = LoginItemStatus::requiresApproval;
    if (m_registerError)
        return LoginItemError{*m_registerError};
    if (!m_approvalRequired)
        m_status = LoginItemStatus::enabled;
    return std::nullopt;
}

std::optional<LoginItemError> LoginItem::unregisterItem() {
    ++m_unregisterCalls;
    if (m_unregisterError)
        return LoginItemError{*m_unregisterError};
    m_status = LoginItemStatus::notRegistered;
    return std::nullopt;
}

} // namespace plenthorn::sim
