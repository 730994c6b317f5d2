/*
 * Matches the connected displays to a remembered setup by signature, or appends a new setup,
 * editing the list in place and returning which setup is now active. resolve works out the
 * signature, finds the positions of the active setup and of the first matching one, then hands off
 * to enterExisting or createNew. Both first store the current Dock style into the setup being
 * left. createNew reads everything it needs from the active setup before it appends, so the
 * position it holds is still valid when it is used.
 */
#include "engine/setup_resolver.h"

#include <algorithm>

namespace plenthorn::SetupResolver {

namespace {

// Returns a position rather than an iterator or reference, so a caller can still index the vector;
// none when no setup satisfies the predicate.
std::optional<std::size_t> indexWhere(const std::vector<DisplaySetup>& setups, auto predicate) {
    const auto it = std::find_if(setups.begin(), setups.end(), predicate);
    if (it == setups.end())
        return std::nullopt;
    return std::size_t(it - setups.begin());
}

// The pointer refers into `displays` and stays valid only while that vector is unchanged.
const DisplaySnapshot* firstWhere(const std::vector<DisplaySnapshot>& displays, auto predicate) {
    const auto it = std::find_if(displays.begin(), displays.end(), predicate);
    return it == displays.end() ? nullptr : &*it;
}

// The outgoing target if still connected, else the main display, else the first one.
QString newTarget(const std::vector<DisplaySnapshot>& displays,
                  const std::optional<QString>& outgoingTarget) {
    // The outgoing target counts only if a connected display still has that uuid.
    if (outgoingTarget)
        if (auto* d =
                firstWhere(displays, [&](const DisplaySnapshot& s) { return s.uuid == *outgoingTarget; }))
            return d->uuid;
    if (auto* d = firstWhere(displays, [](const DisplaySnapshot& s) { return s.isMain; }))
        return d->uuid;
    // An empty list is outside the contract; it gets no target rather than a read past the end.
    return displays.empty() ? QString() : displays.front().uuid;
}

Resolution enterExisting(std::vector<DisplaySetup>& setups, std::optional<std::size_t> active,
                         std::size_t match, const std::vector<DisplaySnapshot>& displays,
                         const DockStyle& style, const QDateTime& now) {
    // Entering the setup that is already active (active == match) is not leaving, so its style is
    // left as is and nothing is restored.
    const bool leaving = active && *active != match;
    if (leaving)
        setups[*active].dock = style;
    DisplaySetup& matched = setups[match];
    matched.displays = displays;
    matched.lastUsedAt = now;
    // With no active setup (none given, or its id not in the list), the matched setup takes the
    // current style instead of handing back its own.
    if (!active)
        matched.dock = style;
    const QUuid id = matched.id;
    // Read after the writes above; for example active 0 and match 2 stores the style into
    // setups[0] and restores setups[2].dock.
    const std::optional<DockStyle> restore = leaving ? std::optional(matched.dock) : std::nullopt;
    return Resolution{id, restore, false};
}

Resolution createNew(std::vector<DisplaySetup>& setups, std::optional<std::size_t> active, QString signature,
                     const std::vector<DisplaySnapshot>& displays, const DockStyle& style,
                     const QDateTime& now, UuidSource& newIds) {
    std::optional<QString> outgoingTarget;
    if (active) {
        setups[*active].dock = style;
        outgoingTarget = setups[*active].targetDisplayUUID;
    }
    // The new setup gets a fresh id, no custom name, the current style and `now` for both of its
    // times.
    DisplaySetup created{newIds.newUuid(),
                         std::move(signature),
                         std::nullopt,
                         displays,
                         newTarget(displays, outgoingTarget),
                         style,
                         now,
                         now};
    const QUuid id = created.id;
    setups.push_back(std::move(created));
    return Resolution{id, std::nullopt, true};
}

} // namespace

Resolution resolve(std::vector<DisplaySetup>& setups, std::optional<QUuid> activeID,
                   const std::vector<DisplaySnapshot>& displays, const DockStyle& style, const QDateTime& now,
                   UuidSource& newIds) {
    QString signature = DisplaySetup::signatureOf(displays);
    // When activeID is none the predicate is false for every setup, so active is none.
    const auto active =
        indexWhere(setups, [&](const DisplaySetup& s) { return activeID && s.id == *activeID; });
    // Only the first setup with an equal signature is found; later ones with the same signature
    // are never entered.
    const auto match = indexWhere(setups, [&](const DisplaySetup& s) { return s.signature == signature; });
    if (match)
        return enterExisting(setups, active, *match, displays, style, now);
    return createNew(setups, active, std::move(signature), displays, style, now, newIds);
}

} // namespace plenthorn::SetupResolver
