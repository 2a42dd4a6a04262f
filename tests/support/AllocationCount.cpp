/*
 * Passes the replaced forms of operator new through one function that counts while a flag is set
 * and takes its memory from malloc, with the matching deletes going to free. The flag and the
 * counter are atomic, because any thread may allocate while Start() and Stop() run.
 */
#include "tests/support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};

void* CountedAlloc(std::size_t n) noexcept {
    if (g_countAllocations)
        ++g_allocations;
    // malloc(0) may return null, which operator new would take for failure, so zero bytes become
    // one.
    return std::malloc(n ? n : 1);
}

}  // namespace

void AllocationCount::Start() {
    // Cleared before the flag goes up; the other order could wipe out another thread's first
    // counted allocations.
    g_allocations = 0;
    g_countAllocations = true;
}

long AllocationCount::Stop() {
    g_countAllocations = false;
    return g_allocations.load();
}

void* operator new(std::size_t n) {
    if (void* p = CountedAlloc(n))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = CountedAlloc(n))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return CountedAlloc(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
