#pragma once
// Three plain buttons for the Dock's edge (left, bottom, right), each a miniature screen with the Dock
// on that edge; edges the Dock cannot use are dimmed and disabled. Clicking an available edge calls
// onSelect; the selection changes only when the caller passes a new one back in.
#include "engine/dock_style.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <set>

namespace plenthorn {

// The glyph's frame and its Dock bar, in points.
QSizeF edgeGlyphSize(bool isCompact);
QRectF edgeGlyphBar(const QRectF& frame, DockEdge edge, bool isCompact);
// A screen with a Dock bar on one edge, filling `frame`.
void paintEdgeGlyph(QPainter& painter, const QRectF& frame, DockEdge edge, bool isSelected, bool isCompact,
                    const QWidget& style);

class EdgePickerButton : public QAbstractButton {
    Q_OBJECT
public:
    EdgePickerButton(DockEdge edge, bool isCompact, QWidget* parent = nullptr);
    DockEdge edge() const { return m_edge; }
    // Selected shows as the checked state (also to accessibility); clicks never toggle it.
    bool isSelected() const { return isChecked(); }
    // 1, or 0.35 while the edge is unavailable.
    double contentOpacity() const { return isEnabled() ? 1.0 : 0.35; }
    QSize sizeHint() const override;
    // Where the glyph is drawn, with room around it for the focus ring.
    QRectF glyphFrame() const;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    DockEdge m_edge;
    bool m_isCompact;
};

class EdgePicker : public QWidget {
    Q_OBJECT
public:
    EdgePicker(DockEdge selection, std::set<DockEdge> available, bool isCompact,
               std::function<void(DockEdge)> onSelect, QWidget* parent = nullptr);

    void setSelection(DockEdge selection);
    void setAvailable(std::set<DockEdge> available);
    DockEdge selection() const { return m_selection; }
    EdgePickerButton* button(DockEdge edge) const;

private:
    void refresh();

    DockEdge m_selection;
    std::set<DockEdge> m_available;
    std::function<void(DockEdge)> m_onSelect;
    std::array<EdgePickerButton*, 3> m_buttons{};
};

} // namespace plenthorn
