#pragma once
// The screen objects of the simulated desktop, answered from its display world. A screen is
// referred to by its display's id; a screen that has gone answers with empty values.
#include "platform/screens.h"
#include "platform/sim/display_world.h"

namespace plenthorn::sim {

class ScreenService final : public Screens {
public:
    explicit ScreenService(DisplayWorld& world) : m_world(world) {}

    std::vector<ScreenRef> screens() override;
    std::optional<DisplayId> screenNumber(ScreenRef screen) override;
    QString localizedName(ScreenRef screen) override;
    double safeAreaTop(ScreenRef screen) override;
    Rect frame(ScreenRef screen) override;
    Rect visibleFrame(ScreenRef screen) override;
    std::optional<QUrl> desktopImageURL(ScreenRef screen) override;

private:
    const SimDisplay* displayOf(ScreenRef screen) const;

    DisplayWorld& m_world;
};

} // namespace plenthorn::sim
