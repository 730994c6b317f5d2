/*
 * Makes marked widgets look invisible to accessibility. A dynamic property marks each widget, and
 * an accessibility factory, installed once per process, wraps every marked widget in an interface
 * that reports a graphic whose state is invisible. The factory acts only when an interface is
 * created, so marking must come before that.
 */
#include "ui/hidden_from_accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace plenthorn {

namespace {

constexpr char hiddenProperty[] = "plenthornHiddenFromAccessibility";

class HiddenFromAccessibility : public QAccessibleWidget {
public:
    explicit HiddenFromAccessibility(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// Returning null for unmarked objects leaves them to Qt's other factories and built-in interfaces.
QAccessibleInterface* hiddenAccessibleFor(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->property(hiddenProperty).toBool())
        return new HiddenFromAccessibility(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void hideFromAccessibility(QWidget& widget) {
    // The comma expression makes installFactory run once, on the first call, through the static's
    // initialisation.
    static const bool installed = (QAccessible::installFactory(hiddenAccessibleFor), true);
    Q_UNUSED(installed);
    widget.setProperty(hiddenProperty, true);
}

} // namespace plenthorn
