/*
 * Holds the shown settings page and signals only real changes.
 */
#include "windows/settings_navigation.h"

namespace plenthorn {

void SettingsNavigation::setPage(SettingsPage page) {
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged(page);
}

} // namespace plenthorn
