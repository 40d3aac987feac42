/*
 * Names the sounds of a hero as compile-time constants, so that callers pass a SoundName to
 * PlaySound instead of writing file names. An entry is either one fixed sound or a numbered group
 * under a shared prefix. ALL repeats the constants in one array and is kept by hand: a new
 * constant has to be added there too.
 */
#pragma once

#include "audio/SoundName.h"

namespace vornith::herosounds {

// What a hero plays of what happens to it: hits, statuses, death, bonuses and its laughs.
// clang-format off
inline constexpr SoundName FREEZE_IMPACT = {"freeze_impact"};
inline constexpr SoundName FIRE_IMPACT = SoundName::Range("fire_impact_", 1, 3);
// Shares its prefix with FIRE_IMPACT but covers other numbers, so a flame blast, which plays both,
// layers two different sounds.
inline constexpr SoundName FIRE_IMPACT_HEAVY = SoundName::Range("fire_impact_", 4, 5);
// Pins one member of the FIRE_IMPACT group for BlazingSpeedActivated, which wants the same sound
// each time.
inline constexpr SoundName FIRE_IMPACT_03 = {"fire_impact_03"};
inline constexpr SoundName SHIELD_01 = {"shield_01"};
inline constexpr SoundName SHIELD_02 = {"shield_02"};
inline constexpr SoundName SHIELD_03 = {"shield_03"};
inline constexpr SoundName SILENCE = SoundName::Range("silence_", 1, 2);
inline constexpr SoundName THUNDER_IMPACT = SoundName::Range("thunder_impact_", 1, 2);
inline constexpr SoundName REJUVENATION = {"rejuvenation"};
inline constexpr SoundName HEAL_IMPACT = SoundName::Range("heal_impact_", 1, 3);
inline constexpr SoundName HEAL_IMPACT_02 = {"heal_impact_02"};
inline constexpr SoundName TELEPORT = {"teleport"};
inline constexpr SoundName ROOTS = {"roots"};
inline constexpr SoundName ROOTS_END = {"roots_end"};
inline constexpr SoundName HOLY_IMPACT = {"holy_impact"};
// Shared by mana drain, drain life and mind rot.
inline constexpr SoundName HAUNT = SoundName::Range("haunt_", 1, 3);
inline constexpr SoundName FIRE_CAST = {"fire_cast"};
inline constexpr SoundName IMMOLATE = {"immolate"};
inline constexpr SoundName ARCANE_IMPACT = SoundName::Range("arcane_impact_", 1, 6);
// The last number of ARCANE_IMPACT, used alone for a dispel.
inline constexpr SoundName ARCANE_IMPACT_06 = {"arcane_impact_06"};
inline constexpr SoundName INVISIBILITY = {"invisibility"};
inline constexpr SoundName ABSORB = SoundName::Range("absorb_", 1, 3);
inline constexpr SoundName FROST_NOVA = {"frost_nova"};
inline constexpr SoundName FROST_NOVA_END = {"frost_nova_end"};
inline constexpr SoundName SUFFER = SoundName::Count("suffer_", 6);
inline constexpr SoundName DEATH = {"death"};
// Chat plays this for chat 1, except for warlocks, which have their own group below.
inline constexpr SoundName LAUGH = SoundName::Range("laugh_", 1, 2);
inline constexpr SoundName WARLOCK_LAUGH = SoundName::Range("warlock_laugh_", 1, 3);
inline constexpr SoundName BUFF_01 = {"buff_01"};
// clang-format on

inline constexpr SoundName ALL[] = {
    FREEZE_IMPACT,  FIRE_IMPACT,   FIRE_IMPACT_HEAVY,
    FIRE_IMPACT_03, SHIELD_01,     SHIELD_02,
    SHIELD_03,      SILENCE,       THUNDER_IMPACT,
    REJUVENATION,   HEAL_IMPACT,   HEAL_IMPACT_02,
    TELEPORT,       ROOTS,         ROOTS_END,
    HOLY_IMPACT,    HAUNT,         FIRE_CAST,
    IMMOLATE,       ARCANE_IMPACT, ARCANE_IMPACT_06,
    INVISIBILITY,   ABSORB,        FROST_NOVA,
    FROST_NOVA_END, SUFFER,        DEATH,
    LAUGH,          WARLOCK_LAUGH, BUFF_01,
};

}  // namespace vornith::herosounds
