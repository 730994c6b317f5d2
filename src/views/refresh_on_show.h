#pragma once
// What the menu panel and the settings window read again each time they are shown: the status,
// the desktop pictures of the displays, and the Dock's items (stored only when they differ). And when
// a window of the application becomes key, told apart from a popup taking the focus for a while.
#include "app/app_model.h"
#include "engine/wallpapers.h"

#include <QPointer>
#include <QWindow>

namespace plenthorn {

class DockContents;

// `dockContents` may be null: the Dock's items are then not read.
void refreshOnShow(AppModel& model, Wallpapers& wallpapers, DockContents* dockContents);

// Follows the focus window that Qt reports. A popup (a menu, a list) takes the focus without the
// window under it ceasing to be key, so neither its opening nor its closing makes a window key.
class KeyWindowWatch {
public:
    // True when `focus` is a window, not a popup, that was not key just before.
    bool becameKey(QWindow* focus);
    // Forgets which window was key: the next window to take the focus becomes key.
    void reset() { m_key = nullptr; }

private:
    QPointer<QWindow> m_key;
};

} // namespace plenthorn
