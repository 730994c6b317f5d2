#pragma once
// The desktop picture shown on each display. Main thread.
#include <QUrl>

#include <cstdint>
#include <optional>

namespace plenthorn {

class DesktopPictures {
public:
    virtual ~DesktopPictures() = default;
    // None when the display has no screen or the screen no picture file.
    virtual std::optional<QUrl> desktopImageURL(std::uint32_t displayID) const = 0;
};

} // namespace plenthorn
