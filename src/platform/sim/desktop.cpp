#include "platform/sim/desktop.h"

namespace plenthorn::sim {

Desktop::Desktop(VirtualExecutor& clock) : m_clock(clock), m_notifications(clock) {}

Desktop::~Desktop() = default;

} // namespace plenthorn::sim
