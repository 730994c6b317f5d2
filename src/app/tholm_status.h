#pragma once
// The one state of the application that the menu-bar icon, the panel and the Dock page show.
// Cases in declaration order; two values are equal when they are the same case.
#include <array>

namespace plenthorn {

enum class TholmStatus {
    needsPermission,
    paused,
    spansDisplays,
    singleDisplay,
    unreachable,
    moving,
    tholmed,
    failed
};

inline constexpr std::array<TholmStatus, 8> allTholmStatuses{
    TholmStatus::needsPermission, TholmStatus::paused, TholmStatus::spansDisplays, TholmStatus::singleDisplay,
    TholmStatus::unreachable,     TholmStatus::moving, TholmStatus::tholmed,       TholmStatus::failed};

} // namespace plenthorn
