#pragma once
// The status as a picture: the animated logo, in colour or grey, with a badge for the statuses that
// need the user's attention. Inputs come through setters (status, the Dock's edge, size); changes
// animate. The widget is the size × size icon plus room at the right and bottom for the badge, which
// overhangs that corner. It is hidden from accessibility: it only repeats the status title.
#include "platform/notification_center.h"
#include "platform/reduce_motion.h"
#include "views/app_status_icon_state.h"
#include "views/dock_logo.h"

#include <QImage>
#include <QWidget>

namespace plenthorn {

class AnimationTicker;

class AppStatusIcon : public QWidget {
    Q_OBJECT
public:
    // `executor` gives the animations their clock and runs the logo's swing; it must outlive the icon.
    AppStatusIcon(Executor& executor, TholmStatus status, DockEdge edge, double size = 40,
                  QWidget* parent = nullptr);

    void setStatus(TholmStatus status);
    void setEdge(DockEdge edge);
    void setSize(double size);
    void setReduceMotion(bool on);
    // Takes the system's reduce-motion setting now and after each change; both must outlive the icon.
    void followReduceMotion(const ReduceMotionSetting& setting, NotificationCenter& center);
    TholmStatus status() const { return m_state.status(); }
    double size() const { return m_size; }

    const AppStatusIconState& state() const { return m_state; }
    const DockLogo& logo() const { return m_logo; }

    // Room right of and below the icon's square for the badge's overhang, bounce and shadow.
    static double overhang(double size);
    // The icon as it looks at `t`, the square with its overhang; paintEvent draws it at now.
    QImage renderAt(Instant t, qreal devicePixelRatio) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Executor& m_executor;
    DockLogo m_logo;
    AppStatusIconState m_state;
    double m_size = 0;
    AnimationTicker* m_ticker;
    NotificationCenter::Subscription m_reduceMotionChanges;
};

} // namespace plenthorn
