/*
 * Reads and writes the setups file through Files, and remembers the size, hash and stamp of what
 * the file last held so that a save of identical bytes writes nothing. A load that finds a file it
 * cannot read or decode moves that file aside under a timestamped name. If that move fails,
 * saveBlocker refuses every later save for the rest of the store's life. save encodes the list,
 * checks the blockers, compares the result with the remembered content and only then writes, using
 * createFolders and replaceAtomically. m_inFile is cleared before each write and is set again only
 * after the write succeeds.
 */
#include "engine/setup_store.h"

#include "engine/setups_codec.h"

#include <QFileInfo>
#include <QHash>

namespace plenthorn {

namespace {

// None when the host reports no user data folder; load then returns nothing and every save fails
// with a blocker.
std::optional<QString> defaultUrl(const Files& files) {
    const auto folder = files.userDataFolder();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + SetupStore::folderName + QLatin1Char('/') + SetupStore::fileName;
}

QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

} // namespace

SetupStore::SetupStore(Files& files, const WallClock& clock, LogSink& log)
    : m_files(files), m_clock(clock), m_logger(log, QStringLiteral("SetupStore")), m_url(defaultUrl(files)) {}

std::vector<DisplaySetup> SetupStore::load() {
    if (!m_url) {
        m_logger.error(QStringLiteral("No application data folder: setups are not kept"));
        return {};
    }
    // Cleared first so that unusable() describes only this load.
    m_unusable.reset();
    // Stamped before the read: a change after it shows as a new stamp, never as the old content.
    const auto stamp = m_files.stamp(*m_url);
    const auto content = m_files.readWholeFile(*m_url, fileLimit);
    // The read yields either a FileError or the file's bytes.
    if (const auto* error = std::get_if<FileError>(&content)) {
        // A missing file is the first launch; anything else must not be overwritten later.
        if (error->kind != FileError::Kind::notFound)
            setAside(error->description);
        return {};
    }
    const QByteArray& bytes = std::get<QByteArray>(content);
    SetupsDecoding decoded = decodeSetups(bytes);
    if (decoded.error) {
        m_logger.error(QStringLiteral("Could not read setups: %1").arg(logText(*decoded.error)));
        setAside(*decoded.error);
        return {};
    }
    // contentOf gives none when the file has no stamp, and the next save then always writes.
    m_inFile = contentOf(bytes, stamp);
    return std::move(decoded.setups);
}

// Encoded first: the bytes, not the list, tell whether the file holds it (dates in whole seconds).
std::optional<QString> SetupStore::save(const std::vector<DisplaySetup>& setups) {
    // Checked before encoding, so a blocked store never spends time encoding.
    if (const auto blocker = saveBlocker())
        return logSaveFailure(*blocker);
    const SetupsEncoding encoded = encodeSetups(setups);
    if (encoded.error)
        return logSaveFailure(*encoded.error);
    // Same bytes and an unchanged stamp: nothing to write, and this counts as saved.
    if (fileHolds(encoded.bytes))
        return std::nullopt;
    return write(encoded.bytes);
}

bool SetupStore::fileHolds(const QByteArray& bytes) const {
    // The stamp is read again on every check, so a file removed or replaced since the last read or
    // write no longer matches and is written again.
    return m_inFile && m_inFile->size == bytes.size() && m_inFile->hash == qHash(bytes) &&
           m_files.stamp(*m_url) == m_inFile->stamp;
}

std::optional<SetupStore::Content> SetupStore::contentOf(const QByteArray& bytes,
                                                         std::optional<FileStamp> stamp) const {
    if (!stamp)
        return std::nullopt;
    return Content{bytes.size(), qHash(bytes), *stamp};
}

std::optional<QString> SetupStore::write(const QByteArray& bytes) {
    m_inFile.reset(); // a failed replacement may have left anything
    if (const auto error = m_files.createFolders(folderOf(*m_url)))
        return logSaveFailure(error->description);
    if (const auto error = m_files.replaceAtomically(*m_url, bytes))
        return logSaveFailure(error->description);
    // The stamp is taken after the replacement so that the next fileHolds compares against the new
    // file.
    m_inFile = contentOf(bytes, m_files.stamp(*m_url));
    return std::nullopt;
}

std::optional<QString> SetupStore::saveBlocker() const {
    if (!m_url)
        return QStringLiteral("no application data folder");
    // This flag is set only by setAside and is never cleared, so it blocks every save for the
    // store's lifetime.
    if (m_setAsideFailed)
        return QStringLiteral("the unusable setups file could not be set aside, so it is kept as it is");
    return std::nullopt;
}

QString SetupStore::logSaveFailure(const QString& description) const {
    m_logger.error(QStringLiteral("Could not save setups: %1").arg(logText(description)));
    return description;
}

// Moves the file to a name of its own beside it, never over an earlier one; if that fails, no save
// of this run may replace it.
void SetupStore::setAside(const QString& reason) {
    // Strips a leading "<path>: " so the reason does not repeat the path; "/a/Setups.json: denied"
    // becomes "denied".
    const QString prefix = *m_url + QStringLiteral(": ");
    m_unusable = UnusableSetupsFile{*m_url, reason.startsWith(prefix) ? reason.mid(prefix.size()) : reason,
                                    std::nullopt};
    const auto target = setAsideName();
    // A missing free name is handled just like a failed rename: the file stays where it is and
    // saves are blocked.
    const FileStatus moveFailure = target ? m_files.rename(*m_url, *target)
                                          : FileError{FileError::Kind::other, QStringLiteral("no free name")};
    if (moveFailure) {
        m_setAsideFailed = true;
        m_logger.error(
            QStringLiteral("Could not set aside the unusable setups file (%1): %2; setups will not be saved")
                .arg(logText(reason), logText(moveFailure->description)));
        return;
    }
    m_unusable->keptAs = target;
    m_logger.error(QStringLiteral("Set aside the unusable setups file (%1) as %2")
                       .arg(logText(reason), logText(*target)));
}

std::optional<QString> SetupStore::setAsideName() const {
    // The name uses UTC, so it does not depend on the local time zone.
    const QDateTime now = m_clock.now().toUTC();
    const QString stamp =
        QString::asprintf("%04d%02d%02dT%02d%02d%02dZ", now.date().year(), now.date().month(),
                          now.date().day(), now.time().hour(), now.time().minute(), now.time().second());
    const QString base = folderOf(*m_url) + QStringLiteral("/Setups.unreadable-") + stamp;
    // Tries Setups.unreadable-<stamp>.json, then <stamp>-2.json and so on up to -1000; if all 1000
    // names exist, the result is none.
    for (int n = 1; n <= 1000; ++n) {
        const QString candidate =
            base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".json");
        if (!m_files.exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace plenthorn
