#pragma once

#include <cstdint>

namespace vornith::test {

// Counts C++ heap allocations made while counting is on (this test program replaces operator new).
void StartCountingAllocations();
uint64_t StopCountingAllocations();

}  // namespace vornith::test
