#pragma once
// The Dock as the rest of the system sees it: its edge, the hot-corner corners, and its style.
#include <QString>

#include <array>
#include <optional>

namespace plenthorn {

enum class DockEdge { left, bottom, right };

inline constexpr std::array<DockEdge, 3> allDockEdges{DockEdge::left, DockEdge::bottom, DockEdge::right};

// "left", "bottom", "right": the stored form and identity.
QString storedString(DockEdge edge);
// Exact, case-sensitive match of a stored string; none for anything else.
std::optional<DockEdge> parseDockEdge(const QString& text);
// Localized title: "Left", "Bottom", "Right".
QString displayName(DockEdge edge);

enum class ScreenCorner { topLeft, topRight, bottomLeft, bottomRight };

inline constexpr std::array<ScreenCorner, 4> allScreenCorners{
    ScreenCorner::topLeft, ScreenCorner::topRight, ScreenCorner::bottomLeft, ScreenCorner::bottomRight};

// "tl", "tr", "bl", "br".
QString storedString(ScreenCorner corner);
std::optional<ScreenCorner> parseScreenCorner(const QString& text);
// The Dock's preference key of a corner's hot-corner action, e.g. "wvous-tl-corner".
QString hotCornerKey(ScreenCorner corner);

// A set of corners (no order, no repeats), one bit per corner.
class ScreenCornerSet {
public:
    ScreenCornerSet() = default;
    ScreenCornerSet(std::initializer_list<ScreenCorner> corners) {
        for (auto c : corners)
            insert(c);
    }
    void insert(ScreenCorner c) { m_bits |= bit(c); }
    void erase(ScreenCorner c) { m_bits &= ~bit(c); }
    bool contains(ScreenCorner c) const { return (m_bits & bit(c)) != 0; }
    bool isEmpty() const { return m_bits == 0; }
    friend bool operator==(ScreenCornerSet, ScreenCornerSet) = default;

private:
    static unsigned bit(ScreenCorner c) { return 1u << static_cast<unsigned>(c); }
    unsigned m_bits = 0;
};

struct DockStyle {
    DockEdge edge = DockEdge::bottom;
    double tileSize = 0.3; // fraction 0…1 of the icon sizes 16…128 points
    bool autohide = false;

    // A tile size that is not a number equals nothing, as with any double comparison.
    friend bool operator==(const DockStyle&, const DockStyle&) = default;
};

} // namespace plenthorn
