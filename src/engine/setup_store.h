#pragma once
// Keeps the remembered setups across launches in Setups.json under the application's own data
// folder. Load and save never fail outwards; failures go to the log (category "SetupStore") and a
// failed save also tells its caller why. A file that exists but cannot be read or decoded (also one
// that is not a regular file or is over the limit) is set aside before anything overwrites it. The store
// remembers a fingerprint of what the file holds (as last read or written) and the file's stamp, so a save of
// the same setups writes nothing unless the file was removed or replaced meanwhile. Not thread-safe: one call
// at a time, from any thread. The model saves through SetupSaver (setup_saver.h), which writes on a writer
// thread.
#include "engine/display_setup.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/wall_clock.h"

namespace plenthorn {

// A setups file that could not be used when the setups were loaded, and what became of it.
struct UnusableSetupsFile {
    QString path;                  // where it was found
    QString reason;                // why it could not be read or decoded
    std::optional<QString> keptAs; // its new name beside it; none when it could not be moved
    friend bool operator==(const UnusableSetupsFile&, const UnusableSetupsFile&) = default;
};

class SetupStore {
public:
    // The default store: <user data folder>/Plenthorn/Setups.json; touches nothing on disk.
    SetupStore(Files& files, const WallClock& clock, LogSink& log);

    // None when the host reports no user data folder: the store then keeps nothing.
    const std::optional<QString>& url() const { return m_url; }
    // The stored setups in file order; none when the file is missing or unusable.
    std::vector<DisplaySetup> load();
    // What the last load found unusable and did with it; none when the file was missing or read.
    const std::optional<UnusableSetupsFile>& unusable() const { return m_unusable; }
    // Replaces the file with the whole list, atomically, unless the file holds that list already.
    // A failure is logged, changes nothing and is returned (its description); none once saved.
    std::optional<QString> save(const std::vector<DisplaySetup>& setups);

    static inline const QString folderName = QStringLiteral("Plenthorn");
    static inline const QString fileName = QStringLiteral("Setups.json");
    // A larger file is not read (100,000 setups take about 150 MB).
    static constexpr qint64 fileLimit = qint64{256} << 20;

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
    std::optional<UnusableSetupsFile> m_unusable;
    std::optional<Content> m_inFile; // none when unknown
};

} // namespace plenthorn
