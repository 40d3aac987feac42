/*
 * Counts heap allocations by standing in for the C allocation functions and the global operator
 * new, adding one to a shared atomic before passing the request to glibc. The operator new forms
 * bypass the replaced malloc, which would count one request twice. Releases are not counted, so a
 * caller takes the difference of two readings.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so allocations made while other globals are being constructed are counted
// too.
std::atomic<uint64_t> g_iAllocations{0};

void Count() { g_iAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

namespace vornith::testsupport {

uint64_t AllocationCount() { return g_iAllocations.load(std::memory_order_relaxed); }

}  // namespace vornith::testsupport

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}

namespace {
void* CountedNew(std::size_t size) {
    Count();
    // A zero-byte new must still yield a non-null pointer, which malloc(0) need not give, so one
    // byte is requested.
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAlignedNew(std::size_t size, std::align_val_t align) {
    Count();
    const auto alignment = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment: 100 bytes at alignment 64 become 163 / 64
    // * 64 = 128.
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedNew(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedNew(size, align); }
// The forms of new above all draw on glibc's heap, so free can take back over-aligned blocks as
// well.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
