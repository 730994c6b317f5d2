#pragma once
// The simulated Dock's own settings kept across runs of the program, as a real system keeps the
// Dock's preferences: its edge, icon size and auto-hide from "com.apple.dock", in a small JSON file.
// Written after each change (once for a burst, and when this goes) in one checked step; read by
// whoever starts the desktop, who hands the decoded values to it before the Dock launches.
#include "platform/executor.h"
#include "platform/files.h"
#include "platform/lifetime.h"
#include "platform/log.h"
#include "platform/sim/preference_store.h"

#include <atomic>
#include <variant>

namespace plenthorn::sim {

inline const QString dockPreferencesFileName = QStringLiteral("SimulatedDock.json");
// A larger file is not the Dock's: it is not read.
inline constexpr qsizetype dockPreferencesFileLimit = qsizetype{16} * 1024;

// The kept keys of the Dock's domain, as the file holds them.
QByteArray encodeDockPreferences(const PreferenceStore::Values& dock);
// The kept keys from a file's bytes, or what is wrong with them: not a JSON object, or a kept key of
// the wrong type or out of range ("orientation" left, bottom or right; "tilesize" 16 to 128 points;
// "autohide" a Boolean). Other keys are ignored.
std::variant<PreferenceStore::Values, QString> decodeDockPreferences(const QByteArray& bytes);

class DockPreferencesFile {
public:
    // Follows `store` from now on; what it holds now counts as written.
    DockPreferencesFile(Executor& main, PreferenceStore& store, Files& files, QString path, LogSink& log);
    ~DockPreferencesFile();
    DockPreferencesFile(const DockPreferencesFile&) = delete;
    DockPreferencesFile& operator=(const DockPreferencesFile&) = delete;

    // Writes the kept keys when they differ from what was last written; a failure is logged and the
    // next change (or the end) tries again.
    void write();

private:
    Executor& m_main;
    PreferenceStore& m_store;
    Files& m_files;
    QString m_path;
    Logger m_log;
    PreferenceStore::Values m_written;
    std::atomic<bool> m_writePosted{false};
    Lifetime m_lifetime;
};

} // namespace plenthorn::sim
