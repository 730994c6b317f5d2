#include "engine/setup_saver.h"

#include <condition_variable>
#include <mutex>

namespace plenthorn {

using Snapshot = std::shared_ptr<const std::vector<DisplaySetup>>;

// What the main thread and the writer share, kept alive by work that outlives the saver.
struct SetupSaver::Shared {
    Shared(Files& files, const WallClock& clock, LogSink& log) : store(files, clock, log) {}

    SetupStore store; // used by one thread at a time: the one that set `busy`
    std::mutex mutex;
    std::condition_variable idle;
    bool busy = false;        // a load or a write is under way
    bool loading = false;     // the load is asked for and has not ended
    bool queued = false;      // a job on the background executor will take `waiting`
    Snapshot waiting;         // the newest list, not yet taken by a write
    Snapshot failed;          // the newest list written, while its write failed
    std::uint64_t writes = 0; // outcomes so far, the newest last
    std::optional<QString> newestFailure;
    std::optional<std::size_t> choicesInFile; // the digest of the list last read or written

    // Waits for the store and takes it; the lock is held on return, released while the work runs.
    template <class Work> auto use(std::unique_lock<std::mutex>& lock, Work work) {
        idle.wait(lock, [this] { return !busy; });
        busy = true;
        lock.unlock();
        auto result = work(store);
        lock.lock();
        busy = false;
        idle.notify_all();
        return result;
    }
    // Under the lock: once the store is free, writes the waiting list (with `orFailed`, else the
    // newest list whose write failed); the outcome's number, none when there was nothing to write.
    std::optional<std::uint64_t> writeNewest(std::unique_lock<std::mutex>& lock, bool orFailed) {
        idle.wait(lock, [this] { return !busy; });
        Snapshot setups = std::exchange(waiting, nullptr);
        if (!setups && orFailed)
            setups = failed;
        if (!setups)
            return std::nullopt;
        std::optional<std::size_t> written;
        newestFailure = use(lock, [&](SetupStore& s) {
            auto failure = s.save(*setups);
            if (!failure)
                written = userChoicesDigest(*setups);
            return failure;
        });
        failed = newestFailure ? setups : nullptr;
        if (written)
            choicesInFile = written;
        return ++writes;
    }
};

SetupSaver::SetupSaver(Files& files, const WallClock& clock, LogSink& log, Executor& main,
                       BackgroundExecutor& background, Outcome onSaved)
    : m_shared(std::make_shared<Shared>(files, clock, log)), m_main(main), m_background(background),
      m_onSaved(std::move(onSaved)) {}

// Work under way goes on and its outcome is dropped; a waiting list is still written by its job.
SetupSaver::~SetupSaver() = default;

void SetupSaver::load(Loaded loaded) {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->loading = true;
    }
    m_background.run(
        [shared = m_shared, &main = m_main, weak = m_lifetime.weak(), loaded = std::move(loaded)] {
            std::unique_lock lock(shared->mutex);
            std::size_t digest = 0;
            auto result =
                std::make_shared<std::pair<std::vector<DisplaySetup>, std::optional<UnusableSetupsFile>>>(
                    shared->use(lock, [&digest](SetupStore& store) {
                        auto setups = store.load();
                        digest = userChoicesDigest(setups);
                        return std::pair(std::move(setups), store.unusable());
                    }));
            shared->loading = false;
            shared->choicesInFile = digest;
            main.postFromAnyThread([weak, loaded, result] {
                if (weak.isAlive())
                    loaded(std::move(result->first), std::move(result->second));
            });
        });
}

void SetupSaver::save(const std::vector<DisplaySetup>& setups) {
    auto snapshot = std::make_shared<const std::vector<DisplaySetup>>(setups); // the one copy
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->waiting = std::move(snapshot);
        if (std::exchange(m_shared->queued, true))
            return; // the job queued already takes the newest list
    }
    m_background.run([shared = m_shared, &main = m_main, weak = m_lifetime.weak(), this] {
        std::unique_lock lock(shared->mutex);
        // A list that comes while one is written waits for this same job.
        while (const auto number = shared->writeNewest(lock, false))
            main.postFromAnyThread([weak, this, number = *number, failure = shared->newestFailure] {
                if (weak.isAlive())
                    report(number, failure);
            });
        shared->queued = false;
    });
}

// Nothing is saved before the load ends, so a load under way leaves nothing to write.
std::optional<QString> SetupSaver::flush() {
    std::unique_lock lock(m_shared->mutex);
    if (!m_shared->loading)
        m_shared->writeNewest(lock, true);
    const std::uint64_t number = m_shared->writes;
    std::optional<QString> failure = m_shared->newestFailure;
    lock.unlock();
    report(number, failure);
    return failure;
}

bool SetupSaver::fileHoldsChoicesOf(const std::vector<DisplaySetup>& setups) const {
    const std::size_t digest = userChoicesDigest(setups);
    std::lock_guard lock(m_shared->mutex);
    return m_shared->choicesInFile == digest;
}

bool SetupSaver::isLoading() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->loading;
}

void SetupSaver::report(std::uint64_t number, const std::optional<QString>& failure) {
    if (number <= m_reported)
        return;
    m_reported = number;
    m_onSaved(failure);
}

} // namespace plenthorn
