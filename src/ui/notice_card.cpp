#include "ui/notice_card.h"

#include "app/system_actions.h"
#include "app/system_helpers.h"
#include "ui/control_style.h"
#include "ui/literal_title.h"
#include "ui/symbol_tile.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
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

AccessibilityNotice::AccessibilityNotice(AppModel& model, Accessibility& accessibility, UrlOpener& urls,
                                         SystemInfo& system, QWidget* parent)
    : NoticeCard(Symbol::handRaisedFill, systemColour::blue(),
                 tr("Allow Plenthorn to keep the Dock in place"), message(privacyPaneName(system)), {},
                 parent),
      m_grant(makeProminentButton(tr("Grant Access…"), false)),
      m_openPane(new QPushButton(literalTitle(tr("Open Privacy & Security")))) {
    addAction(m_grant);
    addAction(m_openPane);
    connect(m_grant, &QPushButton::clicked, this,
            [&accessibility, &model] { grantAccess(accessibility, model); });
    connect(m_openPane, &QPushButton::clicked, this, [&urls] { openAccessibilityPane(urls); });
}

QString AccessibilityNotice::message(const QString& paneName) {
    return tr("Turn on Plenthorn in Privacy & Security › %1. Plenthorn uses it only to stop other displays "
              "from summoning the Dock and to find where the Dock is — it never reads what you type or "
              "what’s on screen.")
        .arg(paneName);
}

SeparateSpacesNotice::SeparateSpacesNotice(UrlOpener& urls, QWidget* parent)
    : NoticeCard(Symbol::rectangleSplit3x1Fill, systemColour::orange(),
                 tr("Turn on “Displays have separate Spaces”"),
                 tr("With this setting off, macOS keeps the Dock on the main display only. Turn it on in "
                    "Desktop & Dock, then log out and back in."),
                 {}, parent),
      m_openPane(new QPushButton(literalTitle(tr("Open Desktop & Dock")))) {
    addAction(m_openPane);
    connect(m_openPane, &QPushButton::clicked, this, [&urls] { openDesktopAndDockPane(urls); });
}

UnsavedNotice::UnsavedNotice(AppModel& model, QWidget* parent)
    : NoticeCard(Symbol::exclamationmark, systemColour::orange(), title(model.unsaved()), {}, {}, parent),
      m_model(model) {
    connect(&model, &AppModel::unsavedChanged, this, &UnsavedNotice::follow);
    follow();
}

void UnsavedNotice::follow() {
    titleLabel()->setText(title(m_model.unsaved()));
    setMessage(message(m_model.unsaved()));
    setVisible(m_model.unsaved().showsNotice());
}

QString UnsavedNotice::title(const UnsavedChanges& unsaved) {
    if (unsaved.any())
        return tr("Changes not saved yet");
    if (unsaved.settingsThisRunOnly)
        return tr("Changes kept for this run only");
    return tr("Your setups file could not be read");
}

namespace {

// Outside text inside a sentence: one bounded line, long ones shortened in the middle (both ends of a
// path tell the most), with break chances between names, set apart from the sentence's direction.
QString isolatedName(const QString& text) {
    constexpr qsizetype longest = 120;
    QString line = boundedLine(text, 4000);
    if (line.size() > longest)
        line = line.left(longest / 2 - 1) + QStringLiteral("…") + line.right(longest / 2 - 1);
    return QChar(0x2068) + breakAtSeparators(line) + QChar(0x2069);
}

QString unusableSetupsSentence(const UnusableSetupsFile& file) {
    const QFileInfo found(file.path);
    if (file.keptAs)
        return UnsavedNotice::tr("Your setups file could not be read (%1), so Plenthorn started without the "
                                 "setups it remembered. The file is kept as it was, renamed %2, in %3.")
            .arg(isolatedName(file.reason), isolatedName(QFileInfo(*file.keptAs).fileName()),
                 isolatedName(found.path()));
    return UnsavedNotice::tr("Your setups file %1 could not be read (%2), so Plenthorn started without the "
                             "setups it remembered. It could not be renamed either, so it is left as it is "
                             "and your setups are not saved over it.")
        .arg(isolatedName(file.path), isolatedName(file.reason));
}

} // namespace

// The errors come from the system: bounded, on one line each, breaking between the names of a path.
QString UnsavedNotice::message(const UnsavedChanges& unsaved) {
    const auto reason = [](const QString& error) { return breakAtSeparators(boundedLine(error, 200)); };
    QStringList sentences;
    if (unsaved.setupsFileUnusable)
        sentences << unusableSetupsSentence(*unsaved.setupsFileUnusable);
    if (unsaved.setups)
        sentences << tr("Your setups could not be saved (%1).").arg(reason(*unsaved.setups));
    if (unsaved.settings)
        sentences << tr("Your settings could not be saved (%1).").arg(reason(*unsaved.settings));
    if (unsaved.settingsThisRunOnly)
        sentences << tr("Your settings file cannot be read (%1). Plenthorn leaves it as it is, so changes to "
                        "your settings last only until Plenthorn quits.")
                         .arg(isolatedName(*unsaved.settingsThisRunOnly));
    if (unsaved.any())
        sentences << tr("Plenthorn keeps your changes and tries again.");
    return sentences.join(QLatin1Char(' '));
}

} // namespace plenthorn
