/*
 * Lays out and paints the edge picker: free functions place and draw a miniature screen glyph,
 * EdgePickerButton shows one edge through two tweens (selection and availability), and EdgePicker
 * owns one button per entry of allDockEdges. Clicks only report an edge through onSelect; the look
 * changes when the caller calls setSelection or setAvailable, both of which go through refresh.
 * Each button's AnimationTicker is given a check on whether either tween still runs at the
 * executor's time.
 */
#include "views/edge_picker.h"

#include "platform/executor.h"
#include "ui/animation_ticker.h"
#include "ui/control_style.h"
#include "ui/return_key.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"
#include "views/inner_stroke.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace plenthorn {

namespace {

constexpr double labelSpacing = 6;
// Room around the glyph for the focus ring: a clear line, then the ring.
constexpr int glyphFocusRoom = 3;

QFont captionFont(const QWidget& widget) {
    return textFont(TextRole::caption, widget.font());
}

QString unavailableTip() {
    return QCoreApplication::translate("EdgePicker",
                                       "This edge touches another display, so the Dock can’t sit here.");
}

} // namespace

QSizeF edgeGlyphSize(bool isCompact) {
    return isCompact ? QSizeF(32, 22) : QSizeF(58, 38);
}

// Centres the bar along its edge, `inset` points in from it. Example: a regular 58×38 frame at the
// origin, bottom edge, gives a bar from x 14 to 44 and y 29.5 to 34.
QRectF edgeGlyphBar(const QRectF& frame, DockEdge edge, bool isCompact) {
    const double inset = isCompact ? 3 : 4;
    const QSizeF horizontal = isCompact ? QSizeF(16, 3) : QSizeF(30, 4.5);
    const QSizeF vertical = isCompact ? QSizeF(3, 11) : QSizeF(4.5, 20);
    const QPointF c = frame.center();
    switch (edge) {
    case DockEdge::bottom:
        return QRectF(c.x() - horizontal.width() / 2, frame.bottom() - inset - horizontal.height(),
                      horizontal.width(), horizontal.height());
    case DockEdge::left:
        return QRectF(frame.left() + inset, c.y() - vertical.height() / 2, vertical.width(),
                      vertical.height());
    case DockEdge::right:
        // Right falls through to the right-edge bar below, so every path returns a rectangle.
        break;
    }
    return QRectF(frame.right() - inset - vertical.width(), c.y() - vertical.height() / 2, vertical.width(),
                  vertical.height());
}

void paintEdgeGlyph(QPainter& p, const QRectF& frame, DockEdge edge, double selected, bool isCompact,
                    const QWidget& style) {
    // The accent and the outline as deep as they need to be to stand out from the window.
    const QColor accent = systemColour::accentFill(style.palette());
    const double radius = isCompact ? 4.5 : 6;
    // The outline goes from 1 point plain to 2 (1.5 compact) fully selected; at 0.5 a regular
    // glyph's line is 1.5.
    const double line = 1 + ((isCompact ? 1.5 : 2) - 1) * selected;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(systemColour::mixed(systemColour::primary(style, 0.05),
                                   systemColour::withOpacity(accent, 0.14), selected));
    p.drawRoundedRect(frame, radius, radius);
    const QRectF bar = edgeGlyphBar(frame, edge, isCompact);
    // Half the short side rounds the bar's ends into a capsule.
    const double capsule = std::min(bar.width(), bar.height()) / 2;
    p.setBrush(systemColour::mixed(systemColour::secondary(style, 0.55), accent, selected));
    p.drawRoundedRect(bar, capsule, capsule);
    // Drawn last and wholly inside the frame, so the border never reaches past the glyph's rounded
    // shape.
    strokeInside(p, frame, radius, line,
                 systemColour::mixed(systemColour::controlOutline(style.palette()), accent, selected));
    p.restore();
}

EdgePickerButton::EdgePickerButton(Executor& executor, DockEdge edge, bool isCompact, QWidget* parent)
    : QAbstractButton(parent), m_executor(executor), m_edge(edge), m_isCompact(isCompact),
      m_ticker(new AnimationTicker(this, [this] {
          const Instant now = m_executor.now();
          return m_selected.isRunning(now) || m_available.isRunning(now);
      })) {
    // Checkable so setChecked in setState shows the selection; the empty nextCheckState keeps
    // clicks from changing it.
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(displayName(edge));
    setText(displayName(edge));
}

void EdgePickerButton::setState(bool isSelected, bool isAvailable, bool animated) {
    setChecked(isSelected);
    setEnabled(isAvailable);
    const Instant now = m_executor.now();
    // Animated changes retarget from the tween's present value, so a change during another eases
    // on from where it is; otherwise the tween jumps to 0 or 1.
    const auto move = [&](Tween& tween, bool on) {
        if (animated)
            tween.retarget(on ? 1 : 0, now, changeMotion());
        else
            tween = Tween::at(on ? 1 : 0);
    };
    move(m_selected, isSelected);
    move(m_available, isAvailable);
    m_ticker->kick();
}

double EdgePickerButton::contentOpacity() const {
    return contentOpacityAt(m_executor.now());
}

QSize EdgePickerButton::sizeHint() const {
    const QSizeF glyph = edgeGlyphSize(m_isCompact);
    // Glyph plus glyphFocusRoom on each side: regular 58×38 becomes 64×44, compact 32×22 becomes
    // 38×28.
    const QSize ringed(static_cast<int>(glyph.width()) + 2 * glyphFocusRoom,
                       static_cast<int>(glyph.height()) + 2 * glyphFocusRoom);
    if (m_isCompact)
        return ringed;
    const QFontMetrics metrics(captionFont(*this));
    const int width = std::max(ringed.width(), metrics.horizontalAdvance(text()));
    // glyphFocusRoom is taken back once because the label starts labelSpacing below the glyph
    // itself, as paintEvent places it. Example: 44 + 6 − 3 + a 13-point caption gives 60.
    return QSize(width, ringed.height() + static_cast<int>(labelSpacing) - glyphFocusRoom + metrics.height());
}

QRectF EdgePickerButton::glyphFrame() const {
    const QSizeF glyph = edgeGlyphSize(m_isCompact);
    // Pushed down by glyphFocusRoom so the ring drawn around the frame stays inside the widget.
    return QRectF(QPointF((width() - glyph.width()) / 2, glyphFocusRoom), glyph);
}

// Return runs a choice too, as it does a tile or a row of the panel.
void EdgePickerButton::keyPressEvent(QKeyEvent* event) {
    if (isPlainReturn(*event)) {
        click();
        return;
    }
    // Other keys, Space among them, keep QAbstractButton's handling.
    QAbstractButton::keyPressEvent(event);
}

void EdgePickerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Instant now = m_executor.now();
    const double selected = selectedAt(now);
    // The painter's opacity dims glyph, ring and label alike, down to 0.35 while unavailable.
    p.setOpacity(contentOpacityAt(now));
    const QRectF frame = glyphFrame();
    paintEdgeGlyph(p, frame, m_edge, selected, m_isCompact, *this);
    if (hasFocus())
        paintFocusRing(p, frame.adjusted(-glyphFocusRoom, -glyphFocusRoom, glyphFocusRoom, glyphFocusRoom),
                       (m_isCompact ? 4.5 : 6) + glyphFocusRoom, palette());
    if (m_isCompact)
        return;
    p.setFont(captionFont(*this));
    p.setPen(systemColour::mixed(systemColour::secondary(*this), systemColour::primary(*this), selected));
    const double top = frame.bottom() + labelSpacing;
    p.drawText(QRectF(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop, text());
}

EdgePicker::EdgePicker(Executor& executor, DockEdge selection, std::set<DockEdge> available, bool isCompact,
                       std::function<void(DockEdge)> onSelect, QWidget* parent)
    : QWidget(parent), m_selection(selection), m_available(std::move(available)),
      m_onSelect(std::move(onSelect)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(isCompact ? 6 : 12);
    // Each button sits at its edge's index in allDockEdges, which button() relies on.
    for (size_t i = 0; i < allDockEdges.size(); ++i) {
        const DockEdge edge = allDockEdges[i];
        m_buttons[i] = new EdgePickerButton(executor, edge, isCompact, this);
        row->addWidget(m_buttons[i], 0, Qt::AlignVCenter);
        // Only reports the edge; the selection stays until the caller passes it back through
        // setSelection.
        connect(m_buttons[i], &QAbstractButton::clicked, this, [this, edge] {
            if (m_onSelect)
                m_onSelect(edge);
        });
    }
    // Set without animation so the first look does not ease in.
    refresh(false);
}

void EdgePicker::setSelection(DockEdge selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    // Animates only while visible; a hidden picker jumps, so it is settled when shown.
    refresh(isVisible());
}

void EdgePicker::setAvailable(std::set<DockEdge> available) {
    if (available == m_available)
        return;
    m_available = std::move(available);
    refresh(isVisible());
}

EdgePickerButton* EdgePicker::button(DockEdge edge) const {
    return m_buttons[static_cast<size_t>(std::find(allDockEdges.begin(), allDockEdges.end(), edge) -
                                         allDockEdges.begin())];
}

void EdgePicker::refresh(bool animated) {
    for (EdgePickerButton* b : m_buttons) {
        const bool available = m_available.contains(b->edge());
        b->setState(b->edge() == m_selection, available, animated);
        // A disabled edge's tooltip says why it is unavailable instead of naming it.
        b->setToolTip(available ? displayName(b->edge()) : unavailableTip());
    }
}

} // namespace plenthorn
