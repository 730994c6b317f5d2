/*
 * Re-reads the model's status and desktop pictures, and the Dock's tiles when DockContents is
 * given.
 */
#include "menubar/refresh_on_show.h"

#include "menubar/dock_contents.h"

namespace plenthorn {

void refreshOnShow(AppModel& model, Wallpapers& wallpapers, DockContents* dockContents) {
    model.refreshStatus();
    wallpapers.refresh(model.displays());
    if (dockContents)
        dockContents->setTiles(dockContents->loadTiles());
}

} // namespace plenthorn
