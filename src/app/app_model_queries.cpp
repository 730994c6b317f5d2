// The values the model derives from its fields on every read.
#include "app/app_model.h"

#include "engine/guard_plan.h"

namespace plenthorn {

// The checks run in order, and the first match wins. For example, an untrusted process with one
// display reports needsPermission, not singleDisplay.
TholmStatus AppModel::status() const {
    if (!m_isTrusted)
        return TholmStatus::needsPermission;
    if (!m_isTholmEnabled)
        return TholmStatus::paused;
    // No displays until the first refresh, which waits for the setups to load: how many there are is
    // not known yet, and nothing keeps the Dock meanwhile.
    if (m_displays.empty())
        return TholmStatus::paused;
    if (m_displays.size() < 2)
        return TholmStatus::singleDisplay;
    if (!m_separateSpaces)
        return TholmStatus::spansDisplays;
    const auto target = targetDisplay();
    if (!target)
        return TholmStatus::paused;
    if (!canPlaceDock(*target))
        return TholmStatus::unreachable;
    if (isMoving())
        return TholmStatus::moving;
    // failed is reported only while the Dock is still off the target. A Dock that reaches the
    // target later reads as tholmed even if the last move failed.
    if (m_lastMoveFailed && m_dockDisplayID != target->id)
        return TholmStatus::failed;
    return TholmStatus::tholmed;
}

std::optional<DisplaySetup> AppModel::activeSetup() const {
    if (!m_activeSetupID)
        return std::nullopt;
    for (const auto& setup : m_setups)
        if (setup.id == *m_activeSetupID)
            return setup;
    return std::nullopt;
}

std::optional<DisplayInfo> AppModel::targetDisplay() const {
    const auto setup = activeSetup();
    if (!setup)
        return std::nullopt;
    for (const auto& display : m_displays)
        if (display.uuid == setup->targetDisplayUUID)
            return display;
    return std::nullopt;
}

// The active setup sorts before all others. The rest sort by lastUsedAt, newest first, and two
// with equal times sort before neither.
bool AppModel::setupSortsBefore(const DisplaySetup& a, const DisplaySetup& b) const {
    const bool aActive = m_activeSetupID && a.id == *m_activeSetupID;
    const bool bActive = m_activeSetupID && b.id == *m_activeSetupID;
    if (aActive && !bActive)
        return true;
    if (bActive)
        return false;
    return a.lastUsedAt > b.lastUsedAt;
}

// The display itself is excluded by id, and its edge defaults to the current one. The display is
// placeable when a summon point exists for that edge against the other frames.
bool AppModel::canPlaceDock(const DisplayInfo& display, std::optional<DockEdge> edge) const {
    std::vector<Rect> others;
    for (const auto& other : m_displays)
        if (other.id != display.id)
            others.push_back(other.frame);
    return GuardPlan::summonPoint(edge.value_or(m_dockStyle.edge), others, display.frame).has_value();
}

std::set<DockEdge> AppModel::availableEdges() const {
    const auto target = targetDisplay();
    // Without a target, nothing restricts the choice, so every edge is offered.
    if (!target)
        return {allDockEdges.begin(), allDockEdges.end()};
    std::set<DockEdge> edges;
    for (DockEdge edge : allDockEdges)
        if (canPlaceDock(*target, edge))
            edges.insert(edge);
    return edges;
}

std::optional<DockEdge> AppModel::preferredEdge(const DisplayInfo& display) const {
    if (canPlaceDock(display, m_dockStyle.edge))
        return m_dockStyle.edge;
    // Only these three edges are tried after the current one, in this order. A display with none
    // gets nullopt.
    for (DockEdge edge : {DockEdge::bottom, DockEdge::left, DockEdge::right})
        if (canPlaceDock(display, edge))
            return edge;
    return std::nullopt;
}

QHash<QString, DockEdge> AppModel::edgeByDisplay() const {
    // With two displays of one identity string, the first in list order keeps its entry.
    QHash<QString, DockEdge> edges;
    // Displays where no edge works get no entry.
    for (const auto& display : m_displays)
        if (const auto edge = preferredEdge(display); edge && !edges.contains(display.uuid))
            edges.insert(display.uuid, *edge);
    return edges;
}

} // namespace plenthorn
