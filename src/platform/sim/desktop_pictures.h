#pragma once
// The simulated desktop picture of each display, set by tests; a display without one has none.
#include "platform/desktop_pictures.h"

#include <QHash>

namespace plenthorn::sim {

class SimDesktopPictures final : public DesktopPictures {
public:
    std::optional<QUrl> desktopImageURL(std::uint32_t displayID) const override {
        return m_pictures.contains(displayID) ? std::optional(m_pictures.value(displayID)) : std::nullopt;
    }
    void setPicture(std::uint32_t displayID, std::optional<QUrl> url) {
        if (url)
            m_pictures.insert(displayID, *url);
        else
            m_pictures.remove(displayID);
    }

private:
    QHash<std::uint32_t, QUrl> m_pictures;
};

} // namespace plenthorn::sim
