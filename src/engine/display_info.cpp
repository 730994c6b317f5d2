/*
 * Builds the list of active displays by joining the system display list with the screen list. Ids
 * come from the display list. Names and notch detection come from the screen whose number matches
 * the id, and mirroring displays are left out. Unnamed external displays are numbered in the
 * system's order, before the result is sorted by position.
 */
#include "engine/display_info.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace plenthorn {

namespace {

// Asks for the count, then for the ids; a count that changed in between is taken as reported.
std::vector<DisplayId> activeDisplayIds(Displays& displays) {
    std::uint32_t count = 0;
    // The first call only asks for the count; an error or zero displays ends with the empty list.
    if (displays.activeDisplayList(0, nullptr, &count) != 0 || count == 0)
        return {};
    std::vector<DisplayId> ids(count, 0);
    std::uint32_t written = 0;
    if (displays.activeDisplayList(count, ids.data(), &written) != 0)
        return {};
    // Keeps only the ids actually written, e.g. a count of 3 with 2 written leaves 2.
    ids.resize(std::min<std::size_t>(ids.size(), written));
    return ids;
}

// A later screen with the same number replaces an earlier one.
std::map<DisplayId, ScreenRef> screensByNumber(Screens& screens) {
    std::map<DisplayId, ScreenRef> map;
    for (ScreenRef screen : screens.screens())
        if (const auto number = screens.screenNumber(screen))
            map[*number] = screen;
    return map;
}

// Names the display after its screen, else as built-in or as the next unnamed external display.
QString displayName(Screens& screens, const std::optional<ScreenRef>& screen, bool isBuiltin,
                    long long& unnamedCount) {
    if (screen) {
        QString name = screens.localizedName(*screen);
        if (!name.isEmpty())
            return name;
    }
    if (isBuiltin)
        return QCoreApplication::translate("DisplayInfo", "Built-in Display");
    // The counter lives for one activeDisplays call, so the first unnamed external display becomes
    // "Display 1" and the next "Display 2"; named and built-in displays don't advance it.
    ++unnamedCount;
    return QCoreApplication::translate("DisplayInfo", "Display %lld")
        .replace(QStringLiteral("%lld"), QString::number(unnamedCount));
}

} // namespace

std::vector<DisplayInfo> DisplayInfo::activeDisplays(Displays& displays, Screens& screens) {
    const std::vector<DisplayId> ids = activeDisplayIds(displays);
    if (ids.empty())
        return {};
    const std::map<DisplayId, ScreenRef> byNumber = screensByNumber(screens);
    long long unnamedCount = 0;
    std::vector<DisplayInfo> result;
    for (DisplayId id : ids) {
        // A non-zero result marks a display that mirrors another, and such displays are skipped.
        if (displays.mirrorsDisplay(id) != 0)
            continue;
        DisplayInfo info;
        info.id = id;
        info.isBuiltin = displays.isBuiltin(id);
        const auto found = byNumber.find(id);
        const auto screen = found == byNumber.end() ? std::nullopt : std::optional<ScreenRef>(found->second);
        info.name = displayName(screens, screen, info.isBuiltin, unnamedCount);
        info.uuid = uuidString(displays, id);
        info.frame = displays.bounds(id);
        info.isMain = displays.isMain(id);
        // Without a matched screen the notch is taken as absent.
        info.hasNotch = screen && screens.safeAreaTop(*screen) > 0;
        result.push_back(std::move(info));
    }
    // The sort is stable, so displays with the same top-left corner keep the system's order; e.g.
    // a display at x = -1920 comes before one at x = 0.
    std::stable_sort(result.begin(), result.end(), [](const DisplayInfo& a, const DisplayInfo& b) {
        if (a.frame.minX() != b.frame.minX())
            return a.frame.minX() < b.frame.minX();
        return a.frame.minY() < b.frame.minY();
    });
    return result;
}

QString DisplayInfo::uuidString(Displays& displays, DisplayId id) {
    if (auto text = displays.uuidString(id))
        return *text;
    // Displays with identical vendor, model and serial numbers get identical fallback text.
    return QStringLiteral("display-%1-%2-%3")
        .arg(displays.vendorNumber(id))
        .arg(displays.modelNumber(id))
        .arg(displays.serialNumber(id));
}

std::optional<ScreenRef> DisplayInfo::screen(Screens& screens, DisplayId id) {
    // screenNumber is optional; a screen without a number never matches.
    for (ScreenRef screen : screens.screens())
        if (screens.screenNumber(screen) == id)
            return screen;
    return std::nullopt;
}

} // namespace plenthorn
