/*
 * Builds the shared pieces of the settings forms: an icon label with a drop shadow, a section that
 * stacks a header, a painted rounded group of rows and a footer, and factories for labelled rows
 * and switch rows. A row built by a factory joins a section through addRow, which reparents it
 * into the group. The header and footer labels start hidden and show only while they hold
 * non-empty text. The file also provides the page scroller and a flat link-style button whose text
 * colour is recomputed from the palette it inherits.
 */
#include "windows/form_parts.h"

#include "ui/notice_card.h"
#include "ui/system_colours.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace plenthorn {

QLabel* appIconLabel(const QIcon& icon, int size) {
    auto* label = new QLabel;
    // The pixmap is requested at device pixel ratio 2.0, so it stays sharp on a double-density
    // screen, while the label keeps `size` logical points square.
    label->setPixmap(icon.pixmap(QSize(size, size), 2.0));
    label->setFixedSize(size, size);
    // The effect is parented to the label, so it is deleted with it; alpha 46 of 255 is about 18%
    // black.
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setColor(QColor(0, 0, 0, 46));
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 5);
    label->setGraphicsEffect(shadow);
    return label;
}

namespace {

// The rounded group behind a section's rows, painted rather than style-sheeted: a style sheet would
// freeze the palette of every row inside at the theme it was polished in.
class FormGroup : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { paintFormGroup(*this); }
};

} // namespace

void paintFormGroup(QWidget& group) {
    QPainter p(&group);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A mid grey at alpha 26, about 10%, darkens a light background and lightens a dark one, so
    // the same fill works in either theme.
    p.setBrush(QColor(128, 128, 128, 26));
    p.drawRoundedRect(QRectF(group.rect()), 10, 10);
}

FormSection::FormSection(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_headerBox = new QVBoxLayout;
    // The header starts empty and hidden; setHeader shows it once it gets non-empty text.
    m_header = styledLabel({}, TextRole::headline, TextColour::primary, this);
    m_header->hide();
    m_headerBox->addWidget(m_header);
    column->addLayout(m_headerBox);
    m_group = new FormGroup(this);
    m_rows = new QVBoxLayout(m_group);
    m_rows->setContentsMargins(12, 4, 12, 4);
    m_rows->setSpacing(0);
    column->addWidget(m_group);
    m_footer = styledLabel({}, TextRole::callout, TextColour::secondary, this, true);
    m_footer->hide();
    column->addWidget(m_footer);
}

void FormSection::setHeader(const QString& text) {
    m_header->setText(text);
    m_header->setVisible(!text.isEmpty());
}

// The header text is only hidden, and the widget goes below it in the same box, so a later
// setHeader with non-empty text shows the text above the widget.
void FormSection::setHeaderWidget(QWidget* widget) {
    m_header->hide();
    m_headerBox->addWidget(widget);
}

void FormSection::setFooter(const QString& text) {
    m_footer->setText(text);
    m_footer->setVisible(!text.isEmpty());
}

void FormSection::addRow(QWidget* row) {
    // The row becomes a child of the painted group, so it sits on the rounded fill rather than on
    // the section.
    row->setParent(m_group);
    m_rows->addWidget(row);
}

LabelledRow labelledRow(const QString& title, const QString& detail, QWidget* value, bool oneLineTitle) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = oneLineTitle ? new ElidedLabel(title, TextRole::body, TextColour::primary, row)
                                      : styledLabel(title, TextRole::body, TextColour::primary, row, true);
    LabelledRow result{row, titleLabel,
                       styledLabel(detail, TextRole::subheadline, TextColour::secondary, row, true)};
    // The detail label exists even when empty, so callers can set its text later; they must then
    // manage its visibility themselves.
    result.detail->setVisible(!detail.isEmpty());
    texts->addWidget(result.title);
    texts->addWidget(result.detail);
    // Stretch 1 on the texts pushes `value` to the right edge at its natural width; a null `value`
    // gives a text-only row.
    line->addLayout(texts, 1);
    if (value)
        line->addWidget(value, 0, Qt::AlignVCenter);
    return result;
}

SwitchRow switchRow(const QString& title, const QString& detail) {
    auto* toggle = new QCheckBox;
    // The checkbox carries no text of its own, so the row's title becomes its accessible name.
    toggle->setAccessibleName(title);
    const LabelledRow row = labelledRow(title, detail, toggle);
    return {row.row, toggle, row.detail};
}

QScrollArea* formScroller(QWidget* content) {
    auto* scroller = new QScrollArea;
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // With the content resizable and no horizontal bar, the content always takes the viewport's
    // width and only scrolls vertically.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own, which would show nothing: Tab reaches the controls inside, and the page
    // scrolls to the one that takes the focus.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(content);
    return scroller;
}

namespace {

// All three groups are covered, so the link colour holds in active and inactive windows and when
// the button is disabled.
constexpr QPalette::ColorGroup buttonGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

} // namespace

void setLinkLook(QPushButton* button) {
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The accent, darkened or lightened as little as it takes to read on the cards it sits on.
    followPalette(button, [](QPalette& own, const QPalette& inherited) {
        for (const auto group : buttonGroups) {
            const QColor accent = inherited.color(group, QPalette::Highlight);
            own.setColor(
                group, QPalette::ButtonText,
                group == QPalette::Disabled
                    ? accent
                    : systemColour::nearestReadable(accent, systemColour::plateUnder(inherited, group)));
        }
    });
}

} // namespace plenthorn
