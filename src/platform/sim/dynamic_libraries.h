#pragma once
// Simulated system libraries: a registry of paths, each with its named C functions. Tests remove a
// library or one of its symbols to see how callers cope. Thread-safe.
#include "platform/dynamic_loader.h"

#include <map>
#include <mutex>

namespace plenthorn::sim {

class DynamicLibraries final : public DynamicLoader {
public:
    using Symbols = std::map<QString, Symbol>;

    std::optional<LibraryHandle> open(const QString& path, int mode) override;
    Symbol symbol(LibraryHandle library, const char* name) override;

    // Registers (or replaces) the library at `path`.
    void add(const QString& path, Symbols symbols);
    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    // The library can no longer be opened; handles already given out find nothing.
    void remove(const QString& path);
    void removeSymbol(const QString& path, const QString& name);
    // How many times the library at `path` was opened.
    int openCount(const QString& path) const;

private:
    struct Library {
        QString path;
        Symbols symbols;
        int opens = 0;
    };
    mutable std::mutex m_mutex;
    std::map<QString, std::uint64_t> m_byPath;
    std::map<std::uint64_t, Library> m_libraries;
    std::uint64_t m_nextHandle = 1;
};

} // namespace plenthorn::sim
