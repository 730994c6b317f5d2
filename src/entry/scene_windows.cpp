#include "entry/scene_windows.h"

#include "windows/screen_fit.h"

namespace plenthorn {

SceneWindows::SceneWindows(LogSink& log, QObject* parent)
    : QObject(parent), m_log(log, QStringLiteral("Scenes")) {}

SceneWindows::~SceneWindows() {
    for (auto& [id, entry] : m_entries)
        delete entry.window.data();
}

void SceneWindows::declare(const QString& id, Scene scene) {
    m_entries[id].scene = std::move(scene);
}

bool SceneWindows::open(const QString& id) {
    auto it = m_entries.find(id);
    if (it == m_entries.end() || (!it->second.window && !it->second.scene.make)) {
        m_log.notice(QStringLiteral("No view for window %1 in this build").arg(id));
        return false;
    }
    QWidget* window = it->second.window ? it->second.window.data() : make(it->second);
    // show() leaves a minimized window in the Dock, where the user asking for it would not see it.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

QWidget* SceneWindows::make(Entry& entry) {
    QWidget* window = entry.scene.make();
    window->setWindowTitle(entry.scene.title);
    if (entry.scene.hidesTitleBar)
        window->setWindowFlag(Qt::FramelessWindowHint);
    // The size follows the content (within any fixed size the view sets itself) and stays.
    window->adjustSize();
    window->setFixedSize(window->size());
    if (entry.scene.centred)
        centreOnScreen(*window, m_keepClear ? m_keepClear() : QRect());
    entry.window = window;
    return window;
}

QWidget* SceneWindows::window(const QString& id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.window.data();
}

bool SceneWindows::hasVisibleWindows() const {
    for (const auto& [id, entry] : m_entries)
        if (entry.window && entry.window->isVisible())
            return true;
    return false;
}

} // namespace plenthorn
