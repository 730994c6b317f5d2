#pragma once
// The pieces of the settings pages' grouped forms: a section (optional header, rounded group, optional
// footer), labelled rows, switches with a second line. Text styles are ui/text_style.h.
#include "ui/text_style.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

class QPushButton;
class QScrollArea;

namespace plenthorn {

// The application's icon at `size` points, with the soft shadow it has wherever it is shown large.
QLabel* appIconLabel(const QIcon& icon, int size);

// The rounded fill behind a section's rows, for a widget's paintEvent.
void paintFormGroup(QWidget& group);

class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(QWidget* parent = nullptr);

    void setHeader(const QString& text);
    // Replaces the header's text by a row of widgets.
    void setHeaderWidget(QWidget* widget);
    void setFooter(const QString& text);
    // Rows go into the group, top to bottom.
    void addRow(QWidget* row);
    QLabel* footerLabel() const { return m_footer; }

private:
    QVBoxLayout* m_headerBox;
    QLabel* m_header;
    QWidget* m_group;
    QVBoxLayout* m_rows;
    QLabel* m_footer;
};

// Title over an optional second line on the left, `value` on the right.
struct LabelledRow {
    QWidget* row;
    QLabel* title;
    QLabel* detail;
};
// `oneLineTitle`: the title elides instead of wrapping (for titles holding outside text).
LabelledRow labelledRow(const QString& title, const QString& detail, QWidget* value,
                        bool oneLineTitle = false);

// A switch with its title and second line; the detail label is exposed for texts that change.
struct SwitchRow {
    QWidget* row;
    QCheckBox* toggle;
    QLabel* detail;
};
SwitchRow switchRow(const QString& title, const QString& detail);

// The vertical scroller that holds a page's sections.
QScrollArea* formScroller(QWidget* content);

// A borderless button in the accent colour, which follows the palette.
void setLinkLook(QPushButton* button);

} // namespace plenthorn
