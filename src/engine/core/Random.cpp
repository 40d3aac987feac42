#include "engine/core/Random.h"

namespace vornith::engine {

Random::Random() {
    std::random_device device;
    Seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

void Random::Seed(uint64_t iSeed) {
    m_iSeed = iSeed;
    m_kEngine.seed(iSeed);
}

int Random::Range(int iMin, int iMax) {
    if (iMax <= iMin) return iMin;
    return std::uniform_int_distribution<int>(iMin, iMax - 1)(m_kEngine);
}

float Random::Range(float fMin, float fMax) {
    if (fMax <= fMin) return fMin;
    // Drawn on doubles and rounded, so the top of the range can come out too.
    const double unit = static_cast<double>(m_kEngine() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(static_cast<double>(fMin) + unit * (static_cast<double>(fMax) - fMin));
}

}  // namespace vornith::engine
