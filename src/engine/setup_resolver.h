#pragma once
// Finds the remembered setup of the connected displays, or creates one, and decides which Dock
// style the setup being left keeps and which stored style is restored. Pure: the time and the
// source of new identifiers come in as arguments.
#include "engine/display_setup.h"
#include "platform/uuid_source.h"

namespace plenthorn::SetupResolver {

struct Resolution {
    QUuid activeID;
    std::optional<DockStyle> styleToRestore; // only when moving between two existing setups
    bool isNew = false;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// Changes `setups` in place (no copy of a long list): every setup stays in its place, at most one
// new one is added at the end. `displays` are the connected displays in connected-display order
// and must not be empty.
Resolution resolve(std::vector<DisplaySetup>& setups, std::optional<QUuid> activeID,
                   const std::vector<DisplaySnapshot>& displays, const DockStyle& style, const QDateTime& now,
                   UuidSource& newIds);

} // namespace plenthorn::SetupResolver
