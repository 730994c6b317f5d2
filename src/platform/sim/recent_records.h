#pragma once
// What a simulated service saw, for tests to read: only the newest `limit` records are kept, so the
// program, which runs on the same services and reads none of them, does not grow with its age.
#include <cstddef>
#include <utility>
#include <vector>

namespace plenthorn::sim {

template <typename Record> class RecentRecords {
public:
    explicit RecentRecords(std::size_t limit) : m_limit(limit) {}

    void add(Record record) {
        if (m_records.size() >= m_limit)
            m_records.erase(m_records.begin(),
                            m_records.begin() + std::ptrdiff_t(m_records.size() - m_limit + 1));
        m_records.push_back(std::move(record));
    }
    // Oldest first.
    const std::vector<Record>& all() const { return m_records; }
    void clear() { m_records.clear(); }
    std::size_t limit() const { return m_limit; }

private:
    std::size_t m_limit;
    std::vector<Record> m_records;
};

} // namespace plenthorn::sim
