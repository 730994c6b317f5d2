/*
 * Rereads status, desktop pictures and Dock items when a window shows, and tracks which
 * application window is key.
 */
#include "views/refresh_on_show.h"

#include "views/dock_contents.h"

namespace plenthorn {

void refreshOnShow(AppModel& model, Wallpapers& wallpapers, DockContents* dockContents) {
    model.refreshStatus();
    wallpapers.refresh(model.displays());
    if (dockContents)
        dockContents->setTiles(dockContents->loadTiles());
}

bool KeyWindowWatch::becameKey(QWindow* focus) {
    // Popups and tooltips leave m_key untouched, so focus returning from a menu is not a new key
    // window.
    if (focus && (focus->type() == Qt::Popup || focus->type() == Qt::ToolTip))
        return false;
    // Null focus clears m_key without reporting a change.
    const bool changed = focus && focus != m_key;
    m_key = focus;
    return changed;
}

} // namespace plenthorn
