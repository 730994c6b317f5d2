/*
 * Maps text roles to fonts and text colours to colours derived from the palette, and keeps
 * widgets' colours in step with theme changes. textFont and systemFont set the pixel size and
 * weight on a base font. textColour derives each colour from the palette's window text, highlight
 * and plate colours, and for tertiary it raises the opacity until the contrast passes.
 * setTextColour attaches a PaletteFollower child that re-runs a derive function when the palette
 * or parent changes; derivePaletteAgain reaches those followers through the widget's children. The
 * string helpers bound, break and flatten outside text, and ElidedLabel paints its bounded text
 * elided to the width, with the whole text as tooltip when cut.
 */
#include "ui/text_style.h"

#include "ui/system_colours.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace plenthorn {

namespace {

using systemColour::withOpacity;

struct RoleLook {
    double size;
    QFont::Weight weight;
};

// Footnote and both caption roles share 10. The return after the switch covers values outside the
// enumeration.
RoleLook look(TextRole role) {
    switch (role) {
    case TextRole::largeTitle:
        return {26, QFont::Normal};
    case TextRole::title:
        return {22, QFont::Normal};
    case TextRole::title2:
        return {17, QFont::Normal};
    case TextRole::title3:
        return {15, QFont::Normal};
    case TextRole::headline:
        return {13, QFont::Bold};
    case TextRole::body:
        return {13, QFont::Normal};
    case TextRole::callout:
        return {12, QFont::Normal};
    case TextRole::subheadline:
        return {11, QFont::Normal};
    case TextRole::footnote:
    case TextRole::caption:
    case TextRole::caption2:
        return {10, QFont::Normal};
    }
    return {13, QFont::Normal};
}

// A window lightness below one half counts as dark; this picks the green and red shades.
bool isDark(const QPalette& palette, QPalette::ColorGroup group) {
    return palette.color(group, QPalette::Window).lightnessF() < 0.5;
}

// The text at half opacity, or as little more as it takes to read on the window and on the plates
// drawn on it.
QColor tertiaryText(const QPalette& palette, QPalette::ColorGroup group) {
    const QColor text = palette.color(group, QPalette::WindowText);
    // The disabled colour skips the contrast search and stays at exactly half opacity.
    if (group == QPalette::Disabled)
        return withOpacity(text, 0.5);
    const QColor window = palette.color(group, QPalette::Window);
    const QColor plate = systemColour::plateUnder(palette, group);
    const auto reads = [&](double opacity) {
        return systemColour::contrastRatio(systemColour::composite(withOpacity(text, opacity), window),
                                           window) >= systemColour::textRatio &&
               systemColour::contrastRatio(systemColour::composite(withOpacity(text, opacity), plate),
                                           plate) >= systemColour::textRatio;
    };
    double opacity = 0.5;
    // Steps up by 0.01 from 0.5 until the text passes textRatio both on the window and on the
    // plate. If 0.62 is the first to pass, that is the result. Floating-point steps can pass 1
    // before the loop stops, so std::min caps the result.
    while (opacity < 1 && !reads(opacity))
        opacity += 0.01;
    return withOpacity(text, std::min(opacity, 1.0));
}

// Re-derives the widget's own roles whenever what it inherits changes; Qt keeps roles a widget set
// itself, so without this they would keep the colours of the theme they were made in.
class PaletteFollower : public QObject {
public:
    using Derive = std::function<void(QPalette&, const QPalette&)>;
    // Parented to the widget, so it is destroyed with it. apply() runs at once, so the derived
    // roles hold from the start.
    PaletteFollower(QWidget* widget, Derive derive)
        : QObject(widget), m_widget(widget), m_derive(std::move(derive)) {
        widget->installEventFilter(this);
        apply();
    }

    // m_applying ignores the PaletteChange that apply()'s own setPalette sends, which would
    // otherwise re-enter apply(). ParentChange is watched because the inherited palette comes from
    // the parent. Returning false lets the widget still handle the event.
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (!m_applying && (type == QEvent::PaletteChange || type == QEvent::ParentChange))
            apply();
        return false;
    }

    void apply() {
        // A window inherits the application palette for its class; any other widget inherits its
        // parent's palette.
        const QWidget* parent = m_widget->isWindow() ? nullptr : m_widget->parentWidget();
        const QPalette inherited = parent ? parent->palette() : QApplication::palette(m_widget);
        // Starts from the widget's current palette, so roles that derive leaves alone keep their
        // values.
        QPalette own = m_widget->palette();
        m_derive(own, inherited);
        m_applying = true;
        m_widget->setPalette(own);
        m_applying = false;
    }

private:
    QWidget* m_widget;
    Derive m_derive;
    bool m_applying = false;
};

// All three colour groups are derived, so the colour also holds in inactive windows and disabled
// widgets.
constexpr QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

} // namespace

double pointSize(TextRole role) {
    return look(role).size;
}

// Points are logical pixels here, as in every other size of the views.
QFont textFont(TextRole role, const QFont& base, std::optional<QFont::Weight> weight) {
    const RoleLook l = look(role);
    return systemFont(l.size, weight.value_or(l.weight), base);
}

QFont systemFont(double size, QFont::Weight weight, const QFont& base) {
    QFont font = base;
    // The size is truncated to whole pixels; for example, 12.7 becomes 12.
    font.setPixelSize(static_cast<int>(size));
    font.setWeight(weight);
    return font;
}

QColor textColour(const QPalette& palette, TextColour colour, QPalette::ColorGroup group) {
    const QColor text = palette.color(group, QPalette::WindowText);
    const bool dark = isDark(palette, group);
    switch (colour) {
    case TextColour::primary:
        return text;
    case TextColour::secondary:
        return withOpacity(text, 0.65);
    case TextColour::tertiary:
        return tertiaryText(palette, group);
    case TextColour::accent:
        // accent, green and red each pass their tint through nearestReadable against the plate
        // under the text.
        return systemColour::nearestReadable(palette.color(group, QPalette::Highlight),
                                             systemColour::plateUnder(palette, group));
    case TextColour::green: // the plain system green is too faint to read on a light background
        return systemColour::nearestReadable(dark ? QColor(48, 209, 88) : QColor(36, 138, 61),
                                             systemColour::plateUnder(palette, group));
    case TextColour::red:
        return systemColour::nearestReadable(dark ? QColor(255, 69, 58) : QColor(215, 0, 21),
                                             systemColour::plateUnder(palette, group));
    }
    return text;
}

void followPalette(QWidget* widget, std::function<void(QPalette&, const QPalette&)> derive) {
    // The follower is owned by the widget through its QObject parent. Each call adds another
    // follower.
    new PaletteFollower(widget, std::move(derive));
}

// Only direct children are searched, so followers attached to descendant widgets are not rerun.
void derivePaletteAgain(QWidget* widget) {
    for (QObject* child : widget->children())
        if (auto* follower = dynamic_cast<PaletteFollower*>(child))
            follower->apply();
}

void setTextColour(QWidget* widget, TextColour colour) {
    // Primary attaches no follower, so the widget keeps inheriting its text colour unchanged.
    if (colour == TextColour::primary)
        return; // inherited as it is
    followPalette(widget, [colour](QPalette& own, const QPalette& inherited) {
        for (const auto group : groups) {
            // Colours are taken from the inherited palette, never the widget's own, so repeated
            // derives do not compound opacity. Both WindowText and Text are set, covering labels
            // and text views alike.
            const QColor c = textColour(inherited, colour, group);
            own.setColor(group, QPalette::WindowText, c);
            own.setColor(group, QPalette::Text, c);
        }
    });
}

void setTextStyle(QWidget* widget, TextRole role, TextColour colour, std::optional<QFont::Weight> weight) {
    // Builds on the widget's current font, so its family is kept.
    widget->setFont(textFont(role, widget->font(), weight));
    setTextColour(widget, colour);
}

QLabel* styledLabel(const QString& text, TextRole role, TextColour colour, QWidget* parent, bool wraps) {
    auto* label = new QLabel(parent);
    // Plain text, so outside text is never parsed as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wraps);
    setTextStyle(label, role, colour);
    return label;
}

QString boundedText(const QString& text, qsizetype maxLength) {
    if (text.size() <= maxLength)
        return text;
    // Keeps maxLength - 1 characters plus the ellipsis. If the cut would end on a high surrogate,
    // that surrogate is dropped too. For example, with maxLength 5 and a surrogate pair at indices
    // 3 and 4, cut drops from 4 to 3.
    qsizetype cut = maxLength - 1;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return text.left(cut) + u'…';
}

QString breakableText(const QString& text, qsizetype run) {
    const QString bounded = boundedText(text);
    QString out;
    // Room is reserved for at most one extra break per `run` characters.
    out.reserve(bounded.size() + bounded.size() / run);
    qsizetype unbroken = 0;
    for (const QChar c : bounded) {
        // Counts characters since the last space or hyphen. Past `run`, a zero-width space goes
        // before the character and the count restarts at 1. With run 3, "abcdefg" becomes "abc",
        // break, "def", break, "g". A low surrogate never takes the break, so a pair is never
        // split.
        unbroken = c.isSpace() || c == u'-' ? 0 : unbroken + 1;
        if (unbroken > run && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            unbroken = 1;
        }
        out += c;
    }
    return out;
}

namespace {

constexpr QChar zeroWidthSpace(0x200B);

// `text` cut after each of `marks` that follows something, each piece keeping its mark.
QStringList splitAfter(const QString& text, QStringView marks) {
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (i > start && marks.contains(text.at(i))) {
            pieces << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    pieces << text.mid(start);
    return pieces;
}

QString breakName(const QString& name, qsizetype run) {
    // Names within `run` stay whole. Longer ones are split after ".", "-" or "_", and only pieces
    // still longer than `run` get breaks inside.
    if (name.size() <= run)
        return name;
    QStringList parts = splitAfter(name, u".-_");
    for (QString& part : parts)
        if (part.size() > run)
            part = breakableText(part, run);
    return parts.join(zeroWidthSpace);
}

} // namespace

QString breakAtSeparators(const QString& text, qsizetype run) {
    // Splits on plain spaces only. For example, "/home/user/file.txt" splits after each slash into
    // "/home/", "user/" and "file.txt", which are then joined with zero-width spaces.
    QStringList words = boundedText(text).split(u' ');
    for (QString& word : words) {
        QStringList names = splitAfter(word, u"/");
        for (QString& name : names)
            name = breakName(name, run);
        word = names.join(zeroWidthSpace);
    }
    return words.join(u' ');
}

QString boundedLine(const QString& text, qsizetype maxLength) {
    QString line = boundedText(text, maxLength);
    // Replaces in place, so the bounded length is unchanged.
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return line;
}

QString plainToolTip(const QString& text) {
    // Escaping keeps Qt from detecting markup; pre-wrap keeps runs of spaces and the line breaks.
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Wrapping is off because paintEvent elides to a single line.
    setWordWrap(false);
}

ElidedLabel::ElidedLabel(const QString& text, TextRole role, TextColour colour, QWidget* parent)
    : ElidedLabel(parent) {
    setTextStyle(this, role, colour);
    setText(text);
}

void ElidedLabel::setText(const QString& text) {
    // QLabel::setText is not virtual, so the bounding and the tooltip update happen only when
    // setText is called on an ElidedLabel.
    QLabel::setText(boundedLine(text));
    updateToolTip();
    update();
}

QString ElidedLabel::shownText() const {
    // Elided against the contents width at each call; isElided compares the result with text().
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// Any width will do: what does not fit is elided.
QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    // One ellipsis wide plus the margins, so a layout may shrink the label to nearly nothing.
    return {fontMetrics().horizontalAdvance(u'…') + m.left() + m.right(), sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Replaces QLabel's own painting. It draws with the foreground role and the enabled state, so
    // colours set by the follower apply.
    style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // The tooltip depends on the width and the font, so it is recomputed on resize and on font
    // change; setText covers text changes.
    updateToolTip();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateToolTip();
}

void ElidedLabel::updateToolTip() {
    setToolTip(isElided() ? plainToolTip(text()) : QString());
}

QColor systemColour::primary(const QWidget& widget, double opacity) {
    // The opacity is applied on top of the role colour from the Active group; secondary's 0.65
    // multiplies with it.
    return withOpacity(textColour(widget.palette(), TextColour::primary), opacity);
}

QColor systemColour::secondary(const QWidget& widget, double opacity) {
    return withOpacity(textColour(widget.palette(), TextColour::secondary), opacity);
}

} // namespace plenthorn
