#pragma once
// The simulated desktop's displays and their screens: list order, the main display (always at the
// global origin), mirroring, identity numbers, screen names and insets. Attaching, detaching and
// rearranging post the screen-parameters notification. Failures of the display list are injectable.
#include "platform/displays.h"
#include "platform/geometry.h"
#include "platform/notification_center.h"
#include "platform/sim/desktop_changes.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace plenthorn::sim {

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// The screen object that the system shows for a display that mirrors no other.
struct SimScreen {
    bool present = true;
    bool hasNumber = true;
    std::optional<DisplayId> number; // none: numbered by its display's id
    QString name;
    double safeAreaTop = 0;
    std::optional<QUrl> desktopPicture;
};

struct SimDisplay {
    DisplayId id = 0;
    Rect bounds; // global coordinates; a mirror shows the bounds of the display it mirrors
    bool builtin = false;
    std::optional<QString> uuid; // none: the system has no UUID for it
    std::uint32_t vendor = 0;
    std::uint32_t model = 0;
    std::uint32_t serial = 0;
    DisplayId mirrorOf = 0;
    SimScreen screen;
    EdgeInsets visibleInsets; // taken off the visible frame besides the menu bar (the Dock's)
};

class DisplayWorld {
public:
    struct Parameters {
        double menuBarHeight = 24; // on every screen; a notch's safe area makes it taller
    };
    enum class ListCall { count, fill };
    static constexpr std::int32_t failureCode = 1000;
    static constexpr std::int32_t illegalArgumentCode = 1001;

    DisplayWorld(NotificationCenter& notifications, DesktopChanges& changes)
        : m_notifications(notifications), m_changes(changes) {}

    Parameters& parameters() { return m_parameters; }

    // Announced changes. The first display attached becomes the main display; when the main display
    // goes, the first remaining one that mirrors nothing takes its place. Every change keeps the main
    // display at the global origin by shifting the whole arrangement.
    void attach(SimDisplay display);
    void detach(DisplayId id);
    void moveTo(DisplayId id, Point origin);
    void setMain(DisplayId id);
    void setMirror(DisplayId id, DisplayId mirrored); // 0 ends mirroring
    void setListOrder(const std::vector<DisplayId>& order);

    // Unannounced: the Dock's inset changes a screen's visible frame without a notification.
    void setVisibleInsets(DisplayId id, EdgeInsets insets);
    // Unannounced too: the system posts nothing when a desktop picture changes.
    void setDesktopPicture(DisplayId id, std::optional<QUrl> picture);
    // For setting up properties in place (no notification); null for an unknown id.
    SimDisplay* display(DisplayId id);
    const SimDisplay* display(DisplayId id) const;

    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    // Failure injection: a non-zero code makes that call of the display list fail until cleared.
    void setListError(ListCall call, std::int32_t code);
    std::int32_t listError(ListCall call) const {
        return call == ListCall::count ? m_countError : m_fillError;
    }
    // Runs once, right after the next count query, e.g. to change the displays before the fill.
    void onNextCountQuery(std::function<void()> action);
    void countQueried();

    const std::vector<SimDisplay>& displays() const { return m_displays; }
    DisplayId mainId() const { return m_mainId; }
    Rect boundsOf(const SimDisplay& display) const;
    // Displays that have a screen: the main display's first, then the list order.
    std::vector<const SimDisplay*> screenOrder() const;
    // Screen frames in bottom-left coordinates, measured from the main display's bottom.
    Rect screenFrame(const SimDisplay& display) const;
    Rect visibleFrame(const SimDisplay& display) const;

private:
    void normalize();
    void announce();

    NotificationCenter& m_notifications;
    DesktopChanges& m_changes;
    Parameters m_parameters;
    std::vector<SimDisplay> m_displays;
    DisplayId m_mainId = 0;
    std::int32_t m_countError = 0;
    std::int32_t m_fillError = 0;
    std::function<void()> m_afterCount;
};

} // namespace plenthorn::sim
