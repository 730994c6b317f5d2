/*
 * Builds `count` setups of two side-by-side displays for a benchmark's setups file, each with
 * fresh random UUIDs, a signature computed from its displays, the second display as the Dock's and
 * two timestamps that grow with the index.
 */
#pragma once
// Setups of two displays each, as a benchmark's setups file holds them: every other one named.

#include "engine/display_setup.h"

#include <QDateTime>
#include <QUuid>

#include <optional>
#include <vector>

namespace plenthorn::bench {

inline std::vector<DisplaySetup> manySetups(int count) {
    std::vector<DisplaySetup> setups;
    const QDateTime start(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        std::vector<DisplaySnapshot> displays;
        for (int d = 0; d < 2; ++d) {
            DisplaySnapshot s;
            s.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            s.name = QStringLiteral("Display %1-%2").arg(i).arg(d);
            s.frame = Rect{d * 1920.0, 0, 1920, 1080};
            s.isMain = d == 0;
            displays.push_back(s);
        }
        // Only odd indices get a name: for count 5, setups 1 and 3.
        const std::optional<QString> name =
            i % 2 ? std::optional(QStringLiteral("Setup %1").arg(i)) : std::nullopt;
        // Setup i's timestamps lie i and 60·i seconds after the start, e.g. +3 s and +180 s for
        // setup 3.
        setups.push_back(DisplaySetup{QUuid::createUuid(), DisplaySetup::signatureOf(displays), name,
                                      displays, displays[1].uuid, DockStyle{}, start.addSecs(i),
                                      start.addSecs(60 * i)});
    }
    return setups;
}

} // namespace plenthorn::bench
