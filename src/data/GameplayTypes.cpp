/*
 * Pairs the game modes with their text names and hands the table out through EnumInfo.
 */
#include "data/GameplayTypes.h"

#include <array>

namespace vornith {

namespace {

constexpr std::array<EnumEntry<GameplayTypes>, 6> kGameplayTypes{{
    {GameplayTypes::Invalid, "Invalid"},
    {GameplayTypes::PRACTICE, "PRACTICE"},
    {GameplayTypes::DUEL, "DUEL"},
    {GameplayTypes::DEATHMATCH, "DEATHMATCH"},
    {GameplayTypes::WARSONG, "WARSONG"},
    {GameplayTypes::BRAWL, "BRAWL"},
}};

}  // namespace

// The span refers to a table with static storage, so it stays valid.
std::span<const EnumEntry<GameplayTypes>> EnumInfo<GameplayTypes>::Entries() { return kGameplayTypes; }

}  // namespace vornith
