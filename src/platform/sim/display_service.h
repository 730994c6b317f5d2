/*
 * Adapts the Displays interface to a DisplayWorld held by reference. It keeps no state of its own,
 * so each answer reflects the world at the moment of the call, and the world must outlive this
 * service.
 */
#pragma once
// The display services of the simulated desktop, answered from its display world.
#include "platform/displays.h"
#include "platform/sim/display_world.h"

namespace plenthorn::sim {

class DisplayService final : public Displays {
public:
    explicit DisplayService(DisplayWorld& world) : m_world(world) {}

    std::int32_t activeDisplayList(std::uint32_t maxCount, DisplayId* ids, std::uint32_t* count) override;
    DisplayId mirrorsDisplay(DisplayId id) override;
    bool isBuiltin(DisplayId id) override;
    bool isMain(DisplayId id) override;
    // 0 when the world has no main display.
    DisplayId mainDisplayId() override { return m_world.mainId(); }
    Rect bounds(DisplayId id) override;
    std::optional<QString> uuidString(DisplayId id) override;
    std::uint32_t vendorNumber(DisplayId id) override;
    std::uint32_t modelNumber(DisplayId id) override;
    std::uint32_t serialNumber(DisplayId id) override;

private:
    DisplayWorld& m_world;
};

} // namespace plenthorn::sim
