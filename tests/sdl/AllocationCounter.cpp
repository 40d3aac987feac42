#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_bCounting{false};
std::atomic<uint64_t> g_iAllocations{0};

void* Allocate(std::size_t size) {
    if (g_bCounting.load(std::memory_order_relaxed)) g_iAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vornith::test {

void StartCountingAllocations() {
    g_iAllocations = 0;
    g_bCounting = true;
}

uint64_t StopCountingAllocations() {
    g_bCounting = false;
    return g_iAllocations.load();
}

}  // namespace vornith::test
