#pragma once
// The simulated cursor: it is drawn where the pointer is, a warp moves it there without an event,
// and hides and shows are counted. A background application may hide it only once its window-server
// connection allows that (a parameter); a hide error can be injected. Main thread only.
#include "platform/cursor.h"
#include "platform/sim/pointer.h"
#include "platform/sim/window_server.h"

namespace plenthorn::sim {

class Cursor final : public plenthorn::Cursor {
public:
    static constexpr std::int32_t failureCode = 1000;

    struct Parameters {
        bool hidingNeedsBackgroundPermission = true;
    };

    Cursor(Pointer& pointer, const WindowServer& windowServer) : m_pointer(pointer), m_server(windowServer) {}

    std::int32_t warpCursorPosition(Point location) override;
    std::int32_t associateMouseAndCursorPosition(bool connected) override;
    std::int32_t hideCursor(DisplayId display) override;
    std::int32_t showCursor(DisplayId display) override;

    Parameters& parameters() { return m_parameters; }
    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    void setHideError(std::int32_t code);

    bool isVisible() const { return m_hideCount == 0; }
    bool isAssociated() const { return m_associated; }
    int hides() const { return m_hides; } // successful hides
    int shows() const { return m_shows; }
    int warps() const { return m_warps; }

private:
    Pointer& m_pointer;
    const WindowServer& m_server;
    Parameters m_parameters;
    std::int32_t m_hideError = 0;
    int m_hideCount = 0;
    bool m_associated = true;
    int m_hides = 0;
    int m_shows = 0;
    int m_warps = 0;
};

} // namespace plenthorn::sim
