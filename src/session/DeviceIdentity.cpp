/*
 * Builds random identity strings from a generator the caller supplies. The letters and digits are
 * drawn through Range, so each call advances that generator and its state decides the result.
 */
#include "session/DeviceIdentity.h"

namespace vornith::DeviceIdentity {

namespace {

// Uniform in [iMin, iMaxExclusive), as the identity shapes are defined.
int Range(std::mt19937& kRandom, int iMin, int iMaxExclusive) {
    // The distribution includes both ends, hence the minus one: limits 0 and 9 yield 0 to 8.
    // iMaxExclusive must be greater than iMin.
    return std::uniform_int_distribution<int>(iMin, iMaxExclusive - 1)(kRandom);
}

template <size_t N>
std::string_view Pick(std::mt19937& kRandom, const std::array<std::string_view, N>& kLetters) {
    return kLetters[static_cast<size_t>(Range(kRandom, 0, static_cast<int>(N)))];
}

}  // namespace

std::string GenerateUDID(std::mt19937& kRandom) {
    std::string udid(Pick(kRandom, ltrs));
    for (int i = 0; i < 7; ++i) {
        udid += static_cast<char>('0' + Range(kRandom, 0, 9));
        udid += Pick(kRandom, ltrs);
    }
    return udid;
}

std::string GenerateFriendToken(std::mt19937& kRandom) {
    std::string token(Pick(kRandom, ltrs2));
    for (int i = 0; i < 5; ++i) token += static_cast<char>('0' + Range(kRandom, 1, 9));
    return token;
}

std::string GenerateBotSessionUDID(std::mt19937& kRandom) {
    return "Test" + std::to_string(Range(kRandom, 0, 99999999));
}

}  // namespace vornith::DeviceIdentity
