#include "engine/setup_store.h"

#include "engine/setups_codec.h"

#include <QFileInfo>

#include <algorithm>

namespace plenthorn {

namespace {

std::optional<QString> defaultUrl(const Files& files) {
    const auto folder = files.userDataFolder();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + SetupStore::folderName + QLatin1Char('/') + SetupStore::fileName;
}

QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

// The file keeps dates in whole seconds: a time that differs only in its fraction reads back the same.
bool sameSecond(const QDateTime& a, const QDateTime& b) {
    return a.isValid() == b.isValid() && (!a.isValid() || a.toSecsSinceEpoch() == b.toSecsSinceEpoch());
}

bool storedAlike(const DisplaySetup& a, const DisplaySetup& b) {
    return a.id == b.id && a.signature == b.signature && a.customName == b.customName &&
           a.displays == b.displays && a.targetDisplayUUID == b.targetDisplayUUID && a.dock == b.dock &&
           sameSecond(a.createdAt, b.createdAt) && sameSecond(a.lastUsedAt, b.lastUsedAt);
}

} // namespace

SetupStore::SetupStore(Files& files, const WallClock& clock, LogSink& log)
    : m_files(files), m_clock(clock), m_logger(log, QStringLiteral("SetupStore")), m_url(defaultUrl(files)) {}

std::vector<DisplaySetup> SetupStore::load() {
    if (!m_url) {
        m_logger.error(QStringLiteral("No application data folder: setups are not kept"));
        return {};
    }
    const auto content = m_files.readWholeFile(*m_url);
    if (const auto* error = std::get_if<FileError>(&content)) {
        // A missing file is the first launch; anything else must not be overwritten later.
        if (error->kind != FileError::Kind::notFound)
            setAside(error->description);
        return {};
    }
    SetupsDecoding decoded = decodeSetups(std::get<QByteArray>(content));
    if (decoded.error) {
        m_logger.error(QStringLiteral("Could not read setups: %1").arg(logText(*decoded.error)));
        setAside(*decoded.error);
        return {};
    }
    m_inFile = decoded.setups;
    return std::move(decoded.setups);
}

std::optional<QString> SetupStore::save(const std::vector<DisplaySetup>& setups) {
    if (fileHolds(setups))
        return std::nullopt;
    auto failure = write(setups);
    if (!failure)
        m_inFile = setups;
    return failure;
}

bool SetupStore::fileHolds(const std::vector<DisplaySetup>& setups) const {
    return m_inFile &&
           std::equal(setups.begin(), setups.end(), m_inFile->begin(), m_inFile->end(), storedAlike);
}

std::optional<QString> SetupStore::write(const std::vector<DisplaySetup>& setups) {
    if (const auto blocker = saveBlocker())
        return logSaveFailure(*blocker);
    if (const auto error = m_files.createFolders(folderOf(*m_url)))
        return logSaveFailure(error->description);
    const SetupsEncoding encoded = encodeSetups(setups);
    if (encoded.error)
        return logSaveFailure(*encoded.error);
    if (const auto error = m_files.replaceAtomically(*m_url, encoded.bytes))
        return logSaveFailure(error->description);
    return std::nullopt;
}

std::optional<QString> SetupStore::saveBlocker() const {
    if (!m_url)
        return QStringLiteral("no application data folder");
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
    const auto target = setAsideName();
    const FileStatus moveFailure = target ? m_files.rename(*m_url, *target)
                                          : FileError{FileError::Kind::other, QStringLiteral("no free name")};
    if (moveFailure) {
        m_setAsideFailed = true;
        m_logger.error(
            QStringLiteral("Could not set aside the unusable setups file (%1): %2; setups will not be saved")
                .arg(logText(reason), logText(moveFailure->description)));
        return;
    }
    m_logger.error(QStringLiteral("Set aside the unusable setups file (%1) as %2")
                       .arg(logText(reason), logText(*target)));
}

std::optional<QString> SetupStore::setAsideName() const {
    const QDateTime now = m_clock.now().toUTC();
    const QString stamp =
        QString::asprintf("%04d%02d%02dT%02d%02d%02dZ", now.date().year(), now.date().month(),
                          now.date().day(), now.time().hour(), now.time().minute(), now.time().second());
    const QString base = folderOf(*m_url) + QStringLiteral("/Setups.unreadable-") + stamp;
    for (int n = 1; n <= 1000; ++n) {
        const QString candidate =
            base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".json");
        if (!m_files.exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace plenthorn
