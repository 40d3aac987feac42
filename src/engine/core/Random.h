#pragma once

#include <cstdint>
#include <random>

#include "engine/core/World.h"

namespace vornith::engine {

// The game's one source of chance. A run started with the same seed (--seed) draws the same numbers.
class Random : public Service {
public:
    // Seeded from the system's entropy.
    Random();
    explicit Random(uint64_t iSeed) { Seed(iSeed); }

    void Seed(uint64_t iSeed);
    uint64_t seed() const { return m_iSeed; }

    // A whole number from iMin up to but not including iMax; iMin when the range is empty.
    int Range(int iMin, int iMax);
    // A number from fMin to fMax, both included.
    float Range(float fMin, float fMax);
    // From 0 to 1, both included.
    float value() { return Range(0.0f, 1.0f); }

private:
    uint64_t m_iSeed = 0;
    std::mt19937_64 m_kEngine;
};

}  // namespace vornith::engine
