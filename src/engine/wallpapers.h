#pragma once
// One small image of each display's desktop picture, keyed by the display's UUID, for the display
// tiles. Pictures in the protected folders of the home folder are never opened. Thumbnails are
// decoded on the background executor and stored on the main executor; everything else is main
// thread. The entries of displays missing from the latest refresh are dropped, all but those of the
// few that left last, so the thumbnails do not pile up as displays come and go. Pictures are decoded
// for the views that show them: the model's refreshes load nothing while no view is shown.
#include "engine/display_info.h"
#include "platform/background_executor.h"
#include "platform/executor.h"
#include "platform/file_lookup.h"
#include "platform/lifetime.h"
#include "platform/screens.h"
#include "platform/thumbnailer.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <optional>
#include <vector>

namespace plenthorn {

class Wallpapers final : public QObject {
    Q_OBJECT
public:
    static constexpr int thumbnailMaxPixelSize = 640;
    // Displays missing from the latest refresh whose entries are kept (about 0.9 MiB each).
    static constexpr std::size_t keptAbsentDisplays = 4;

    Wallpapers(Executor& main, BackgroundExecutor& background, Screens& screens, const FileLookup& files,
               const Thumbnailer& thumbnails, QObject* parent = nullptr);

    // Observed through imagesChanged, which fires on every store.
    const QHash<QString, QImage>& images() const { return m_images; }
    // The picture last requested for each display; not observed.
    const QHash<QString, QUrl>& sources() const { return m_sources; }

    // Starts one load for each display whose usable picture changed; returns at once. Drops the
    // entries of the displays not listed, beyond the keptAbsentDisplays listed most recently.
    void refresh(const std::vector<DisplayInfo>& displays);
    // refresh() while a view shows the pictures; else nothing: the view refreshes when it is shown.
    void refreshWhileShown(const std::vector<DisplayInfo>& displays);
    // A view that shows the pictures says so as it is shown and hidden.
    void setShownBy(const QObject* view, bool shown);
    bool isUsableSource(const QUrl& url) const;
    // Safe on any thread.
    std::optional<QImage> loadImage(const QUrl& url) const;

Q_SIGNALS:
    void imagesChanged();

private:
    std::optional<QUrl> desktopImageURL(const DisplayInfo& display) const;
    void startLoad(const QString& uuid, const QUrl& url);
    void store(const QString& uuid, quint64 load, const QImage& image);
    void dropLongAbsent();

    Executor& m_main;
    BackgroundExecutor& m_background;
    Screens& m_screens;
    const FileLookup& m_files;
    const Thumbnailer& m_thumbnails;
    QHash<QString, QImage> m_images;
    QHash<QString, QUrl> m_sources;
    quint64 m_lastLoad = 0;               // loads are numbered in the order they start
    QHash<QString, quint64> m_storedLoad; // the load whose image each display shows
    quint64 m_refreshes = 0;
    QHash<QString, quint64> m_listedIn; // the refresh that last listed each display with entries
    QSet<const QObject*> m_shownBy;
    Lifetime m_lifetime;
};

} // namespace plenthorn
