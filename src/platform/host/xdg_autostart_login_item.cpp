/*
 * Turns the login item on and off by writing or removing a desktop entry in an autostart folder,
 * and reports it as enabled whenever that entry file exists.
 */
#include "platform/host/xdg_autostart_login_item.h"

#include "platform/host/desktop_entry.h"
#include "platform/host/qt_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plenthorn::host {

XdgAutostartLoginItem::XdgAutostartLoginItem(QString folder, QString entryName, QString appName,
                                             QString executable)
    : m_folder(std::move(folder)), m_entryName(std::move(entryName)), m_appName(std::move(appName)),
      m_executable(std::move(executable)) {}

QString XdgAutostartLoginItem::autostartFolder(const QString& xdgConfigHome, const QString& home) {
    // A relative or empty XDG_CONFIG_HOME is ignored: "config" with home /home/u gives
    // /home/u/.config/autostart, and cleanPath folds the doubled slash of a trailing-slash value.
    const QString configHome =
        QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : home + QStringLiteral("/.config");
    return QDir::cleanPath(configHome + QStringLiteral("/autostart"));
}

QString XdgAutostartLoginItem::defaultFolder() {
    return autostartFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

QString XdgAutostartLoginItem::entryPath() const {
    return m_folder + u'/' + m_entryName + QStringLiteral(".desktop");
}

LoginItemStatus XdgAutostartLoginItem::status() const {
    return QFileInfo::exists(entryPath()) ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
}

std::optional<LoginItemError> XdgAutostartLoginItem::registerItem() {
    // The folder and any missing parents are made first, since the entry cannot be written into a
    // folder that does not exist.
    if (!QDir().mkpath(m_folder))
        return LoginItemError{
            QCoreApplication::translate("LoginItem", "Could not create the folder %1.").arg(m_folder)};
    // An empty status from saveWholeFile means the write succeeded; otherwise its description
    // becomes the error text.
    const FileStatus failure = saveWholeFile(entryPath(), applicationEntry(m_appName, m_executable).toUtf8());
    if (!failure)
        return std::nullopt;
    return LoginItemError{
        QCoreApplication::translate("LoginItem", "Could not write %1").arg(failure->description)};
}

std::optional<LoginItemError> XdgAutostartLoginItem::unregisterItem() {
    QFile file(entryPath());
    // An entry that is already gone counts as success, so unregistering twice gives no error.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return LoginItemError{QCoreApplication::translate("LoginItem", "Could not remove %1: %2")
                              .arg(entryPath(), file.errorString())};
}

} // namespace plenthorn::host
