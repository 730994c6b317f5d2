#pragma once
// Widgets that only decorate or repeat what a neighbour says are presented to accessibility as
// invisible graphics, so that assistive tools skip them. Call before anything asks for the widget's
// accessible interface.
class QWidget;

namespace plenthorn {

void hideFromAccessibility(QWidget& widget);

} // namespace plenthorn
