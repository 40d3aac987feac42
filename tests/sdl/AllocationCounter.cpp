/*
 * Replaces the global operator new and delete with versions built on malloc and free that can
 * count. Throwing and nothrow forms both end in Allocate, which adds to a shared counter while a
 * shared flag is set; the two functions at the end reset and open the count, then close and return
 * it.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Every replaceable form of operator new and delete, so that what one allocates the other frees.
namespace {

// Both atomics are constant-initialised, so they are ready even when another file's static
// initialiser allocates first.
std::atomic<bool> g_bCounting{false};
std::atomic<uint64_t> g_iAllocations{0};

void* Allocate(std::size_t size, std::size_t alignment) noexcept {
    // Counts the request before it is tried, so a failed one counts too, whichever thread makes
    // it.
    if (g_bCounting.load(std::memory_order_relaxed)) g_iAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the callers would take for running out of memory.
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become (100
    // + 63) / 64 * 64 = 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}

// free takes memory from malloc and aligned_alloc alike and accepts null, so all the forms of
// delete can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace vornith::test {

void StartCountingAllocations() {
    // Reset before the flag goes up, so no counted allocation is wiped out.
    g_iAllocations = 0;
    g_bCounting = true;
}

uint64_t StopCountingAllocations() {
    g_bCounting = false;
    return g_iAllocations.load();
}

}  // namespace vornith::test
