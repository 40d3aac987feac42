#pragma once

#include <cstdint>

namespace vornith::testsupport {

// Heap allocations of the whole process so far: linking this library replaces operator new and interposes malloc,
// calloc and realloc, so the C libraries underneath (the collision library, SQLite) count too. Not for sanitizer
// builds, which bring their own allocator.
uint64_t AllocationCount();

}  // namespace vornith::testsupport
