#pragma once
// Counts every allocation of the program, so a benchmark can report that a path allocates nothing.
// Replaces the global allocation functions: include it in exactly one file of each benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace allocation_counter {
inline std::atomic<long> allocations{0};
} // namespace allocation_counter

void* operator new(std::size_t size) {
    allocation_counter::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
