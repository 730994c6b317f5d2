#pragma once
// Looks up functions of system libraries by name at run time. A symbol is the address of a plain
// C function; the caller casts it to the function's own signature. Opened libraries stay open.
#include <QString>

#include <cstdint>
#include <optional>

namespace plenthorn {

enum class LibraryHandle : std::uint64_t {};

class DynamicLoader {
public:
    using Symbol = void (*)();
    // Symbols are bound on first call rather than at open.
    static constexpr int lazyBinding = 1;

    virtual ~DynamicLoader() = default;

    // Opens the library at `path`; none when it cannot be opened.
    virtual std::optional<LibraryHandle> open(const QString& path, int mode) = 0;
    // The address of the named function, or null when the library has no such symbol.
    virtual Symbol symbol(LibraryHandle library, const char* name) = 0;
};

} // namespace plenthorn
