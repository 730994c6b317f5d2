#pragma once
// Developer tool, not part of the product: draws the simulated desktop (displays with their desktop
// pictures, the Dock, the pointer) and lets a person drive it. Dragging in the drawing moves the
// pointer through the simulated pointer device, so pushes against an edge reach the event taps and
// the Dock.
#include "entry/simulator_geometry.h"
#include "platform/sim/desktop.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QPainter;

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
    void drawDisplay(QPainter& p, const sim::SimDisplay& display, const QRectF& r, bool isMain);
    // A small copy of a picture file, read once; null when it cannot be read.
    const QImage& picture(const QUrl& url);

    sim::Desktop& m_desktop;
    QPointF m_lastMouse;
    std::map<QString, QImage> m_pictures;
};

class DesktopSimulatorWindow : public QWidget {
    Q_OBJECT
public:
    // `pictures`: the desktop pictures that displays get, in turn, and that "Next desktop picture"
    // goes through.
    explicit DesktopSimulatorWindow(sim::Desktop& desktop, std::vector<QUrl> pictures = {},
                                    QWidget* parent = nullptr);
    // `count` displays of 1920 × 1080 side by side, the first the main one, each with the next of
    // `pictures`.
    static void attachDefaultDisplays(sim::Desktop& desktop, int count,
                                      const std::vector<QUrl>& pictures = {});

    void plugDisplay();
    void unplugDisplay();
    void rearrangeDisplays();
    // The display under the pointer shows the next picture.
    void showNextPicture();
    // How slow the Dock is to come back: the seconds until the system launches it again after it
    // ended, and until it shows its bar after a launch.
    QDoubleSpinBox* relaunchDelay() const { return m_relaunchDelay; }
    QDoubleSpinBox* barDelay() const { return m_barDelay; }

Q_SIGNALS:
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
    QCheckBox* m_reduceMotion;
    QDoubleSpinBox* m_relaunchDelay;
    QDoubleSpinBox* m_barDelay;
    std::vector<QUrl> m_pictures;
    ArrangementSide m_side = ArrangementSide::right;
    sim::DesktopChanges::Subscription m_changes;
};

} // namespace plenthorn
