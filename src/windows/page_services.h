#pragma once
// Each settings page's part of the views' services, as the settings window hands it over.
#include "views/view_services.h"
#include "windows/dock_page.h"
#include "windows/general_page.h"
#include "windows/setups_page.h"

namespace plenthorn {

DockPage::Services dockPageServices(const ViewServices& services);
SetupsPage::Services setupsPageServices(const ViewServices& services);
GeneralPage::Services generalPageServices(const ViewServices& services);

} // namespace plenthorn
