#pragma once
// User defaults in the host's settings file (QSettings' INI text, where Qt keeps the native settings
// of "Plenthorn"). A write that does not reach the file, and a file that cannot be read, are logged
// under "UserDefaults"; a write that failed is kept and saved again with the next write or by
// saveAgain(). A file that cannot be read (not a regular file, over the limit, not parseable whole)
// is never written, its settings live for this run only.
#include "platform/log.h"
#include "platform/user_defaults.h"

#include <QSettings>

#include <memory>

namespace plenthorn::host {

class SettingsUserDefaults final : public UserDefaults {
public:
    explicit SettingsUserDefaults(LogSink& log);
    // A settings file at `path`, for tests.
    SettingsUserDefaults(LogSink& log, QString path);

    // $XDG_CONFIG_HOME/Plenthorn/Plenthorn.conf, the file of QSettings' native format on this host.
    static QString defaultPath();
    // A larger file is not read (a settings file holds a few hundred bytes).
    static constexpr qint64 fileLimit = qint64{1} << 20;

    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    void registerDefaults(const QVariantMap& defaults) override;
    std::optional<QString> saveFailure() const override { return m_saveFailure; }
    void saveAgain() override;
    std::optional<QString> keptForThisRunOnly() const override { return m_unreadable; }

private:
    void open();
    std::optional<QVariant> stored(const QString& key) const;
    template <typename Change> void write(const QString& key, Change change);
    // Writes Qt's view of the file (with every change not saved yet) to disk; true when it got there.
    bool sync(QSettings& writer);

    Logger m_logger;
    QString m_path;
    // None when the file cannot be read; the values then live in m_unsaved.
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_unsaved;
    QVariantMap m_registered;
    std::optional<QString> m_saveFailure;
    // Why the file cannot be read, so that nothing is written to it.
    std::optional<QString> m_unreadable;
};

} // namespace plenthorn::host
