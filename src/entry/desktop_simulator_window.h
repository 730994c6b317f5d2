#pragma once
// Developer tool, not part of the product: draws the simulated desktop (displays, the Dock, the
// pointer) and lets a person drive it. Dragging in the drawing moves the pointer through the
// simulated pointer device, so pushes against an edge reach the event taps and the Dock.
#include "entry/simulator_geometry.h"
#include "platform/sim/desktop.h"

#include <QWidget>

class QCheckBox;

namespace plenthorn {

class DesktopCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesktopCanvas(sim::Desktop& desktop, QWidget* parent = nullptr);
    SimulatorView view() const;
    // The device moves the pointer by what the person's hand moved, from `from` to `to` (widget points).
    void movePointer(QPointF from, QPointF to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::vector<Rect> displayRects() const;

    sim::Desktop& m_desktop;
    QPointF m_lastMouse;
};

class DesktopSimulatorWindow : public QWidget {
    Q_OBJECT
public:
    explicit DesktopSimulatorWindow(sim::Desktop& desktop, QWidget* parent = nullptr);
    // `count` displays of 1920 × 1080 side by side, the first the main one.
    static void attachDefaultDisplays(sim::Desktop& desktop, int count);

    void plugDisplay();
    void unplugDisplay();
    void rearrangeDisplays();

signals:
    // The person opened the application again, as from a file browser.
    void reopenRequested();

protected:
    // Closing the tool ends the run.
    void closeEvent(QCloseEvent* event) override;

private:
    // Drawn again only when the simulated desktop says it changed: idle, the tool never wakes.
    void desktopChanged();

    sim::Desktop& m_desktop;
    DesktopCanvas* m_canvas;
    QCheckBox* m_trusted;
    QCheckBox* m_spaces;
    ArrangementSide m_side = ArrangementSide::right;
    sim::DesktopChanges::Subscription m_changes;
};

} // namespace plenthorn
