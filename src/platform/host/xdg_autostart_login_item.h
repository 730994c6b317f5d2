#pragma once
// The login item as an XDG autostart entry "<entry name>.desktop" in the user's autostart folder.
// The item is enabled exactly when that file exists; approval is never required here.
#include "platform/login_item.h"

namespace plenthorn::host {

class XdgAutostartLoginItem final : public LoginItemService {
public:
    XdgAutostartLoginItem(QString folder, QString entryName, QString appName, QString executable);

    // $XDG_CONFIG_HOME/autostart when that variable holds an absolute path, else ~/.config/autostart.
    static QString autostartFolder(const QString& xdgConfigHome, const QString& home);
    static QString defaultFolder();

    QString entryPath() const;
    LoginItemStatus status() const override;
    std::optional<LoginItemError> registerItem() override;
    std::optional<LoginItemError> unregisterItem() override;

private:
    QString m_folder;
    QString m_entryName;
    QString m_appName;
    QString m_executable;
};

} // namespace plenthorn::host
