/*
 * Converts Dock edges and screen corners to and from the short strings stored in preferences,
 * gives each edge its translated title, and builds a corner's hot-corner preference key.
 */
#include "engine/dock_style.h"

#include <QCoreApplication>

namespace plenthorn {

QString storedString(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return QStringLiteral("left");
    case DockEdge::bottom:
        return QStringLiteral("bottom");
    case DockEdge::right:
        return QStringLiteral("right");
    }
    // Reached only for a value outside the enum; the empty string it gives matches no edge when
    // parsed.
    return {};
}

std::optional<DockEdge> parseDockEdge(const QString& text) {
    // Tries each listed edge's stored string, so it accepts exactly the strings storedString
    // writes.
    for (DockEdge edge : allDockEdges)
        if (storedString(edge) == text)
            return edge;
    return std::nullopt;
}

QString displayName(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return QCoreApplication::translate("DockEdge", "Left");
    case DockEdge::bottom:
        return QCoreApplication::translate("DockEdge", "Bottom");
    case DockEdge::right:
        return QCoreApplication::translate("DockEdge", "Right");
    }
    return {};
}

QString storedString(ScreenCorner corner) {
    switch (corner) {
    case ScreenCorner::topLeft:
        return QStringLiteral("tl");
    case ScreenCorner::topRight:
        return QStringLiteral("tr");
    case ScreenCorner::bottomLeft:
        return QStringLiteral("bl");
    case ScreenCorner::bottomRight:
        return QStringLiteral("br");
    }
    return {};
}

std::optional<ScreenCorner> parseScreenCorner(const QString& text) {
    for (ScreenCorner corner : allScreenCorners)
        if (storedString(corner) == text)
            return corner;
    return std::nullopt;
}

QString hotCornerKey(ScreenCorner corner) {
    // Example: topRight gives "wvous-tr-corner".
    return QStringLiteral("wvous-") + storedString(corner) + QStringLiteral("-corner");
}

} // namespace plenthorn
