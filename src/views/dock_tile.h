#pragma once
// One item of the Dock as the previews draw it: an app, folder or file at a path, the trash (full or
// empty), or a divider line. Identified by `id`, unique within one list.
#include <QHashFunctions>
#include <QString>

#include <variant>

namespace plenthorn {

struct DockTile {
    struct Item {
        QString path;
        friend bool operator==(const Item&, const Item&) = default;
    };
    struct Trash {
        bool full = false;
        friend bool operator==(const Trash&, const Trash&) = default;
    };
    struct Divider {
        friend bool operator==(const Divider&, const Divider&) = default;
    };
    // The case number is the variant's index: item 0, trash 1, divider 2.
    using Kind = std::variant<Item, Trash, Divider>;

    QString id;
    Kind kind;

    static bool isDivider(const Kind& kind) { return std::holds_alternative<Divider>(kind); }
    friend bool operator==(const DockTile&, const DockTile&) = default;
};

// The case number, then the payload.
size_t qHash(const DockTile::Kind& kind, size_t seed = 0) noexcept;
// The id, then the kind.
size_t qHash(const DockTile& tile, size_t seed = 0) noexcept;

} // namespace plenthorn
