#pragma once
// A DockMover on a simulated desktop with its own process context, and moves run as tasks.
#include "common/dock_desktop.h"
#include "common/sim_dock_system.h"
#include "engine/dock_mover.h"

#include <memory>
#include <optional>

namespace plenthorn::testing {

inline DisplayInfo displayOf(DisplayId id, Rect frame) {
    DisplayInfo info;
    info.id = id;
    info.name = QStringLiteral("Display %1").arg(id);
    info.frame = frame;
    return info;
}

// A mover on a fresh desktop; tables make one per case.
struct MoverWorld {
    struct MoveRun {
        TaskHandle handle;
        std::shared_ptr<std::optional<bool>> result = std::make_shared<std::optional<bool>>();
    };

    // Spawns the move; it starts at the next turn of the executor.
    MoveRun start(DisplayInfo target, std::vector<DisplayInfo> displays, DockEdge edge, bool force,
                  Executor* executor = nullptr) {
        MoveRun run;
        run.handle = spawn(executor ? *executor : world.executor,
                           [this, target, displays, edge, force, result = run.result]() -> Async<void> {
                               *result = co_await mover.move(target, displays, edge, force);
                           });
        return run;
    }
    std::vector<DisplayInfo> displays() {
        return DisplayInfo::activeDisplays(world.desktop.displays(), world.desktop.screens());
    }
    DisplayInfo display(DisplayId id) {
        for (const DisplayInfo& d : displays())
            if (d.id == id)
                return d;
        return {};
    }
    QStringList lines(LogLevel level) { return world.log.messages(QStringLiteral("DockMover"), level); }

    sim::PointerEvents& events() { return world.desktop.pointerEvents(); }
    sim::Cursor& cursor() { return world.desktop.cursor(); }
    sim::Accessibility& ax() { return world.desktop.accessibility(); }
    sim::DockPlacement& placement() { return world.desktop.dockPlacement(); }

    // Runs the move to its end (at most `limit` of virtual time); its result, none if still running.
    std::optional<bool> runMove(DisplayInfo target, std::vector<DisplayInfo> list, DockEdge edge, bool force,
                                Duration limit = std::chrono::seconds(10)) {
        MoveRun run = start(std::move(target), std::move(list), edge, force);
        world.executor.advanceUntil([&] { return run.result->has_value(); }, limit,
                                    std::chrono::milliseconds(1));
        return *run.result;
    }

    SimWorld world;
    DockSystem dockSystem{dockSystemOn(world)};
    DockMoverContext context;
    DockMoverServices services{world.desktop.pointerEvents(),
                               world.desktop.cursor(),
                               world.desktop.displays(),
                               world.desktop.screens(),
                               world.desktop.accessibility(),
                               world.desktop.libraries(),
                               world.log};
    DockMover mover{services, dockSystem, context};
};

class DockMoverTest : public ::testing::Test, protected MoverWorld {};

} // namespace plenthorn::testing
