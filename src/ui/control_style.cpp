/*
 * A proxy style that paints check boxes, push-button panels, line-edit frames, focus rectangles
 * and sliders itself, and hands every other element to the base style. Check-box indicators are
 * enlarged by focusRoom on each side, and the slider knob is drawn focusRoom inside its handle, so
 * focus rings fit around both. Push buttons get their ring in drawControl after the base has
 * painted them, and their focus-rect primitive is suppressed. Every painter here draws its ring
 * through paintFocusRing.
 */
#include "ui/control_style.h"

#include "ui/system_colours.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace plenthorn {

namespace {

using namespace systemColour;

// Room around a check box's box and a slider's knob for the focus ring: a clear line, then the ring.
constexpr int focusRoom = 3;

// A ring needs both focus and State_KeyboardFocusChange, so focus without that flag shows none.
bool showsFocus(const QStyleOption& option) {
    return option.state.testFlag(QStyle::State_HasFocus) &&
           option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

QColor fillOf(const QStyleOption& option, QPalette::ColorRole role) {
    QColor fill = option.palette.color(role);
    // A pressed control's fill shifts toward the middle: a dark fill (lightness under 0.5) is
    // lightened by lighter(130), a light one darkened by darker(112).
    if (option.state.testFlag(QStyle::State_Sunken))
        fill = fill.lightnessF() < 0.5 ? fill.lighter(130) : fill.darker(112);
    return fill;
}

void paintCheckBox(const QStyleOption& option, QPainter& p) {
    // The indicator rect carries focusRoom on each side, and the extra 0.5 places the 1-pixel
    // outline on pixel centres. For example, a 20-pixel rect gives a box from 3.5 to 16.5, 13
    // wide.
    const QRectF box =
        QRectF(option.rect).adjusted(focusRoom + 0.5, focusRoom + 0.5, -focusRoom - 0.5, -focusRoom - 0.5);
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const bool on = option.state.testFlag(QStyle::State_On);
    const bool partly = option.state.testFlag(QStyle::State_NoChange);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!enabled)
        p.setOpacity(0.45);
    const QColor mark = accentFill(option.palette);
    p.setPen(QPen(on || partly ? mark : controlOutline(option.palette), 1));
    p.setBrush(on || partly ? mark : fillOf(option, QPalette::Base));
    p.drawRoundedRect(box, 3, 3);
    const QColor tick = option.palette.color(QPalette::HighlightedText);
    if (on) {
        QPainterPath path;
        // The tick's three points are fractions of the box, so it scales with it. Its stroke is an
        // eighth of the box width but at least 1.5: a 13-pixel box gives 1.625.
        path.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
        path.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
        path.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.3);
        p.setPen(QPen(tick, std::max(1.5, box.width() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else if (partly) {
        p.setPen(QPen(tick, std::max(1.5, box.width() / 8), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(box.left() + box.width() * 0.27, box.center().y()),
                   QPointF(box.right() - box.width() * 0.27, box.center().y()));
    }
    p.restore();
    if (showsFocus(option))
        paintFocusRing(p, option.rect, 3 + focusRoom, option.palette);
}

void paintButtonPanel(const QStyleOption& option, QPainter& p, const QWidget* widget) {
    const QRectF panel = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(controlOutline(option.palette), 1));
    p.setBrush(fillOf(option, QPalette::Button));
    p.drawRoundedRect(panel, 4, 4);
    p.restore();
    // A push button gets its ring with its label (flat ones have no panel).
    if (showsFocus(option) && !qobject_cast<const QPushButton*>(widget))
        paintFocusRing(p, option.rect, 4, option.palette);
}

void paintTextFrame(const QStyleOption& option, QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(controlOutline(option.palette), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.restore();
    // Unlike the other controls, text fields show the ring on any focus, not only keyboard focus.
    if (option.state.testFlag(QStyle::State_HasFocus))
        paintFocusRing(p, option.rect, 3, option.palette);
}

// A focus rectangle on whatever the widget draws under it: the focus mark where it stands out, else
// the colour of selected text (on a selected row's fill).
void paintFocusRect(const QStyleOptionFocusRect& option, QPainter& p) {
    if (!option.state.testFlag(QStyle::State_KeyboardFocusChange))
        return;
    QPalette palette = option.palette;
    // A background colour the widget supplies, such as a selected row's fill, is what the ring
    // must stand out from; otherwise the window colour is used.
    const QColor behind =
        option.backgroundColor.isValid() ? option.backgroundColor : palette.color(QPalette::Window);
    // readableOn is asked for 3:1 against that background. If the result still measures under 3:1,
    // the selected-text colour is taken instead.
    QColor ring = readableOn(focusMark(palette), behind, 3);
    if (contrastRatio(ring, behind) < 3)
        ring = palette.color(QPalette::HighlightedText);
    // The copied palette carries the background and the chosen colour as the active highlight;
    // paintFocusRing then draws in focusMark of this palette.
    palette.setColor(QPalette::Window, behind);
    palette.setColor(QPalette::Active, QPalette::Highlight, ring);
    paintFocusRing(p, option.rect, 3, palette);
}

void paintSlider(const QStyleOptionSlider& option, QPainter& p, const QStyle& style, const QWidget* widget) {
    // Geometry comes through this style, whose subControlRect is the base style's.
    const QRect groove = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, widget);
    const QRect handle = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, widget);
    const bool horizontal = option.orientation == Qt::Horizontal;
    const double thickness = 4;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!option.state.testFlag(QStyle::State_Enabled))
        p.setOpacity(0.45);
    const QPointF centre = QRectF(handle).center();
    QRectF track =
        horizontal
            ? QRectF(groove.left(), QRectF(groove).center().y() - thickness / 2, groove.width(), thickness)
            : QRectF(QRectF(groove).center().x() - thickness / 2, groove.top(), thickness, groove.height());
    p.setPen(Qt::NoPen);
    p.setBrush(controlOutline(option.palette));
    p.drawRoundedRect(track, thickness / 2, thickness / 2);
    // The filled part runs from the track's start to the knob's centre: from the left when
    // horizontal, from the knob down to the bottom when vertical.
    QRectF done = track;
    if (horizontal)
        done.setRight(centre.x());
    else
        done.setTop(centre.y());
    p.setBrush(accentFill(option.palette));
    p.drawRoundedRect(done, thickness / 2, thickness / 2);
    // The knob's diameter is the handle's shorter side less focusRoom on each side: a 20×20 handle
    // gives d = 14.
    const double d = std::min(handle.width(), handle.height()) - 2 * focusRoom;
    const QRectF knob(centre.x() - d / 2, centre.y() - d / 2, d, d);
    p.setPen(QPen(controlOutline(option.palette), 1));
    p.setBrush(fillOf(option, QPalette::Base));
    p.drawEllipse(knob);
    p.restore();
    if (showsFocus(option))
        paintFocusRing(p, knob.adjusted(-focusRoom, -focusRoom, focusRoom, focusRoom), d / 2 + focusRoom,
                       option.palette);
}

} // namespace

// The pen is centred on its path, so the rect is inset by half the width to keep the stroke inside
// it, and the radius shrinks by as much (never below 0). For example, width 2 and radius 4 give a
// 1-pixel inset and radius 3.
void paintFocusRing(QPainter& p, const QRectF& rect, double radius, const QPalette& palette, double width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(focusMark(palette), width));
    p.setBrush(Qt::NoBrush);
    const double inset = width / 2;
    p.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset),
                      std::max(0.0, radius - inset));
    p.restore();
}

ControlStyle::ControlStyle() = default;

ControlStyle::ControlStyle(QStyle* base) : QProxyStyle(base) {}

int ControlStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    // Each handled case paints completely and returns, so the base style never draws beneath it.
    // Other elements, and focus rects whose option is not a QStyleOptionFocusRect, fall through to
    // the base.
    switch (element) {
    case PE_IndicatorCheckBox:
        return paintCheckBox(*option, *painter);
    case PE_PanelButtonCommand:
        return paintButtonPanel(*option, *painter, widget);
    case PE_FrameLineEdit:
        return paintTextFrame(*option, *painter);
    case PE_FrameFocusRect:
        if (qobject_cast<const QPushButton*>(widget))
            return; // its ring goes round the whole button
        if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option))
            return paintFocusRect(*focus, *painter);
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ControlStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    // The ring goes on after the base has painted the whole button, so it lies over panel and
    // label.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && showsFocus(*option))
        paintFocusRing(*painter, option->rect, 4, option->palette);
}

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    // Indicators grow by focusRoom on each side (a base of 16 gives 22); paintCheckBox insets by
    // the same room again.
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
        return base + 2 * focusRoom;
    return base;
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    if (control == CC_Slider)
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option))
            return paintSlider(*slider, *painter, *this, widget);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void installControlStyle() {
    // Checking the current style first keeps a repeated call from stacking a second proxy;
    // QApplication takes ownership of the new style.
    if (!qobject_cast<ControlStyle*>(QApplication::style()))
        QApplication::setStyle(new ControlStyle);
}

} // namespace plenthorn
