#pragma once
// Predictable version 4 UUIDs for the simulation: 00000000-0000-4000-8000-000000000001, then …0002.
#include "platform/uuid_source.h"

#include <cstdint>

namespace plenthorn::sim {

class SequentialUuids final : public UuidSource {
public:
    QUuid newUuid() override;
    // The UUID that the n-th call (from 1) returns.
    static QUuid nth(std::uint64_t n);
    std::uint64_t issued() const { return m_issued; }

private:
    std::uint64_t m_issued = 0;
};

} // namespace plenthorn::sim
