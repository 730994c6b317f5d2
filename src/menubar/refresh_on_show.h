#pragma once
// What the menu panel and the settings window read again each time they are shown: the status,
// the desktop pictures of the displays, and the Dock's items (stored only when they differ).
#include "app/app_model.h"
#include "engine/wallpapers.h"

namespace plenthorn {

class DockContents;

// `dockContents` may be null: the Dock's items are then not read.
void refreshOnShow(AppModel& model, Wallpapers& wallpapers, DockContents* dockContents);

} // namespace plenthorn
