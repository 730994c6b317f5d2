#pragma once
// Loads and saves the model's setups through a SetupStore on the background executor, so that the
// main thread never waits on the file: load() reports the setups on the main executor, save() hands
// a copy of the list over and returns. Saves that come while a write is under
// way are coalesced into one write of the newest list, so at most one write runs at a time and one
// waits. The outcome of each write comes back on the main executor (an older one never after a
// newer one). Main thread only, except the writes themselves.
//
// At quit the last save must reach the disk before the program ends: flush() writes, on the
// calling (main) thread and after the write under way, the newest list that is not on disk yet
// (waiting, or its last write failed); it never waits for the load, and writes nothing while the
// load has not ended. It returns the newest outcome (none once saved, or when
// nothing was ever saved), which it also reports as every outcome.
#include "engine/setup_store.h"
#include "platform/background_executor.h"
#include "platform/executor.h"
#include "platform/lifetime.h"

#include <functional>
#include <memory>

namespace plenthorn {

class SetupSaver {
public:
    // Gets the failure's description, or none once the list is saved.
    using Outcome = std::function<void(const std::optional<QString>& failure)>;
    // Gets the setups and what became of a file that could not be used.
    using Loaded =
        std::function<void(std::vector<DisplaySetup> setups, std::optional<UnusableSetupsFile> unusable)>;

    // The store's files, clock and log must outlive the background executor's work.
    SetupSaver(Files& files, const WallClock& clock, LogSink& log, Executor& main,
               BackgroundExecutor& background, Outcome onSaved);
    ~SetupSaver();
    SetupSaver(const SetupSaver&) = delete;
    SetupSaver& operator=(const SetupSaver&) = delete;

    // SetupStore::load, once, before the first save; `loaded` runs on the main executor.
    void load(Loaded loaded);
    void save(const std::vector<DisplaySetup>& setups);
    std::optional<QString> flush();
    // Whether the file holds the user's choices for these setups (userChoicesDigest), as far as the
    // loads and writes so far tell: false before the load and after a write failed that changed them.
    bool fileHoldsChoicesOf(const std::vector<DisplaySetup>& setups) const;
    // The load is asked for and has not ended: a read of the disk that may take any time.
    bool isLoading() const;

private:
    struct Shared;
    void report(std::uint64_t number, const std::optional<QString>& failure);

    std::shared_ptr<Shared> m_shared;
    Executor& m_main;
    BackgroundExecutor& m_background;
    Outcome m_onSaved;
    std::uint64_t m_reported = 0; // the newest outcome reported
    Lifetime m_lifetime;
};

} // namespace plenthorn
