#pragma once
// The simulated Accessibility service. The permission is the user's to grant or revoke, so tests
// switch it; it starts granted.
#include "platform/accessibility.h"

#include <atomic>

namespace plenthorn::sim {

class Accessibility final : public plenthorn::Accessibility {
public:
    bool isProcessTrusted() override { return m_trusted.load(); }

    // Control: the user grants or revokes the permission.
    void setTrusted(bool trusted) { m_trusted.store(trusted); }

private:
    std::atomic<bool> m_trusted{true};
};

} // namespace plenthorn::sim
