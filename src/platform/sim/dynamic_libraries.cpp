/*
 * Implements the simulated library registry: each path maps to a numeric handle, and each handle
 * to a record with its symbol table and open count. Every method takes the one mutex, so opens,
 * lookups and registrations from several threads are serialised.
 */
#include "platform/sim/dynamic_libraries.h"

namespace plenthorn::sim {

// The mode is ignored. An unknown path gives no handle, and every open of a known path returns the
// same handle and raises its count.
std::optional<LibraryHandle> DynamicLibraries::open(const QString& path, int /*mode*/) {
    std::lock_guard lock(m_mutex);
    auto found = m_byPath.find(path);
    if (found == m_byPath.end())
        return std::nullopt;
    ++m_libraries.at(found->second).opens;
    return LibraryHandle{found->second};
}

DynamicLoader::Symbol DynamicLibraries::symbol(LibraryHandle library, const char* name) {
    std::lock_guard lock(m_mutex);
    // A handle not in the registry, or a null name, gives a null symbol.
    auto lib = m_libraries.find(static_cast<std::uint64_t>(library));
    if (lib == m_libraries.end() || name == nullptr)
        return nullptr;
    auto sym = lib->second.symbols.find(QString::fromUtf8(name));
    return sym == lib->second.symbols.end() ? nullptr : sym->second;
}

void DynamicLibraries::add(const QString& path, Symbols symbols) {
    std::lock_guard lock(m_mutex);
    auto found = m_byPath.find(path);
    if (found != m_byPath.end()) {
        m_libraries.at(found->second).symbols = std::move(symbols);
        return;
    }
    // A new path takes the next value of the counter, so the first library registered gets handle
    // 1.
    const std::uint64_t handle = m_nextHandle++;
    m_byPath.emplace(path, handle);
    m_libraries.emplace(handle, Library{path, std::move(symbols)});
}

int DynamicLibraries::openCount(const QString& path) const {
    std::lock_guard lock(m_mutex);
    auto found = m_byPath.find(path);
    return found == m_byPath.end() ? 0 : m_libraries.at(found->second).opens;
}

} // namespace plenthorn::sim
