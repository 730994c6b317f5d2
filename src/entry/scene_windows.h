#pragma once
// The application's single windows by identifier. Each is made by its scene's factory when first
// opened, then shown (brought back if minimized), raised and activated again on every open; closing
// only hides it (a window that deletes itself on close is made anew at the next open). Nothing about
// them is saved, so no window comes back at the next launch unless the launch rules open it.
#include "platform/log.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

namespace plenthorn {

class SceneWindows : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;
    struct Scene {
        QString title;
        Factory make; // none until the window's view exists in this build
        bool centred = false;
        bool hidesTitleBar = false;
    };

    explicit SceneWindows(LogSink& log, QObject* parent = nullptr);
    ~SceneWindows() override;

    void declare(const QString& id, Scene scene);
    // What the centred windows open clear of, where the screen has room (global, framed; none if empty).
    void setKeepClear(std::function<QRect()> keepClear) { m_keepClear = std::move(keepClear); }
    // False, and logged, for an unknown identifier or a scene without a view.
    bool open(const QString& id);
    // Null while the window was never opened.
    QWidget* window(const QString& id) const;
    bool hasVisibleWindows() const;

private:
    struct Entry {
        Scene scene;
        QPointer<QWidget> window;
    };
    QWidget* make(Entry& entry);

    Logger m_log;
    std::function<QRect()> m_keepClear;
    std::map<QString, Entry> m_entries;
};

} // namespace plenthorn
