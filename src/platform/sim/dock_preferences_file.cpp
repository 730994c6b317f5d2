/*
 * Encodes and decodes the Dock's three kept settings as a JSON object, and keeps a file in step
 * with the store's Dock domain. The store's change observer, which may run on any thread, posts at
 * most one write to the main executor at a time. write compares the kept values with those last
 * written and replaces the file only when they differ. The destructor writes once more so that a
 * change whose posted write never ran is still saved.
 */
#include "platform/sim/dock_preferences_file.h"

#include "platform/sim/dock_process.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace plenthorn::sim {

namespace {

const QString orientationKey = QStringLiteral("orientation");
const QString tileSizeKey = QStringLiteral("tilesize");
const QString autohideKey = QStringLiteral("autohide");

// Copies only orientation, tilesize and autohide; a key the domain lacks stays absent.
PreferenceStore::Values kept(const PreferenceStore::Values& dock) {
    PreferenceStore::Values values;
    for (const QString& key : {orientationKey, tileSizeKey, autohideKey})
        if (const auto found = dock.find(key); found != dock.end())
            values.insert(*found);
    return values;
}

std::optional<PrefValue> keptValue(const QString& key, const QJsonValue& json) {
    if (key == orientationKey && json.isString() &&
        QStringList{QStringLiteral("left"), QStringLiteral("bottom"), QStringLiteral("right")}.contains(
            json.toString()))
        return PrefValue(json.toString());
    // A size that is not a number or lies outside 16 to 128 points is rejected.
    if (key == tileSizeKey && json.isDouble() && json.toDouble() >= 16 && json.toDouble() <= 128)
        return PrefValue(json.toDouble());
    if (key == autohideKey && json.isBool())
        return PrefValue(json.toBool());
    return std::nullopt;
}

QJsonValue jsonOf(const PrefValue& value) {
    if (const QString* text = value.string())
        return *text;
    if (const auto flag = value.boolean())
        return *flag;
    // Neither string nor Boolean: the number, or 0 when the value holds none.
    return value.number().value_or(0);
}

} // namespace

QByteArray encodeDockPreferences(const PreferenceStore::Values& dock) {
    QJsonObject object;
    for (const auto& [key, value] : kept(dock))
        object.insert(key, jsonOf(value));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::variant<PreferenceStore::Values, QString> decodeDockPreferences(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The message gives the parser's reason and the byte offset.
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("not JSON: %1 at %2").arg(error.errorString()).arg(error.offset);
    if (!document.isObject())
        return QStringLiteral("not a JSON object");
    PreferenceStore::Values values;
    const QJsonObject object = document.object();
    for (const QString& key : {orientationKey, tileSizeKey, autohideKey}) {
        if (!object.contains(key))
            continue;
        const auto value = keptValue(key, object.value(key));
        // One bad kept key rejects the whole file rather than keeping the others.
        if (!value)
            return QStringLiteral("\"%1\" is not a usable value").arg(key);
        values.insert_or_assign(key, *value);
    }
    return values;
}

DockPreferencesFile::DockPreferencesFile(Executor& main, PreferenceStore& store, Files& files, QString path,
                                         LogSink& log)
    : m_main(main), m_store(store), m_files(files), m_path(std::move(path)),
      m_log(log, QStringLiteral("Simulator")), m_written(kept(store.values(dockDomain))) {
    // Changes may come from any thread; the file is written on the main executor.
    m_store.setChangeObserver([this, weak = m_lifetime.weak()](const QString& domain) {
        // exchange(true) lets only the first change of a burst post a write; later changes see
        // true and return.
        if (domain != dockDomain || m_writePosted.exchange(true))
            return;
        m_main.postFromAnyThread([this, weak] {
            if (!weak.isAlive())
                return;
            // Cleared before writing, so a change made during the write posts another.
            m_writePosted = false;
            write();
        });
    });
}

DockPreferencesFile::~DockPreferencesFile() {
    // The observer is removed first so no further write is posted during destruction.
    m_store.setChangeObserver(nullptr);
    write();
}

void DockPreferencesFile::write() {
    const PreferenceStore::Values now = kept(m_store.values(dockDomain));
    if (now == m_written)
        return;
    // Folders first; the atomic replace runs only when they succeed.
    FileStatus failure = m_files.createFolders(QFileInfo(m_path).path());
    if (!failure)
        failure = m_files.replaceAtomically(m_path, encodeDockPreferences(now));
    if (failure) {
        m_log.error(QStringLiteral("The simulated Dock's settings were not saved: %1")
                        .arg(logText(failure->description)));
        // m_written stays as it was, so the next call still sees a difference and tries again.
        return;
    }
    m_written = now;
}

} // namespace plenthorn::sim
