#pragma once
// The Dock's items in the Dock's order, for the Dock previews: Finder, the kept apps, the running and
// recent apps, the kept folders and files, and the trash, read from the Dock's preferences and the
// running applications. Holds the current list (observed), reloads it 0.4 s after the last change of
// the running applications (the reading runs on the background executor), and keeps one icon per
// path. Main thread, except loadTiles, which is safe on any thread.
#include "platform/background_executor.h"
#include "platform/executor.h"
#include "platform/file_icons.h"
#include "platform/file_lookup.h"
#include "platform/lifetime.h"
#include "platform/preference_domains.h"
#include "platform/running_applications.h"
#include "platform/task.h"
#include "views/dock_tile.h"

#include <QHash>
#include <QImage>
#include <QObject>

#include <array>
#include <optional>
#include <vector>

namespace plenthorn {

class DockContents final : public QObject {
    Q_OBJECT
public:
    // What loadTiles reads; all of it thread-safe.
    struct Sources {
        PreferenceDomains& preferences;
        FileLookup& files;
        RunningApplications& apps;
    };

    static const QString domain;
    static const QString finderPath;
    // The kept apps when the Dock has no record of them.
    static const std::array<QString, 7> fallbackApps;
    static constexpr Duration refreshDelay = seconds(0.4);

    // The file path of one Dock entry; none when it has none or it is not a file URL.
    static std::optional<QString> path(const PrefValue& entry);
    // The paths of the entries under `key`, in order; empty unless the value is an array of dictionaries.
    static std::vector<QString> entries(PreferenceDomains& preferences, const QString& key);
    // Only for telling whether two paths are the same app.
    static QString normalizedPath(QString path);
    static std::vector<DockTile> loadTiles(const Sources& sources);

    // Loads the tiles at once and follows the running applications from then on.
    DockContents(Executor& main, BackgroundExecutor& background, Sources sources, FileIcons& icons,
                 QObject* parent = nullptr);
    ~DockContents() override;

    const std::vector<DockTile>& tiles() const { return m_tiles; }
    // Notifies only when the list differs.
    void setTiles(std::vector<DockTile> tiles);
    // loadTiles with this instance's sources; any thread.
    std::vector<DockTile> loadTiles() const { return loadTiles(m_sources); }

    // Cached per path (and per trash state), a path without an icon too; none for a divider.
    std::optional<QImage> icon(const DockTile::Kind& kind);
    // The Dock's own trash artwork, else the trash symbol.
    std::optional<QImage> trashIcon(bool full);

    // Reloads 0.4 s from now unless another request comes first; the newest request wins.
    void scheduleRefresh();

Q_SIGNALS:
    void tilesChanged();

private:
    Async<void> refresh(WeakLifetime alive);

    Executor& m_main;
    BackgroundExecutor& m_background;
    Sources m_sources;
    FileIcons& m_fileIcons;
    std::vector<DockTile> m_tiles;
    QHash<QString, QImage> m_icons;
    RunningApplications::Subscription m_runningAppsObservation;
    TaskHandle m_refreshTask;
    Lifetime m_lifetime;
};

} // namespace plenthorn
