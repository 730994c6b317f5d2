/*
 * Holds background work in arrival order until the test releases it. release() removes an item
 * under the mutex but runs it after unlocking, so that work may queue more, which releaseAll()
 * then also runs.
 */
#include "support/test_backgrounds.h"

namespace plenthorn {

void HeldBackground::run(Work work) {
    std::lock_guard lock(m_mutex);
    m_held.push_back(std::move(work));
}

int HeldBackground::pending() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_held.size());
}

bool HeldBackground::release(int index) {
    Work work;
    {
        std::lock_guard lock(m_mutex);
        if (index < 0 || index >= static_cast<int>(m_held.size()))
            return false;
        work = std::move(m_held[index]);
        m_held.erase(m_held.begin() + index);
    }
    work();
    return true;
}

void HeldBackground::releaseAll() {
    // Loops until release(0) finds nothing, so work queued by released work also runs, oldest
    // first.
    while (release(0)) {
    }
}

} // namespace plenthorn
