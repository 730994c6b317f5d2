#pragma once
// Which settings page is shown, for the life of the process (never stored). The entry creates the one
// instance and passes it to every settings window it builds.
#include "windows/settings_page.h"

#include <QObject>

namespace plenthorn {

class SettingsNavigation final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    SettingsPage page() const { return m_page; }
    // Notifies only when the page changes.
    void setPage(SettingsPage page);

Q_SIGNALS:
    void pageChanged(SettingsPage page);

private:
    SettingsPage m_page = SettingsPage::dock;
};

} // namespace plenthorn
