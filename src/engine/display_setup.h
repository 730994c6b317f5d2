#pragma once
// One remembered combination of connected displays: its displays, the display that holds the Dock
// and the Dock style used with it. Identified by `id`; equal when all eight fields are equal.
#include "engine/display_info.h"
#include "engine/dock_style.h"
#include "platform/uuid_source.h"

#include <QDateTime>
#include <QUuid>

#include <optional>
#include <vector>

namespace plenthorn {

struct DisplaySetup {
    QUuid id;
    QString signature; // set at creation, never recomputed
    std::optional<QString> customName;
    std::vector<DisplaySnapshot> displays; // in the connected-display order of when last seen
    QString targetDisplayUUID;
    DockStyle dock;
    QDateTime createdAt; // UTC
    QDateTime lastUsedAt;

    // The custom name as stored unless it is blank (only spaces and tabs), else generatedName().
    QString displayName() const;
    // The names of the external displays from left to right, e.g. "A + B" or "S × 2".
    QString generatedName() const;
    // The stored display whose uuid is targetDisplayUUID, if any.
    std::optional<DisplaySnapshot> targetDisplay() const;

    // The displays' identity strings in Unicode scalar order, joined with "|"; repeats stay.
    static QString signatureOf(const std::vector<DisplaySnapshot>& displays);

    friend bool operator==(const DisplaySetup&, const DisplaySetup&) = default;
};

// Lists are keyed by id, so ids must be unique: every setup after the first of an id gets a new id
// from `uuids` that no setup has. Returns the setups given a new id, in list order.
struct RenewedId {
    std::size_t index;
    QUuid previous;
};
std::vector<RenewedId> renewRepeatedIds(std::vector<DisplaySetup>& setups, UuidSource& uuids);

// A digest of what the user chose for a list of setups: which setups there are and, in order, their
// custom names, target displays and Dock styles; not when they were used nor how their displays
// were last seen. Equal lists of choices give equal digests.
std::size_t userChoicesDigest(const std::vector<DisplaySetup>& setups);

// Orders strings by Unicode scalar values (code points), not by UTF-16 code units.
bool lessByScalarValues(QStringView a, QStringView b);

} // namespace plenthorn
