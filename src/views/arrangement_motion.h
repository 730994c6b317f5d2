#pragma once
// The arrangement's animations as pure functions of time on the executor's clock: a new target moves
// the Dock preview and the ring with a spring, a new Dock style reshapes the previews with the same
// spring, hover and press fade in and out with short ease-outs, and a display's new desktop picture
// fades in over the one before. Values set without animation jump (the view does that while it is
// not shown).
#include "ui/motion.h"
#include "views/display_tile.h"

#include <QString>

#include <map>
#include <optional>

namespace plenthorn {

class ArrangementMotion {
public:
    static Motion springMotion() { return Motion::spring(0.38, 0.82); }
    static Motion hoverMotion() { return Motion::easeOut(0.15); }
    static Motion pressMotion() { return Motion::easeOut(0.12); }
    static Motion pictureMotion() { return Motion::easeInOut(0.35); }

    void setTarget(const std::optional<QString>& from, const std::optional<QString>& to, Instant now,
                   bool animated);
    void setHovered(const std::optional<QString>& from, const std::optional<QString>& to, Instant now,
                    bool animated);
    void setPressed(const std::optional<QString>& from, const std::optional<QString>& to, Instant now,
                    bool animated);
    // The display's desktop picture changed: the new one fades in from nothing.
    void setPictureChanged(const QString& uuid, Instant now, bool animated);
    // The style changed away from `from`.
    void setStyle(const DockStyle& from, Instant now, bool animated);

    TileMotion tileAt(const QString& uuid, Instant t) const;
    bool isAnimating(Instant t) const;

private:
    struct Tracks {
        Tween hover;
        Tween target;
        Tween press;
        Tween picture = Tween::at(1);
    };
    void move(Tween Tracks::*track, const std::optional<QString>& uuid, double to, Motion motion, Instant now,
              bool animated);

    std::map<QString, Tracks> m_tiles;
    std::optional<DockStyle> m_fromStyle;
    Tween m_style = Tween::at(1);
};

} // namespace plenthorn
