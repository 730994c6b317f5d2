#include "windows/view_check.h"

#include "menubar/text_style.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>

#include <cmath>

namespace plenthorn::testing {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QString describe(const QWidget* widget, const QString& text) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u'#' + widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text.left(40));
}

QRect inWindow(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The part of `widget` its ancestors let show; a scroller's viewport clips only across (the page
// scrolls up and down).
bool isFullyShown(const QWidget* widget, const QWidget* window) {
    const QRect rect = inWindow(widget, window);
    bool acrossOnly = false;
    for (const QWidget* a = widget->parentWidget(); a; a = a->parentWidget()) {
        const QRect area = inWindow(a, window);
        const auto* scroller = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
        acrossOnly = acrossOnly || (scroller && scroller->viewport() == a);
        if (rect.left() < area.left() || rect.right() > area.right())
            return false;
        if (!acrossOnly && (rect.top() < area.top() || rect.bottom() > area.bottom()))
            return false;
        if (a == window)
            break;
    }
    return true;
}

// The colour most of `rect` is painted in: what the text sits on.
QColor backgroundIn(const QImage& image, const QRect& rect) {
    QHash<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

bool showsOutsideText(const QString& text, const QStringList& outside) {
    for (const QString& o : outside)
        if (text.contains(o) || (o.size() >= 12 && text.contains(o.left(12))))
            return true;
    return false;
}

bool textFits(const QLabel* label) {
    const QRect room = label->contentsRect();
    if (const auto* elided = qobject_cast<const ElidedLabel*>(label))
        return label->fontMetrics().horizontalAdvance(elided->shownText()) <= room.width();
    const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
    const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

QString plainOf(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

void checkLabel(const QLabel* label, const QWidget* window, const QImage& image,
                const TextCheckOptions& options, QList<TextFault>& faults) {
    const auto fault = [&](const QString& message) {
        faults.append({label, describe(label, label->text()) + message});
    };
    if (!isFullyShown(label, window))
        fault(QStringLiteral(" lies outside the window's visible area"));
    if (!textFits(label))
        fault(QStringLiteral(" does not fit and is not elided"));
    if (const auto* elided = qobject_cast<const ElidedLabel*>(label);
        elided && elided->isElided() && plainOf(label->toolTip()) != label->text())
        fault(QStringLiteral(" is elided without its whole text as tooltip"));
    if (showsOutsideText(label->text(), options.outsideTexts) && label->textFormat() != Qt::PlainText)
        fault(QStringLiteral(" shows outside text as markup"));
    if (!label->isEnabled())
        return;
    const QColor behind = backgroundIn(image, inWindow(label, window));
    const QColor text = composite(label->palette().color(label->foregroundRole()), behind);
    if (const double ratio = contrastRatio(text, behind); ratio < options.minimumContrast)
        fault(QStringLiteral(" contrast %1 (text %2 on %3)")
                  .arg(ratio, 0, 'f', 2)
                  .arg(text.name(), behind.name()));
}

void checkList(const QListWidget* list, const QWidget* window, const QImage& image,
               const TextCheckOptions& options, QList<TextFault>& faults) {
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        const QRect rect(list->viewport()->mapTo(window, list->visualItemRect(item).topLeft()),
                         list->visualItemRect(item).size());
        const QColor behind = backgroundIn(image, rect);
        const QPalette::ColorRole role = item->isSelected() ? QPalette::HighlightedText : QPalette::Text;
        const QColor text = composite(list->palette().color(role), behind);
        if (const double ratio = contrastRatio(text, behind); ratio < options.minimumContrast)
            faults.append({list, describe(list, item->text()) +
                                     QStringLiteral(" item contrast %1").arg(ratio, 0, 'f', 2)});
    }
}

// A push button's text on its own fill (inside its frame): a prominent or link look must follow the
// palette as the theme changes.
void checkButtonContrast(const QPushButton* button, const QWidget* window, const QImage& image,
                         const TextCheckOptions& options, QList<TextFault>& faults) {
    if (!button->isEnabled())
        return;
    const QRect inner = inWindow(button, window).adjusted(3, 3, -3, -3);
    const QColor behind = backgroundIn(image, inner);
    const QColor text = composite(button->palette().color(QPalette::ButtonText), behind);
    if (const double ratio = contrastRatio(text, behind); ratio < options.minimumContrast)
        faults.append(
            {button, describe(button, button->text()) + QStringLiteral(" contrast %1 (text %2 on %3)")
                                                            .arg(ratio, 0, 'f', 2)
                                                            .arg(text.name(), behind.name())});
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composite(const QColor& over, const QColor& under) {
    const double a = over.alphaF();
    const auto mix = [a](double o, double u) { return o * a + u * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(over.redF(), under.redF())),
                            static_cast<float>(mix(over.greenF(), under.greenF())),
                            static_cast<float>(mix(over.blueF(), under.blueF())));
}

QList<TextFault> textFaults(QWidget* window, const TextCheckOptions& options) {
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<TextFault> faults;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            checkLabel(label, window, image, options, faults);
    for (const QListWidget* list : window->findChildren<QListWidget*>())
        if (list->isVisible())
            checkList(list, window, image, options, faults);
    const auto add = [&](const QWidget* widget, const QString& text, const char* message) {
        faults.append({widget, describe(widget, text) + QString::fromLatin1(message)});
    };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        if (!isFullyShown(button, window))
            add(button, button->text(), " lies outside the window's visible area");
        if (qobject_cast<const QPushButton*>(button) && button->width() < button->sizeHint().width())
            add(button, button->text(), " is narrower than its text");
        if (const auto* push = qobject_cast<const QPushButton*>(button))
            checkButtonContrast(push, window, image, options, faults);
    }
    for (const QComboBox* box : window->findChildren<QComboBox*>())
        if (box->isVisible() && !isFullyShown(box, window))
            add(box, box->currentText(), " lies outside the window's visible area");
    return faults;
}

} // namespace plenthorn::testing
