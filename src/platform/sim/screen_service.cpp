/*
 * Answers screen queries from the world's current screen order, looking a display up by handle on
 * each call. A handle that is not in that order yields empty or zero results instead of failing.
 */
#include "platform/sim/screen_service.h"

namespace plenthorn::sim {

std::vector<ScreenRef> ScreenService::screens() {
    std::vector<ScreenRef> result;
    for (const SimDisplay* d : m_world.screenOrder())
        result.push_back(ScreenRef{d->id});
    return result;
}

std::optional<DisplayId> ScreenService::screenNumber(ScreenRef screen) {
    const SimDisplay* d = displayOf(screen);
    // A screen without a number gives none. A screen with one but an unset number falls back to
    // the display id, so id 3 gives 3.
    if (!d || !d->screen.hasNumber)
        return std::nullopt;
    return d->screen.number.value_or(d->id);
}

QString ScreenService::localizedName(ScreenRef screen) {
    const SimDisplay* d = displayOf(screen);
    return d ? d->screen.name : QString();
}

double ScreenService::safeAreaTop(ScreenRef screen) {
    const SimDisplay* d = displayOf(screen);
    return d ? d->screen.safeAreaTop : 0;
}

Rect ScreenService::frame(ScreenRef screen) {
    const SimDisplay* d = displayOf(screen);
    return d ? m_world.screenFrame(*d) : Rect{};
}

Rect ScreenService::visibleFrame(ScreenRef screen) {
    const SimDisplay* d = displayOf(screen);
    return d ? m_world.visibleFrame(*d) : Rect{};
}

std::optional<QUrl> ScreenService::desktopImageURL(ScreenRef screen) {
    const SimDisplay* d = displayOf(screen);
    return d ? d->screen.desktopPicture : std::nullopt;
}

const SimDisplay* ScreenService::displayOf(ScreenRef screen) const {
    // This is a linear search, and the first display with a matching id wins.
    for (const SimDisplay* d : m_world.screenOrder())
        if (d->id == screen.handle)
            return d;
    return nullptr;
}

} // namespace plenthorn::sim
