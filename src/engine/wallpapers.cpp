#include "engine/wallpapers.h"

#include <algorithm>
#include <functional>

namespace plenthorn {

namespace {
// Relative to the home folder, in the order they are tested.
const QString protectedFolders[] = {
    QStringLiteral("Desktop"),
    QStringLiteral("Documents"),
    QStringLiteral("Downloads"),
    QStringLiteral("Library/Mobile Documents"),
    QStringLiteral("Pictures/Photos Library.photoslibrary"),
};

// A plain prefix test, so "Desktop Pictures" next to "Desktop" is protected as well.
bool isInProtectedFolder(const QString& path, const QString& home) {
    for (const QString& folder : protectedFolders)
        if (path.startsWith(home + u'/' + folder))
            return true;
    return false;
}

std::optional<QImage> loadThumbnail(const Thumbnailer& thumbnails, const QUrl& url) {
    std::optional<QImage> image = thumbnails.thumbnail(url, Wallpapers::thumbnailMaxPixelSize);
    if (!image || image->isNull())
        return std::nullopt;
    image->setDevicePixelRatio(1.0); // its size in points is its size in pixels
    return image;
}
} // namespace

Wallpapers::Wallpapers(Executor& main, BackgroundExecutor& background, Screens& screens,
                       const FileLookup& files, const Thumbnailer& thumbnails, QObject* parent)
    : QObject(parent), m_main(main), m_background(background), m_screens(screens), m_files(files),
      m_thumbnails(thumbnails) {}

void Wallpapers::refresh(const std::vector<DisplayInfo>& displays) {
    ++m_refreshes;
    for (const DisplayInfo& display : displays) {
        if (const auto listed = m_listedIn.find(display.uuid); listed != m_listedIn.end())
            *listed = m_refreshes;
        const std::optional<QUrl> url = desktopImageURL(display);
        if (!url || !isUsableSource(*url))
            continue;
        const auto known = m_sources.constFind(display.uuid);
        if (known != m_sources.constEnd() && *known == *url)
            continue;
        m_sources.insert(display.uuid, *url);
        m_listedIn.insert(display.uuid, m_refreshes);
        startLoad(display.uuid, *url);
    }
    dropLongAbsent();
}

void Wallpapers::refreshWhileShown(const std::vector<DisplayInfo>& displays) {
    if (!m_shownBy.isEmpty())
        refresh(displays);
}

void Wallpapers::setShownBy(const QObject* view, bool shown) {
    if (!shown) {
        m_shownBy.remove(view);
    } else if (!m_shownBy.contains(view)) {
        m_shownBy.insert(view);
        // A view destroyed while shown shows nothing any more.
        connect(view, &QObject::destroyed, this, [this, view] { m_shownBy.remove(view); });
    }
}

// A display dropped here loads its picture again when it comes back; a load still running for it
// stores nothing.
void Wallpapers::dropLongAbsent() {
    std::vector<std::pair<quint64, QString>> absent;
    for (auto it = m_listedIn.cbegin(); it != m_listedIn.cend(); ++it)
        if (it.value() != m_refreshes)
            absent.emplace_back(it.value(), it.key());
    if (absent.size() <= keptAbsentDisplays)
        return;
    std::sort(absent.begin(), absent.end(), std::greater<>());
    bool dropped = false;
    for (std::size_t i = keptAbsentDisplays; i < absent.size(); ++i) {
        const QString& uuid = absent[i].second;
        m_listedIn.remove(uuid);
        m_sources.remove(uuid);
        m_storedLoad.remove(uuid);
        dropped = m_images.remove(uuid) || dropped;
    }
    if (dropped)
        Q_EMIT imagesChanged();
}

std::optional<QUrl> Wallpapers::desktopImageURL(const DisplayInfo& display) const {
    const std::optional<ScreenRef> screen = DisplayInfo::screen(m_screens, display.id);
    return screen ? m_screens.desktopImageURL(*screen) : std::nullopt;
}

bool Wallpapers::isUsableSource(const QUrl& url) const {
    if (!url.isLocalFile())
        return false;
    const QString path = filePath(url);
    // Before any file access: even asking whether a protected file exists may prompt the user.
    if (isInProtectedFolder(path, m_files.homeDirectory()))
        return false;
    const FileExistence existence = m_files.fileExists(path);
    return existence.exists && !existence.isDirectory;
}

std::optional<QImage> Wallpapers::loadImage(const QUrl& url) const {
    return loadThumbnail(m_thumbnails, url);
}

void Wallpapers::startLoad(const QString& uuid, const QUrl& url) {
    const quint64 load = ++m_lastLoad;
    m_background.run(
        [&main = m_main, &thumbnails = m_thumbnails, weak = m_lifetime.weak(), this, uuid, url, load] {
            std::optional<QImage> image = loadThumbnail(thumbnails, url);
            if (!image)
                return;
            main.postFromAnyThread([weak, this, uuid, load, image = std::move(*image)] {
                if (weak.isAlive())
                    store(uuid, load, image);
            });
        });
}

void Wallpapers::store(const QString& uuid, quint64 load, const QImage& image) {
    // Every load stores its image, unless a newer load for the display has already stored one or
    // the display's entries were dropped meanwhile.
    if (!m_sources.contains(uuid) || load < m_storedLoad.value(uuid, 0))
        return;
    m_storedLoad.insert(uuid, load);
    m_images.insert(uuid, image);
    Q_EMIT imagesChanged();
}

} // namespace plenthorn
