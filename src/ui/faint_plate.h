#pragma once
// A rounded backing in the text colour at a trace (opacity 0.045), taken from the palette when
// painted, so it follows theme changes: the panel's arrangement box, the welcome checklist's card.
#include <QWidget>

namespace plenthorn {

class FaintPlate : public QWidget {
public:
    explicit FaintPlate(double cornerRadius, QWidget* parent = nullptr)
        : QWidget(parent), m_cornerRadius(cornerRadius) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_cornerRadius;
};

} // namespace plenthorn
