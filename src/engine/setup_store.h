#pragma once
// Keeps the remembered setups across launches in Setups.json under the application's own data
// folder. Load and save never fail outwards; failures go to the log (category "SetupStore") and a
// failed save also tells its caller why. A file that exists but cannot be read or decoded is set
// aside before anything overwrites it. The store remembers a fingerprint of what the file holds (as
// last read or written) and the file's stamp, so a save of the same setups writes nothing unless
// the file was removed or replaced meanwhile. Not thread-safe: one call at a time, from any thread.
// The model saves through SetupSaver (setup_saver.h), which writes on a writer thread.
#include "engine/display_setup.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/wall_clock.h"

namespace plenthorn {

class SetupStore {
public:
    // The default store: <user data folder>/Plenthorn/Setups.json; touches nothing on disk.
    SetupStore(Files& files, const WallClock& clock, LogSink& log);

    // None when the host reports no user data folder: the store then keeps nothing.
    const std::optional<QString>& url() const { return m_url; }
    // The stored setups in file order; none when the file is missing or unusable.
    std::vector<DisplaySetup> load();
    // Replaces the file with the whole list, atomically, unless the file holds that list already.
    // A failure is logged, changes nothing and is returned (its description); none once saved.
    std::optional<QString> save(const std::vector<DisplaySetup>& setups);

    static inline const QString folderName = QStringLiteral("Plenthorn");
    static inline const QString fileName = QStringLiteral("Setups.json");

private:
    // What the file held when the store last read or wrote it.
    struct Content {
        qsizetype size = 0;
        std::size_t hash = 0;
        FileStamp stamp;
    };

    void setAside(const QString& reason);
    std::optional<QString> setAsideName() const;
    std::optional<QString> saveBlocker() const;
    std::optional<QString> write(const QByteArray& bytes);
    QString logSaveFailure(const QString& description) const;
    bool fileHolds(const QByteArray& bytes) const;
    std::optional<Content> contentOf(const QByteArray& bytes, std::optional<FileStamp> stamp) const;

    Files& m_files;
    const WallClock& m_clock;
    Logger m_logger;
    std::optional<QString> m_url;
    bool m_setAsideFailed = false;
    std::optional<Content> m_inFile; // none when unknown
};

} // namespace plenthorn
