/*
 * Provides gtest PrintTo overloads for DisplaySetup and SetupResolver::Resolution, so a failed
 * EXPECT_EQ prints every field rather than raw bytes. Each overload sits in the namespace of its
 * type, which is where argument-dependent lookup looks for it.
 */
#pragma once
// Readable failure messages for setups and resolutions.
#include "engine/setup_resolver.h"

#include <ostream>

namespace plenthorn {

// Dates print in ISO form with milliseconds, so two setups that differ only below the second still
// print differently. Each display ends with "; " so the list reads without a separator rule.
inline void PrintTo(const DisplaySetup& s, std::ostream* os) {
    *os << "{id " << s.id.toString(QUuid::WithoutBraces).toStdString() << ", signature "
        << s.signature.toStdString() << ", name "
        << s.customName.value_or(QStringLiteral("<none>")).toStdString() << ", displays [";
    for (const DisplaySnapshot& d : s.displays)
        *os << d.uuid.toStdString() << " " << d.name.toStdString() << " (" << d.frame.x << ", " << d.frame.y
            << ", " << d.frame.width << ", " << d.frame.height << ")" << (d.isMain ? " main" : "")
            << (d.isBuiltin ? " builtin" : "") << (d.hasNotch ? " notch" : "") << "; ";
    *os << "], target " << s.targetDisplayUUID.toStdString() << ", dock "
        << storedString(s.dock.edge).toStdString() << " " << s.dock.tileSize
        << (s.dock.autohide ? " autohide" : "") << ", created "
        << s.createdAt.toString(Qt::ISODateWithMs).toStdString() << ", used "
        << s.lastUsedAt.toString(Qt::ISODateWithMs).toStdString() << "}";
}

namespace SetupResolver {
// A missing style prints as "none", so "nothing restored" can be told apart from any restored
// style.
inline void PrintTo(const Resolution& r, std::ostream* os) {
    *os << "{active " << r.activeID.toString(QUuid::WithoutBraces).toStdString() << (r.isNew ? ", new" : "")
        << ", restore ";
    if (r.styleToRestore)
        *os << storedString(r.styleToRestore->edge).toStdString() << " " << r.styleToRestore->tileSize;
    else
        *os << "none";
    *os << "}";
}
} // namespace SetupResolver

} // namespace plenthorn
