/*
 * Issues UUIDs built by nth from the running count of calls.
 */
#include "platform/sim/sequential_uuids.h"

namespace plenthorn::sim {

QUuid SequentialUuids::newUuid() {
    return nth(++m_issued);
}

QUuid SequentialUuids::nth(std::uint64_t n) {
    const auto byte = [n](int i) { return static_cast<uchar>(n >> (8 * i)); };
    // Only the low six bytes of n are used, the most significant first, so nth(1) ends in 01.
    return QUuid(0, 0, 0x4000, 0x80, 0, byte(5), byte(4), byte(3), byte(2), byte(1), byte(0));
}

} // namespace plenthorn::sim
