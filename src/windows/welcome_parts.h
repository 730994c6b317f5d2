#pragma once
// The building blocks of the welcome window's steps: symbols coloured from the palette when painted
// (so a theme switch reaches them), the tinted step icon, the "done" badge, the checklist row, the
// step dots and the miniature menu bar. Texts use the roles of ui/text_style.h.
#include "engine/dock_style.h"
#include "platform/executor.h"
#include "ui/motion.h"
#include "ui/system_symbol.h"

#include <QDateTime>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

namespace plenthorn {

class AnimationTicker;

// A system symbol at `size`, in a fixed colour or in the palette's secondary text colour.
class StepSymbol : public QWidget {
    Q_OBJECT
public:
    StepSymbol(Symbol symbol, std::optional<QColor> colour, int size, QWidget* parent = nullptr);
    Symbol symbol() const { return m_symbol; }
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol m_symbol;
    std::optional<QColor> m_colour;
    int m_size;
};

// A system symbol in white on a 64 × 64 rounded square of the tint's gradient.
QWidget* makeStepIcon(Symbol symbol, const QColor& tint);
// A green "checkmark.circle.fill" with `title`. Put in or taken out with animation, it grows from
// nothing about its centre while fading in, or shrinks to nothing while fading out, then hides.
class DoneBadge : public QWidget {
    Q_OBJECT
public:
    struct Look {
        double scale = 1; // about the centre
        double opacity = 1;
    };
    static Motion transitionMotion() { return Motion::easeInOut(0.35); }

    // `executor` gives the transition its clock; it must outlive the badge.
    DoneBadge(Executor& executor, const QString& title, QWidget* parent = nullptr);
    // Shown while present; `animated` runs the transition from the look at hand.
    void setPresent(bool present, bool animated);
    Look lookAt(Instant t) const;

private:
    Executor& m_executor;
    Tween m_presence = Tween::at(1);
    AnimationTicker* m_ticker;
    Executor::TimerId m_hideTimer = 0;
};

// The checklist row's status symbol and its colour (none: the secondary tone).
struct ChecklistIcon {
    Symbol symbol;
    std::optional<QColor> color;
};
ChecklistIcon checklistIcon(bool isDone, const std::optional<Symbol>& symbol);

class ChecklistRow : public QWidget {
    Q_OBJECT
public:
    // `detail` may be null; a label in it takes the callout role in the secondary colour, any other
    // widget the callout font.
    ChecklistRow(bool isDone, const std::optional<Symbol>& symbol, const QString& title, QWidget* detail,
                 QWidget* parent = nullptr);
    const ChecklistIcon& icon() const { return m_icon; }
    QLabel* title() const { return m_title; }

private:
    ChecklistIcon m_icon;
    QLabel* m_title;
};

// The capsules of the dots: `count` of them, the one at `current` wide. The dots are hidden from
// accessibility: the window's step says the same.
std::vector<QRectF> stepDotRects(int count, int current);
// On the way from `from` to `to`, `progress` 0 to 1 (a spring may overshoot): the wide dot narrows as
// the new one widens.
std::vector<QRectF> stepDotRects(int count, int from, int to, double progress);

class StepDots : public QWidget {
    Q_OBJECT
public:
    static constexpr double response = 0.5;
    static constexpr double damping = 0.85;

    // `executor` is the animation's clock.
    StepDots(Executor& executor, int count, int current, QWidget* parent = nullptr);
    void setCurrent(int current);
    int current() const { return m_current; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progressNow() const;

    Executor& m_executor;
    int m_count;
    int m_current;
    int m_previous;
    Instant m_changedAt{};
    AnimationTicker* m_ticker;
};

// The ring around the preview's status icon `sinceShown` after the preview came on screen: it grows
// from 1 to 1.25 while fading from 0.9 to 0, eased out, every 1.4 s.
struct PulseRing {
    double scale;
    double opacity;
};
PulseRing pulseRing(Duration sinceShown);
// When the ring's next frame is due after the one at `sinceShown`: once it has grown and faded by a
// visible step, at most 30 times a second, and not while it is too faint to see (from late in each
// cycle until the next one starts).
Duration nextPulseFrame(Duration sinceShown);
// Abbreviated weekday, hour and minutes (never seconds) of `time` in local time, in the locale's
// digits and with its day-period marker where it uses one.
QString menuBarClockText(const QDateTime& time, const QLocale& locale);

// A 400 × 30 menu bar with a neutral system-menu glyph, status symbols, the application's status
// icon under a pulsing ring, and the clock as it was when the preview came on screen. The widget is
// larger by `shadowMargin` on every side, where its shadow falls. Everything but the ring is painted
// once into a cached layer; a frame of the pulse repaints only the ring's rectangle, and only when the
// ring has changed visibly, on the executor's clock, while the window is on screen.
class MenuBarPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int shadowMargin = 10;

    MenuBarPreview(Executor& executor, DockEdge edge, std::function<QDateTime()> now,
                   QWidget* parent = nullptr);
    void setEdge(DockEdge edge);
    DockEdge edge() const { return m_edge; }
    const QString& clockText() const { return m_clock; }
    // The bar, inside the shadow margins.
    QRect barRect() const;
    // What one frame of the pulse repaints: the ring at its largest.
    QRect ringRect() const;
    // Frames of the pulse drawn since the preview was built.
    int pulseFrames() const { return m_pulseFrames; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF statusBox() const;
    QPixmap paintLayer() const;
    QPixmap paintRing() const;
    void scheduleFrame();
    void drawFrame();

    Executor& m_executor;
    DockEdge m_edge;
    std::function<QDateTime()> m_now;
    QString m_clock;
    std::optional<Instant> m_shownAt;
    Executor::TimerId m_frame = 0; // the next frame of the pulse, 0 while none is due
    int m_pulseFrames = 0;
    QPixmap m_layer; // null when it must be painted again
    QPixmap m_ring;
    mutable QRectF m_statusBox; // follows the clock's width; null when it must be measured again
};

} // namespace plenthorn
