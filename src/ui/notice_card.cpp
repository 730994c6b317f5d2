#include "ui/notice_card.h"

#include "ui/control_style.h"
#include "ui/literal_title.h"
#include "ui/symbol_tile.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenthorn {

namespace {

constexpr SymbolTileLook noticeTile{32, 8, 17};

// Paints a prominent button as a filled capsule of the accent colour: the style's own bevel lightens
// the fill until white text no longer reads on it.
class ProminentPainter : public QObject {
public:
    explicit ProminentPainter(QPushButton* button) : QObject(button), m_button(button) {
        button->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || !m_button->property("prominent").toBool())
            return false;
        paint();
        return true;
    }

private:
    void paint() {
        QPainter p(m_button);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = m_button->palette();
        const bool enabled = m_button->isEnabled();
        // The accent as deep as it needs to be to stand out from the window (its rim), and for the
        // text to read on it (within).
        QColor rim = enabled ? systemColour::accentFill(pal) : QColor(128, 128, 128, 90);
        QColor fill = enabled ? systemColour::prominentFill(pal) : rim;
        if (m_button->isDown()) {
            rim = rim.darker(115);
            fill = fill.darker(115);
        }
        // With the focus, a ring at the edge, parted from the fill by a clear line.
        const bool focused =
            m_button->hasFocus() && m_button->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        const QRectF edge(m_button->rect());
        p.setPen(Qt::NoPen);
        const double inset = focused ? 3 : 1;
        p.setBrush(rim);
        p.drawRoundedRect(edge.adjusted(inset, inset, -inset, -inset), 7 - inset, 7 - inset);
        p.setBrush(fill);
        const double inner = inset + 1;
        p.drawRoundedRect(edge.adjusted(inner, inner, -inner, -inner), 7 - inner, 7 - inner);
        if (focused)
            paintFocusRing(p, edge, 7, pal);
        p.setPen(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.setFont(m_button->font());
        p.drawText(m_button->rect(), Qt::AlignCenter | Qt::TextShowMnemonic, m_button->text());
    }

    QPushButton* m_button;
};

// The button's fill and text from what it inherits: the accent and its text when prominent (a
// disabled one keeps the standard look), else the standard button colours.
void deriveButton(const QPushButton* button, QPalette& own, const QPalette& inherited) {
    const bool prominent = isProminent(button);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool accent = prominent && group != QPalette::Disabled;
        own.setColor(group, QPalette::Button,
                     inherited.color(group, accent ? QPalette::Highlight : QPalette::Button));
        own.setColor(group, QPalette::ButtonText,
                     inherited.color(group, accent ? QPalette::HighlightedText : QPalette::ButtonText));
    }
}

} // namespace

// Palette roles rather than a style sheet: a style sheet keeps the colours of the theme it was
// polished in, and the look changes whenever the palette does.
void setProminent(QPushButton* button, bool prominent) {
    const bool following = button->property("prominent").isValid();
    button->setProperty("prominent", prominent);
    if (following) {
        derivePaletteAgain(button);
        return;
    }
    new ProminentPainter(button);
    followPalette(
        button, [button](QPalette& own, const QPalette& inherited) { deriveButton(button, own, inherited); });
}

bool isProminent(const QPushButton* button) {
    return button->property("prominent").toBool();
}

void setDestructive(QPushButton* button) {
    button->setProperty("destructive", true);
    button->setAccessibleDescription(QCoreApplication::translate("NoticeCard", "Destructive"));
    followPalette(button, [](QPalette& own, const QPalette& inherited) {
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor face = inherited.color(group, QPalette::Button);
            own.setColor(group, QPalette::ButtonText,
                         systemColour::readableOn(textColour(inherited, TextColour::red, group), face,
                                                  systemColour::textRatio));
        }
    });
}

bool isDestructive(const QPushButton* button) {
    return button->property("destructive").toBool();
}

QPushButton* makeProminentButton(const QString& text, bool small, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setDefault(true);
    setProminent(button, true);
    if (small)
        button->setFont(textFont(TextRole::subheadline, button->font()));
    return button;
}

NoticeCard::NoticeCard(Symbol symbol, const QColor& tint, const QString& title, const QString& message,
                       const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    row->addWidget(new SymbolTile(symbol, tint, noticeTile, this), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    // Plain text: the pane's name goes in as it is, never as markup.
    m_title = styledLabel(title, TextRole::headline, TextColour::primary, this, true);
    m_message = styledLabel(message, TextRole::callout, TextColour::secondary, this, true);
    column->addWidget(m_title);
    column->addWidget(m_message);

    m_actions = new QHBoxLayout;
    m_actions->setContentsMargins(0, 6, 0, 0);
    m_actions->setSpacing(8);
    m_actions->addStretch(1);
    column->addLayout(m_actions);
    row->addLayout(column, 1);
    for (QWidget* action : actions)
        addAction(action);
}

void NoticeCard::addAction(QWidget* action) {
    m_actions->insertWidget(m_actions->count() - 1, action, 0, Qt::AlignVCenter);
}

void NoticeCard::setMessage(const QString& message) {
    m_message->setText(message);
}

} // namespace plenthorn
