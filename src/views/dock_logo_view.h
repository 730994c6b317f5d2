#pragma once
// The logo as a widget of size × size points; its inputs go through logo().
#include "views/dock_logo.h"

#include <QWidget>

namespace plenthorn {

class AnimationTicker;

class DockLogoView : public QWidget {
    Q_OBJECT
public:
    DockLogoView(Executor& executor, DockEdge edge, bool isLocked, double size = 40,
                 QWidget* parent = nullptr);

    DockLogo& logo() { return m_logo; }
    double size() const { return m_size; }
    void setSize(double size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DockLogo m_logo;
    double m_size;
    AnimationTicker* m_ticker;
};

} // namespace plenthorn
