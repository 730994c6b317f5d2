/*
 * Each call updates counters and returns 0 on success, while hides nest in a count that decides
 * whether the cursor is visible.
 */
#include "platform/sim/cursor.h"

namespace plenthorn::sim {

std::int32_t Cursor::warpCursorPosition(Point location) {
    ++m_warps;
    m_pointer.warp(location);
    return 0;
}

std::int32_t Cursor::associateMouseAndCursorPosition(bool connected) {
    m_associated = connected;
    return 0;
}

std::int32_t Cursor::hideCursor(DisplayId) {
    if (m_hideError != 0)
        return m_hideError;
    // Without the window server's background permission the hide fails and changes no count.
    if (m_parameters.hidingNeedsBackgroundPermission && !m_server.setsCursorInBackground())
        return failureCode;
    ++m_hideCount;
    ++m_hides;
    return 0;
}

std::int32_t Cursor::showCursor(DisplayId) {
    ++m_shows;
    // Hides nest: the cursor shows again only after as many shows as successful hides, and extra
    // shows never push the count below 0.
    if (m_hideCount > 0)
        --m_hideCount;
    return 0;
}

} // namespace plenthorn::sim
