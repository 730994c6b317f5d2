#pragma once
// The text styles of every view: the font of each text role, the text colours (taken from the palette
// whenever it changes, so a theme switch reaches open views), the label maker (always plain text), and a
// one-line label that elides what does not fit.
#include <QFont>
#include <QLabel>
#include <QPalette>

#include <functional>
#include <optional>

namespace plenthorn {

// The system's text roles; sizes in points (logical pixels here).
enum class TextRole {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2
};
// Primary is the palette's text; secondary and tertiary are it at lower opacities; green and red are
// the status tints in the shade that reads on the palette's background.
enum class TextColour { primary, secondary, tertiary, accent, green, red };

double pointSize(TextRole role);
// The role's font on `base` (its family), at the role's size and weight; `weight` overrides the weight.
QFont textFont(TextRole role, const QFont& base = QFont(), std::optional<QFont::Weight> weight = {});
// The font of `base` at a size a view fixes itself (points), for the few texts that have no role.
QFont systemFont(double size, QFont::Weight weight, const QFont& base = QFont());
// The colour of `colour` for text drawn on `palette`'s window, in `group`.
QColor textColour(const QPalette& palette, TextColour colour, QPalette::ColorGroup group = QPalette::Active);

// Keeps roles of `widget`'s own palette derived from the palette it inherits: `derive` runs now and on
// every palette change, given the widget's palette to adjust and the inherited one.
void followPalette(QWidget* widget, std::function<void(QPalette& own, const QPalette& inherited)> derive);
// Runs the widget's `derive` functions again now: for when what they read besides the palette changed.
void derivePaletteAgain(QWidget* widget);
// The widget's text (window text and text roles) in `colour`, following the palette.
void setTextColour(QWidget* widget, TextColour colour);
void setTextStyle(QWidget* widget, TextRole role, TextColour colour = TextColour::primary,
                  std::optional<QFont::Weight> weight = {});

// A plain-text label in a role and colour; `wraps` breaks it over lines.
QLabel* styledLabel(const QString& text, TextRole role, TextColour colour = TextColour::primary,
                    QWidget* parent = nullptr, bool wraps = false);

// Outside text cut to at most `maxLength` characters, "…" at the end when cut.
QString boundedText(const QString& text, qsizetype maxLength = 2000);
// Outside text for a wrapping label: bounded, with a break opportunity (an invisible zero-width space) in
// every run of more than `run` characters without one, so no word can widen the layout.
QString breakableText(const QString& text, qsizetype run = 24);
// Outside text that holds paths, for a wrapping label: bounded, with a break opportunity after each
// "/" that ends a name; a name still longer than `run` also breaks after its ".", "-" and "_", and
// only a stretch without any of these breaks inside, every `run` characters.
QString breakAtSeparators(const QString& text, qsizetype run = 32);
// Outside text cut to a length that is cheap to measure and show: at most `maxLength` characters,
// "…" at the end when cut, line breaks turned into blanks (one line).
QString boundedLine(const QString& text, qsizetype maxLength = 300);

// A tooltip that shows `text` as written: tooltips take markup whenever a text looks like it, so the
// text goes in escaped, inside a paragraph that keeps its spaces.
QString plainToolTip(const QString& text);

// One line of plain text that ends in "…" when it does not fit, with the whole text as its tooltip.
// text() is the whole (bounded) text; it takes any width a layout gives it.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ElidedLabel(const QString& text, TextRole role, TextColour colour = TextColour::primary,
                QWidget* parent = nullptr);

    void setText(const QString& text);
    // What is drawn at the present width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();
};

namespace systemColour {

// The primary / secondary text colours at an opacity.
QColor primary(const QWidget& widget, double opacity = 1);
QColor secondary(const QWidget& widget, double opacity = 1);

} // namespace systemColour

} // namespace plenthorn
