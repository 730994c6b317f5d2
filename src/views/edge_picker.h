#pragma once
// Three plain buttons for the Dock's edge (left, bottom, right), each a miniature screen with the Dock
// on that edge; edges the Dock cannot use are dimmed and disabled. Clicking an available edge calls
// onSelect; the selection changes only when the caller passes a new one back in. A new selection or
// new available edges ease in and out over 0.18 s while the picker is shown.
#include "engine/dock_style.h"
#include "platform/executor.h"
#include "ui/motion.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <set>

namespace plenthorn {

class AnimationTicker;

// The glyph's frame and its Dock bar, in points.
QSizeF edgeGlyphSize(bool isCompact);
QRectF edgeGlyphBar(const QRectF& frame, DockEdge edge, bool isCompact);
// A screen with a Dock bar on one edge, filling `frame`; `selected` 0 draws it plain, 1 selected, and
// the values between on the way from one to the other.
void paintEdgeGlyph(QPainter& painter, const QRectF& frame, DockEdge edge, double selected, bool isCompact,
                    const QWidget& style);

class EdgePickerButton : public QAbstractButton {
    Q_OBJECT
public:
    static Motion changeMotion() { return Motion::easeInOut(0.18); }

    // `executor` gives the change its clock; it must outlive the button.
    EdgePickerButton(Executor& executor, DockEdge edge, bool isCompact, QWidget* parent = nullptr);
    DockEdge edge() const { return m_edge; }
    // Selected shows as the checked state (also to accessibility); clicks never toggle it.
    bool isSelected() const { return isChecked(); }
    // Sets both at once; `animated` eases the look from where it is now.
    void setState(bool isSelected, bool isAvailable, bool animated);
    // At `t`: how selected the glyph looks (0…1), and its opacity (1, or 0.35 while unavailable).
    double selectedAt(Instant t) const { return m_selected.valueAt(t); }
    double contentOpacityAt(Instant t) const { return 0.35 + 0.65 * m_available.valueAt(t); }
    double contentOpacity() const;
    QSize sizeHint() const override;
    // Where the glyph is drawn, with room around it for the focus ring.
    QRectF glyphFrame() const;

protected:
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Executor& m_executor;
    DockEdge m_edge;
    bool m_isCompact;
    Tween m_selected;
    Tween m_available = Tween::at(1);
    AnimationTicker* m_ticker;
};

class EdgePicker : public QWidget {
    Q_OBJECT
public:
    // `executor` gives the changes their clock; it must outlive the picker.
    EdgePicker(Executor& executor, DockEdge selection, std::set<DockEdge> available, bool isCompact,
               std::function<void(DockEdge)> onSelect, QWidget* parent = nullptr);

    void setSelection(DockEdge selection);
    void setAvailable(std::set<DockEdge> available);
    DockEdge selection() const { return m_selection; }
    EdgePickerButton* button(DockEdge edge) const;

private:
    void refresh(bool animated);

    DockEdge m_selection;
    std::set<DockEdge> m_available;
    std::function<void(DockEdge)> m_onSelect;
    std::array<EdgePickerButton*, 3> m_buttons{};
};

} // namespace plenthorn
