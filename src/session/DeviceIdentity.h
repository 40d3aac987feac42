#pragma once

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace vornith {

// Device identity and friend token: the shapes the server expects (a3k0x8m2b7y1c5z, C47152).
namespace DeviceIdentity {

inline constexpr std::array<std::string_view, 25> ltrs = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                          "l", "m", "n", "o", "p", "q", "r", "s", "t",
                                                          "u", "v", "z", "k", "y", "j", "x"};
inline constexpr std::array<std::string_view, 9> ltrs2 = {"A", "B", "C", "D", "E", "F", "G", "H", "Z"};

// A letter of ltrs, then seven times a digit 0..8 and a letter: 15 characters.
std::string GenerateUDID(std::mt19937& kRandom);
// A letter of ltrs2 and five digits 1..8: 6 characters.
std::string GenerateFriendToken(std::mt19937& kRandom);
// "Test" and a number below 99999999: the throwaway identity of an automated test client.
std::string GenerateBotSessionUDID(std::mt19937& kRandom);

}  // namespace DeviceIdentity
}  // namespace vornith
