/*
 * Hashes Dock tiles for Qt's hash containers, mixing the variant's case number with its payload so
 * that equal tiles always hash alike.
 */
#include "views/dock_tile.h"

namespace plenthorn {

size_t qHash(const DockTile::Kind& kind, size_t seed) noexcept {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, kind.index());
    if (const auto* item = std::get_if<DockTile::Item>(&kind))
        return combine(seed, item->path);
    if (const auto* trash = std::get_if<DockTile::Trash>(&kind))
        return combine(seed, trash->full);
    // A divider carries no payload, so its hash is the seeded case number alone.
    return seed;
}

size_t qHash(const DockTile& tile, size_t seed) noexcept {
    return qHash(tile.kind, qHash(tile.id, seed));
}

} // namespace plenthorn
