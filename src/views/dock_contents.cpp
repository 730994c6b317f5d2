/*
 * Builds the Dock's item list from the Dock's preferences and the running apps, keeps the items'
 * icons, and reloads the list in the background when the running apps change. loadTiles reads the
 * kept apps, or a fixed fallback list when that key is absent, then adds regular running apps and,
 * unless recents are turned off, recent apps not already shown, then the other items and the
 * trash. setTiles stores the list and signals only when it changed. The running-apps observer may
 * fire on any thread, so it posts to the main executor, and scheduleRefresh cancels any pending
 * refresh before spawning a new delayed one.
 */
#include "views/dock_contents.h"

#include "views/trash_symbol.h"

#include <QSet>
#include <QUrl>

namespace plenthorn {

const QString DockContents::domain = QStringLiteral("com.apple.dock");
const QString DockContents::finderPath = QStringLiteral("/System/Library/CoreServices/Finder.app");
const std::array<QString, 7> DockContents::fallbackApps = {
    QStringLiteral("/System/Volumes/Preboot/Cryptexes/App/System/Applications/Safari.app"),
    QStringLiteral("/System/Applications/Messages.app"),
    QStringLiteral("/System/Applications/Mail.app"),
    QStringLiteral("/System/Applications/Photos.app"),
    QStringLiteral("/System/Applications/Music.app"),
    QStringLiteral("/System/Applications/Notes.app"),
    QStringLiteral("/System/Applications/System Settings.app"),
};

namespace {

// trashIcon appends the file name to this directory.
const QString trashArtwork = QStringLiteral("/System/Library/CoreServices/Dock.app/Contents/Resources/");

// Yields null for a null value, a non-dictionary or a missing key, so lookups can be nested
// without checks between them.
const PrefValue* member(const PrefValue* value, const QString& key) {
    const PrefValue::Dictionary* dictionary = value ? value->dictionary() : nullptr;
    if (!dictionary)
        return nullptr;
    const auto found = dictionary->find(key);
    return found == dictionary->end() ? nullptr : &found->second;
}

// Keeps the order and drops the paths the file lookup reports missing.
template <class Paths> std::vector<QString> existing(const Paths& paths, FileLookup& files) {
    std::vector<QString> out;
    for (const QString& p : paths)
        if (files.fileExists(p).exists)
            out.push_back(p);
    return out;
}

// `shown` holds the normalized paths already placed and grows as extras are added, so an app both
// running and recent appears once, where it runs.
std::vector<QString> extraApps(const DockContents::Sources& s, QSet<QString>& shown, bool showRecents) {
    std::vector<QString> extras;
    const auto add = [&](const QString& p) {
        const QString key = DockContents::normalizedPath(p);
        if (!shown.contains(key)) {
            shown.insert(key);
            extras.push_back(p);
        }
    };
    for (const RunningApplication& app : s.apps.allRunningApplications())
        if (app.activationPolicy == ActivationPolicy::regular && app.bundleURL)
            add(filePath(*app.bundleURL));
    if (showRecents)
        for (const QString& p :
             existing(DockContents::entries(s.preferences, QStringLiteral("recent-apps")), s.files))
            add(p);
    return extras;
}

void appendItems(std::vector<DockTile>& tiles, const QString& prefix, const std::vector<QString>& paths) {
    // Identifiers join prefix, position and path, such as "app-0-" plus the path, so a path listed
    // twice still gets two distinct identifiers.
    for (size_t i = 0; i < paths.size(); ++i)
        tiles.push_back({prefix + QString::number(i) + u'-' + paths[i], DockTile::Item{paths[i]}});
}

} // namespace

std::optional<QString> DockContents::path(const PrefValue& entry) {
    // The path is entry["tile-data"]["file-data"]["_CFURLString"]; a missing level at any depth
    // gives nullopt.
    const PrefValue* text =
        member(member(member(&entry, QStringLiteral("tile-data")), QStringLiteral("file-data")),
               QStringLiteral("_CFURLString"));
    if (!text || !text->string())
        return std::nullopt;
    // Text that is not a strict URL is taken as a local path; URLs that do not name local files
    // are rejected.
    QUrl url(*text->string(), QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl::fromLocalFile(*text->string());
    if (!url.isLocalFile())
        return std::nullopt;
    return filePath(url);
}

std::vector<QString> DockContents::entries(PreferenceDomains& preferences, const QString& key) {
    const std::optional<PrefValue> value = preferences.copyValue(key, domain);
    const PrefValue::Array* array = value ? value->array() : nullptr;
    if (!array)
        return {};
    std::vector<QString> paths;
    for (const PrefValue& entry : *array) {
        // One non-dictionary element discards the whole list, while dictionaries without a usable
        // path are merely skipped.
        if (!entry.dictionary())
            return {}; // not an array of dictionaries
        if (std::optional<QString> p = path(entry))
            paths.push_back(std::move(*p));
    }
    return paths;
}

QString DockContents::normalizedPath(QString path) {
    if (path.endsWith(u'/'))
        path.chop(1);
    // Removes the cryptex volume prefix so both locations of one app compare equal: the first
    // fallback path normalizes to its /System/Applications form.
    return path.remove(QStringLiteral("/System/Volumes/Preboot/Cryptexes/App"));
}

std::vector<DockTile> DockContents::loadTiles(const Sources& s) {
    // Synchronized first so the reads below see current values.
    s.preferences.synchronize(domain);
    std::vector<QString> apps = existing(entries(s.preferences, QStringLiteral("persistent-apps")), s.files);
    // Falls back only when the key is absent; a present but empty or unreadable list stays empty.
    if (!s.preferences.copyValue(QStringLiteral("persistent-apps"), domain))
        apps = existing(fallbackApps, s.files);
    // Seeded with the fixed first item so it is never added again as an extra.
    QSet<QString> shown{normalizedPath(finderPath)};
    for (const QString& p : apps)
        shown.insert(normalizedPath(p));
    const std::optional<PrefValue> showRecentsValue =
        s.preferences.copyValue(QStringLiteral("show-recents"), domain);
    // Recents are on unless the key holds an explicit false; an absent or non-boolean value counts
    // as on.
    const bool showRecents = !(showRecentsValue && showRecentsValue->boolean() == false);
    const std::vector<QString> extras = extraApps(s, shown, showRecents);

    std::vector<DockTile> tiles{{QStringLiteral("finder"), DockTile::Item{finderPath}}};
    appendItems(tiles, QStringLiteral("app-"), apps);
    // With recents off, running apps are still appended, only without this divider.
    if (showRecents && !extras.empty())
        tiles.push_back({QStringLiteral("divider-recents"), DockTile::Divider{}});
    appendItems(tiles, QStringLiteral("extra-"), extras);
    tiles.push_back({QStringLiteral("divider-others"), DockTile::Divider{}});
    appendItems(tiles, QStringLiteral("other-"),
                existing(entries(s.preferences, QStringLiteral("persistent-others")), s.files));
    const std::optional<PrefValue> trashFull = s.preferences.copyValue(QStringLiteral("trash-full"), domain);
    // The trash is full only when the key holds true.
    tiles.push_back(
        {QStringLiteral("trash"), DockTile::Trash{trashFull && trashFull->boolean().value_or(false)}});
    return tiles;
}

DockContents::DockContents(Executor& main, BackgroundExecutor& background, Sources sources, FileIcons& icons,
                           QObject* parent)
    : QObject(parent), m_main(main), m_background(background), m_sources(sources), m_fileIcons(icons) {
    setTiles(loadTiles());
    m_runningAppsObservation = sources.apps.observeChanges([main = &m_main, weak = m_lifetime.weak(), this] {
        // The observer may fire on any thread; the liveness check runs on the main thread before
        // the refresh is scheduled.
        main->postFromAnyThread([weak, this] {
            if (weak.isAlive())
                scheduleRefresh();
        });
    });
}

DockContents::~DockContents() = default;

void DockContents::setTiles(std::vector<DockTile> tiles) {
    // An equal list emits nothing, so identical refreshes cause no redraw.
    if (tiles == m_tiles)
        return;
    m_tiles = std::move(tiles);
    Q_EMIT tilesChanged();
}

std::optional<QImage> DockContents::icon(const DockTile::Kind& kind) {
    const auto* item = std::get_if<DockTile::Item>(&kind);
    const auto* trash = std::get_if<DockTile::Trash>(&kind);
    if (!item && !trash)
        return std::nullopt;
    // Items are cached by path and the trash by its state, so its two looks are kept apart.
    const QString key = item          ? item->path
                        : trash->full ? QStringLiteral("trash-full")
                                      : QStringLiteral("trash-empty");
    auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd()) {
        // A miss is kept too (as a null image): the previews ask on every frame, and a desktop without
        // icons would otherwise be asked again each time.
        const std::optional<QImage> image =
            item ? std::optional(m_fileIcons.iconForFile(item->path)) : trashIcon(trash->full);
        found = m_icons.insert(key, image.value_or(QImage()));
    }
    if (found->isNull())
        return std::nullopt;
    return *found;
}

std::optional<QImage> DockContents::trashIcon(bool full) {
    const QString file =
        trashArtwork + (full ? QStringLiteral("trashfull") : QStringLiteral("trashempty")) + ".png";
    // The artwork file is used when it loads to a non-null image, otherwise the drawn symbol.
    if (std::optional<QImage> artwork = m_fileIcons.imageFromFile(file); artwork && !artwork->isNull())
        return artwork;
    return trashSymbolImage(full);
}

void DockContents::scheduleRefresh() {
    // Cancelling first leaves only the latest request able to reach setTiles.
    m_refreshTask.cancel();
    m_refreshTask = spawn(m_main, refresh(m_lifetime.weak()));
}

Async<void> DockContents::refresh(WeakLifetime alive) {
    // Waits refreshDelay, so a burst of changes yields one read; stops if cancelled meanwhile or
    // the object is gone.
    if (const bool due = co_await sleepUnlessCancelled(refreshDelay, alive); !due)
        co_return;
    BackgroundExecutor& background = m_background;
    // The background lambda captures this local Sources by value instead of reaching into the
    // object from another thread.
    const Sources sources = m_sources;
    std::vector<DockTile> tiles =
        co_await awaitCallback<std::vector<DockTile>>([&background, sources](auto done) {
            background.run([sources, done = std::move(done)]() mutable { done(loadTiles(sources)); });
        });
    // A request that came in meanwhile reads again and stores; a late older read must not win.
    if (const bool cancelled = co_await isTaskCancelled(); cancelled || !alive.isAlive())
        co_return;
    setTiles(std::move(tiles));
}

} // namespace plenthorn
