/*
 * Keeps a list of shared SimTap objects ordered by location and placement; deliver copies that
 * list under the mutex and hands the event to each enabled tap that wants its type. Each SimTap
 * runs its callback on the thread of the run loop its source was attached to, by posting a CallJob
 * and blocking until the job is performed or abandoned. A tap with no live loop lets the event
 * pass unchanged.
 */
#include "platform/sim/event_taps.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>

namespace plenthorn::sim {

namespace {

// Runs work on a loop's thread and lets the caller wait for it; an abandoned job just ends the wait.
class CallJob final : public RunLoopJob {
public:
    explicit CallJob(std::function<void()> work) : m_work(std::move(work)) {}
    void perform() override {
        m_work();
        finish();
    }
    void abandon() override { finish(); }
    // The predicate covers a job that finished before the wait began, and spurious wakeups.
    void wait() {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done; });
    }

private:
    void finish() {
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_finished.notify_all();
    }
    std::function<void()> m_work;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
};

// On the loop's own thread the work runs inline, because posting and then waiting there would
// block the thread meant to run it. When the post fails the caller does not wait and the work
// never runs, so filter keeps the event as it was.
void runOn(ThreadRunLoop& loop, const std::function<void()>& work) {
    if (loop.isCurrent())
        return work();
    auto job = std::make_shared<CallJob>(work);
    if (loop.post(job))
        job->wait();
}

// Any reason other than timeout maps to the user-input notification.
EventType notificationType(TapDisabledReason reason) {
    return reason == TapDisabledReason::timeout ? EventType::tapDisabledByTimeout
                                                : EventType::tapDisabledByUserInput;
}

} // namespace

class SimTap final : public plenthorn::EventTap {
public:
    SimTap(TapLocation location, TapPlacement placement, TapOptions options, EventMask mask,
           EventTapCallback callback, void* userData)
        : m_location(location), m_placement(placement), m_options(options), m_mask(mask),
          m_callback(callback), m_userData(userData) {}

    TapLocation location() const { return m_location; }
    TapPlacement placement() const { return m_placement; }
    bool wants(EventType type) const { return (m_mask & eventMaskBit(type)) != 0; }
    bool isValid() const { return m_valid.load(); }
    bool isEnabled() const {
        std::lock_guard lock(m_mutex);
        return m_valid && m_enabled;
    }
    void setEnabled(bool enabled) {
        std::lock_guard lock(m_mutex);
        if (m_valid)
            m_enabled = enabled;
    }
    // Returns the serving loop so the caller can wake it once the tap is gone from the list.
    std::shared_ptr<ThreadRunLoop> invalidate() {
        std::lock_guard lock(m_mutex);
        m_valid = false;
        m_enabled = false;
        return m_loop.lock();
    }
    // Only the first live loop is kept; attaching while it is alive does nothing, but after it
    // dies another loop can take over.
    void attach(const std::shared_ptr<ThreadRunLoop>& loop) {
        std::lock_guard lock(m_mutex);
        if (!m_loop.lock())
            m_loop = loop;
    }
    std::shared_ptr<ThreadRunLoop> loop() const {
        std::lock_guard lock(m_mutex);
        return m_loop.lock();
    }

    // False when the callback dropped the event.
    bool filter(InputEvent& event) {
        auto loop = this->loop();
        // Starts true, so an event with no loop to run on, or one reaching a tap disabled
        // meanwhile, passes.
        bool kept = true;
        if (loop)
            runOn(*loop, [&] {
                // Checked again on the loop's thread, since the tap may have been disabled after
                // deliver checked it.
                if (!isEnabled())
                    return;
                InputEvent copy = event;
                // The callback works on a copy; a listen-only tap can neither change nor drop the
                // event.
                Event* out = call(copy);
                if (m_options == TapOptions::listenOnly)
                    return;
                // An input event returned replaces the delivered one; null or any other event type
                // drops it.
                if (auto* in = dynamic_cast<InputEvent*>(out))
                    event = *in;
                else
                    kept = false;
            });
        return kept;
    }

    std::optional<InputEvent> notifyDisabled(TapDisabledReason reason, Point location) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_valid)
                return std::nullopt;
            // Switched off before the callback runs, so the check inside only asks for validity,
            // not enablement.
            m_enabled = false;
        }
        std::optional<InputEvent> result;
        if (auto loop = this->loop())
            runOn(*loop, [&] {
                InputEvent note(notificationType(reason), location);
                if (!isValid())
                    return;
                if (auto* in = dynamic_cast<InputEvent*>(call(note)))
                    result = *in;
            });
        return result;
    }

    EventTaps::TapStatus status() const {
        EventTaps::TapStatus s{m_valid.load(), isEnabled(), m_location, m_placement,
                               m_options,      m_mask,      m_userData};
        if (auto loop = this->loop())
            s.servingThread = loop->identity();
        s.callbacks = m_callbacks.load();
        return s;
    }

private:
    // Counts every callback, notifications included, and passes a null first argument.
    Event* call(InputEvent& event) {
        ++m_callbacks;
        return m_callback(nullptr, event.type, &event, m_userData);
    }

    const TapLocation m_location;
    const TapPlacement m_placement;
    const TapOptions m_options;
    const EventMask m_mask;
    const EventTapCallback m_callback;
    void* const m_userData;
    mutable std::mutex m_mutex; // the flags and the loop; never held while the callback runs
    std::atomic<bool> m_valid{true};
    bool m_enabled = true;
    std::weak_ptr<ThreadRunLoop> m_loop;
    std::atomic<int> m_callbacks{0};
};

namespace {

class TapSource final : public LoopSource {
public:
    explicit TapSource(std::shared_ptr<SimTap> tap) : m_tap(std::move(tap)) {}
    bool isValid() const override { return m_tap->isValid(); }
    void attach(const std::shared_ptr<ThreadRunLoop>& loop) override { m_tap->attach(loop); }

private:
    std::shared_ptr<SimTap> m_tap;
};

std::shared_ptr<SimTap> simTap(const EventTapRef& tap) {
    return std::dynamic_pointer_cast<SimTap>(tap);
}

} // namespace

EventTapRef EventTaps::createTap(TapLocation location, TapPlacement placement, TapOptions options,
                                 EventMask mask, EventTapCallback callback, void* userData) {
    // No tap is made without a callback or while the process lacks Accessibility trust.
    if (!callback || !m_accessibility.isProcessTrusted())
        return nullptr;
    auto tap = std::make_shared<SimTap>(location, placement, options, mask, callback, userData);
    std::lock_guard lock(m_mutex);
    // Head insertion goes before the first tap at the same or a later location, tail append after
    // the last tap at the same location; with taps at locations A and B, a new head tap at B lands
    // before the old B tap, a tail tap after it.
    auto at =
        placement == TapPlacement::headInsert
            ? std::find_if(m_taps.begin(), m_taps.end(), [&](auto& t) { return t->location() >= location; })
            : std::find_if(m_taps.begin(), m_taps.end(), [&](auto& t) { return t->location() > location; });
    m_taps.insert(at, tap);
    ++m_created;
    return tap;
}

// The order argument is ignored; a reference that is not a simulated tap gives no source.
RunLoopSourceRef EventTaps::createRunLoopSource(const EventTapRef& tap, int) {
    auto t = simTap(tap);
    return t ? std::make_shared<TapSource>(t) : nullptr;
}

void EventTaps::enableTap(const EventTapRef& tap, bool enable) {
    if (auto t = simTap(tap))
        t->setEnabled(enable);
}

void EventTaps::invalidateTap(const EventTapRef& tap) {
    auto t = simTap(tap);
    if (!t)
        return;
    // Invalidated before removal, so a pending filter finds the tap disabled; the loop is woken
    // afterwards.
    auto loop = t->invalidate();
    {
        std::lock_guard lock(m_mutex);
        std::erase(m_taps, t);
    }
    if (loop)
        loop->wake();
}

bool EventTaps::deliver(InputEvent& event) {
    std::vector<std::shared_ptr<SimTap>> taps;
    {
        std::lock_guard lock(m_mutex);
        // Walks a copy so taps can be created or invalidated from inside callbacks without
        // touching the list being iterated.
        taps = m_taps;
    }
    for (const auto& tap : taps)
        if (tap->wants(event.type) && tap->isEnabled() && !tap->filter(event))
            return false;
    return true;
}

std::optional<InputEvent> EventTaps::disableTap(const EventTapRef& tap, TapDisabledReason reason,
                                                Point location) {
    auto t = simTap(tap);
    return t ? t->notifyDisabled(reason, location) : std::nullopt;
}

EventTaps::TapStatus EventTaps::status(const EventTapRef& tap) const {
    auto t = simTap(tap);
    return t ? t->status() : TapStatus{};
}

std::vector<EventTapRef> EventTaps::taps() const {
    std::lock_guard lock(m_mutex);
    return {m_taps.begin(), m_taps.end()};
}

int EventTaps::createdCount() const {
    std::lock_guard lock(m_mutex);
    return m_created;
}

} // namespace plenthorn::sim
