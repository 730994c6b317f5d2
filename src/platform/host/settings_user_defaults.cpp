#include "platform/host/settings_user_defaults.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace plenthorn::host {

namespace {

// QSettings tells only that writing failed; name the usual causes it leaves unsaid.
QString writeFailureReason(const QString& path) {
    if (const QFileInfo file(path); file.exists() && !file.isWritable())
        return path + QStringLiteral(" cannot be written to");
    for (QFileInfo info(QFileInfo(path).absolutePath()); !info.isRoot();
         info = QFileInfo(info.absolutePath())) {
        if (info.exists() && !info.isDir())
            return info.absoluteFilePath() + QStringLiteral(" is not a folder");
        if (info.isDir())
            return info.isWritable() ? path + QStringLiteral(": the file could not be written")
                                     : info.absoluteFilePath() + QStringLiteral(" cannot be written to");
    }
    return path + QStringLiteral(": the file could not be written");
}

} // namespace

SettingsUserDefaults::SettingsUserDefaults(LogSink& log) : SettingsUserDefaults(log, defaultPath()) {}

SettingsUserDefaults::SettingsUserDefaults(LogSink& log, QString path)
    : m_logger(log, QStringLiteral("UserDefaults")), m_path(std::move(path)) {
    open();
}

QString SettingsUserDefaults::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Plenthorn/Plenthorn.conf");
}

// Checked before QSettings opens the path: opening a FIFO there would block for good.
void SettingsUserDefaults::open() {
    const QFileInfo info(m_path);
    if (!info.exists() || (info.isFile() && info.isReadable())) {
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
        if (m_settings->status() == QSettings::FormatError)
            m_logger.error(QStringLiteral("Could not read every setting in %1").arg(m_path));
        if (m_settings->status() != QSettings::AccessError)
            return;
        m_settings.reset();
    }
    m_logger.error(
        QStringLiteral("The settings file %1 is not a readable file; settings are kept for this run only")
            .arg(m_path));
}

std::optional<QVariant> SettingsUserDefaults::stored(const QString& key) const {
    if (!m_settings)
        return m_unsaved.contains(key) ? std::optional(m_unsaved.value(key)) : std::nullopt;
    return m_settings->contains(key) ? std::optional(m_settings->value(key)) : std::nullopt;
}

std::optional<QVariant> SettingsUserDefaults::value(const QString& key) const {
    if (auto stored = this->stored(key))
        return stored;
    if (auto it = m_registered.find(key); it != m_registered.end())
        return *it;
    return std::nullopt;
}

// Each change goes through a QSettings of its own, because a QSettings' status never clears once
// it failed. Both share Qt's cache of the file, so a change that could not be saved is still read
// back and is saved again with the next change.
template <typename Change> void SettingsUserDefaults::write(const QString& key, Change change) {
    QSettings writer(m_path, QSettings::IniFormat);
    change(writer);
    if (!sync(writer))
        m_logger.error(QStringLiteral("Could not save the setting %1 in %2").arg(key, m_path));
}

bool SettingsUserDefaults::sync(QSettings& writer) {
    writer.sync();
    if (writer.status() == QSettings::NoError) {
        m_saveFailure.reset();
        return true;
    }
    m_saveFailure = writeFailureReason(m_path);
    return false;
}

void SettingsUserDefaults::saveAgain() {
    if (!m_settings || !m_saveFailure)
        return;
    QSettings writer(m_path, QSettings::IniFormat);
    if (!sync(writer))
        m_logger.error(QStringLiteral("Could not save the settings in %1").arg(m_path));
}

void SettingsUserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!m_settings)
        m_unsaved.insert(key, value);
    else
        write(key, [&](QSettings& settings) { settings.setValue(key, value); });
}

// Removing what is not there rewrites nothing.
void SettingsUserDefaults::remove(const QString& key) {
    if (!m_settings)
        m_unsaved.remove(key);
    else if (m_settings->contains(key))
        write(key, [&](QSettings& settings) { settings.remove(key); });
}

void SettingsUserDefaults::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

} // namespace plenthorn::host
