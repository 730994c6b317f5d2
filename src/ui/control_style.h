#pragma once
// The look of the standard controls in every window: the platform's style, with check boxes, buttons,
// sliders, text fields and focus marks drawn so that each control's outline and its focus stand out
// at 3:1 from the window behind them in any theme (the platform's own fade into a dark window).
#include <QProxyStyle>

namespace plenthorn {

class ControlStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the application's default style, or over `base` (taken).
    ControlStyle();
    explicit ControlStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    // Dialog buttons carry no symbols: a theme's red cross on "Cancel" would mark the safe choice as
    // the dangerous one.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Makes ControlStyle the application's style, once.
void installControlStyle();

// A focus ring of `width` just inside `rect`, rounded by `radius`, in the palette's focus mark.
void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette,
                    double width = 2);

} // namespace plenthorn
