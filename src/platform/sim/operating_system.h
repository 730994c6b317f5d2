#pragma once
// The simulated operating system's version, settable by tests.
#include "platform/system_info.h"

namespace plenthorn::sim {

class OperatingSystem final : public SystemInfo {
public:
    OperatingSystemVersion operatingSystemVersion() const override { return m_version; }
    void setVersion(OperatingSystemVersion version) { m_version = version; }

private:
    OperatingSystemVersion m_version{26, 0, 0};
};

} // namespace plenthorn::sim
