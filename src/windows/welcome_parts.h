#pragma once
// The building blocks of the welcome window's steps: the tinted step icon, the "done" badge, the
// checklist row, the step dots and the miniature menu bar.
#include "engine/dock_style.h"
#include "platform/executor.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;

namespace plenthorn {

class AnimationTicker;

// A system symbol in white on a 64 × 64 rounded square of the tint's gradient.
QWidget* makeStepIcon(const QString& symbol, const QColor& tint);
// A green "checkmark.circle.fill" with `title`.
QWidget* makeDoneBadge(const QString& title);

// The checklist row's status symbol and its colour.
struct ChecklistIcon {
    QString symbol;
    QColor color;
};
ChecklistIcon checklistIcon(bool isDone, const std::optional<QString>& symbol);

class ChecklistRow : public QWidget {
    Q_OBJECT
public:
    // `detail` may be null.
    ChecklistRow(bool isDone, const std::optional<QString>& symbol, const QString& title, QWidget* detail,
                 QWidget* parent = nullptr);
    const ChecklistIcon& icon() const { return m_icon; }
    QLabel* title() const { return m_title; }

private:
    ChecklistIcon m_icon;
    QLabel* m_title;
};

// The capsules of the dots: `count` of them, the one at `current` wide.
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
// Abbreviated weekday, hour and minutes, as the menu bar's clock writes them.
QString menuBarClockText(const QDateTime& time, const QLocale& locale);

class MenuBarPreview : public QWidget {
    Q_OBJECT
public:
    MenuBarPreview(Executor& executor, DockEdge edge, QDateTime now, QWidget* parent = nullptr);
    void setEdge(DockEdge edge);
    DockEdge edge() const { return m_edge; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF statusBox() const;

    Executor& m_executor;
    DockEdge m_edge;
    QString m_clock;
    std::optional<Instant> m_shownAt;
    AnimationTicker* m_ticker;
};

} // namespace plenthorn
