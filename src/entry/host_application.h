#pragma once
// The running application object on this desktop: activating an application without the focus brings
// forward the window that was shown or made active last (the others keep their order), the appearance is a
// light or dark palette (none restores the style's own), and terminating quits the event loop after the
// current work, so the termination handlers (aboutToQuit) run first, once the question asked before every
// termination lets it.
#include "platform/application.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace plenthorn {

class HostApplication final : public QObject, public Application {
public:
    HostApplication();
    void activate() override;
    void setAppearance(AppearanceName name) override;
    void terminate() override;
    // Asked before each termination; false keeps the application running.
    void setShouldTerminate(std::function<bool()> ask) { m_shouldTerminate = std::move(ask); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPalette m_systemPalette;
    QPointer<QWidget> m_front; // the window last shown or made active
    std::function<bool()> m_shouldTerminate;
};

} // namespace plenthorn
