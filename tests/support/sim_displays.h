#pragma once
// A simulated display as the fixtures plug them: "UUID-<id>", named "Display <id>".
#include "platform/sim/display_world.h"

#include <QString>

namespace plenthorn {

inline sim::SimDisplay namedDisplay(DisplayId id, Rect bounds) {
    sim::SimDisplay display;
    display.id = id;
    display.bounds = bounds;
    display.uuid = QStringLiteral("UUID-%1").arg(id);
    display.screen.name = QStringLiteral("Display %1").arg(id);
    return display;
}

} // namespace plenthorn
