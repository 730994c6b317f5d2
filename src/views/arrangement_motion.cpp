/*
 * Keeps one set of tweens for each tile, created on first use under the display's identifier, plus
 * one shared tween for a change of Dock style. Each setter moves the previous holder of a property
 * toward 0 and the new holder toward 1, or makes both jump when not animated. tileAt samples the
 * tweens at a given time, and isAnimating tells the caller whether anything is still running at
 * that time.
 */
#include "views/arrangement_motion.h"

#include <algorithm>

namespace plenthorn {

// track is a pointer to a member, so one routine drives the hover, target and press tweens alike.
// A missing identifier does nothing, which lets from or to be none. When animated, the tween is
// retargeted at now with the given motion; otherwise it is replaced by one that sits at the end
// value.
void ArrangementMotion::move(Tween Tracks::*track, const std::optional<QString>& uuid, double to,
                             Motion motion, Instant now, bool animated) {
    if (!uuid)
        return;
    // operator[] creates the tile's tracks on first use; nothing here removes them afterwards.
    Tween& tween = m_tiles[*uuid].*track;
    if (animated)
        tween.retarget(to, now, motion);
    else
        tween = Tween::at(to);
}

void ArrangementMotion::setTarget(const std::optional<QString>& from, const std::optional<QString>& to,
                                  Instant now, bool animated) {
    // The old target is moved first and the new one second, so if both are the same tile the move
    // toward 1 is the last one applied.
    move(&Tracks::target, from, 0, springMotion(), now, animated);
    move(&Tracks::target, to, 1, springMotion(), now, animated);
}

void ArrangementMotion::setHovered(const std::optional<QString>& from, const std::optional<QString>& to,
                                   Instant now, bool animated) {
    move(&Tracks::hover, from, 0, hoverMotion(), now, animated);
    move(&Tracks::hover, to, 1, hoverMotion(), now, animated);
}

void ArrangementMotion::setPressed(const std::optional<QString>& from, const std::optional<QString>& to,
                                   Instant now, bool animated) {
    move(&Tracks::press, from, 0, pressMotion(), now, animated);
    move(&Tracks::press, to, 1, pressMotion(), now, animated);
}

void ArrangementMotion::setPictureChanged(const QString& uuid, Instant now, bool animated) {
    // The new picture always starts again from 0 instead of from the tween's current value, so
    // every change fades in fully.
    m_tiles[uuid].picture = animated ? Tween{0, 1, now, pictureMotion()} : Tween::at(1);
}

void ArrangementMotion::setStyle(const DockStyle& from, Instant now, bool animated) {
    if (!animated) {
        m_fromStyle.reset();
        m_style = Tween::at(1);
        return;
    }
    // The style being left is kept, so tiles can blend from it while the tween runs.
    m_fromStyle = from;
    m_style = Tween{0, 1, now, springMotion()};
}

TileMotion ArrangementMotion::tileAt(const QString& uuid, Instant t) const {
    TileMotion motion;
    // A tile that has no tracks yet gets TileMotion's default values.
    if (const auto found = m_tiles.find(uuid); found != m_tiles.end()) {
        motion.hover = found->second.hover.valueAt(t);
        motion.target = found->second.target.valueAt(t);
        motion.press = found->second.press.valueAt(t);
        motion.picture = found->second.picture.valueAt(t);
    }
    // fromStyle and styleProgress are filled in only while the style tween runs; once it ends,
    // tiles draw the current style alone.
    if (m_style.isRunning(t)) {
        motion.fromStyle = m_fromStyle;
        motion.styleProgress = m_style.valueAt(t);
    }
    return motion;
}

bool ArrangementMotion::isAnimating(Instant t) const {
    return m_style.isRunning(t) || std::any_of(m_tiles.begin(), m_tiles.end(), [t](const auto& entry) {
               const Tracks& tracks = entry.second;
               return tracks.hover.isRunning(t) || tracks.target.isRunning(t) || tracks.press.isRunning(t) ||
                      tracks.picture.isRunning(t);
           });
}

} // namespace plenthorn
