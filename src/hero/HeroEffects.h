/*
 * Gathers the keys by which a hero's effects are found, and one array that lists them again. All
 * are compile-time views of string literals, so they need no allocation and stay valid for the
 * whole run. Being inline, each is a single object shared by the sources that include it. A new
 * name must be added to the array by hand too, since nothing links the two and the content check
 * would pass over it.
 */
#pragma once

#include <string_view>

namespace vornith::heroeffects {

// The effects a hero shows of what happens to it, by the names of their records in the content.
inline constexpr std::string_view FIRE_BLAST_IMPACT = "FireBlastImpact";
inline constexpr std::string_view THUNDERBOLT_IMPACT = "ThunderboltImpact";
inline constexpr std::string_view REJUVENATION = "Rejuvenation";
inline constexpr std::string_view MANA_DRAIN = "ManaDrain";
inline constexpr std::string_view HEAL = "Heal";
inline constexpr std::string_view DRAIN_LIFE = "DrainLife";
inline constexpr std::string_view IMMOLATE = "Immolate";
inline constexpr std::string_view ARCANE_BLAST = "ArcaneBlast";
inline constexpr std::string_view MIND_ROT = "MindRot";
inline constexpr std::string_view INVISIBILITY = "Invisibility";
inline constexpr std::string_view DISPEL_IMPACT = "DispelImpact";
inline constexpr std::string_view ABSORB_TEXT = "AbsorbText";
inline constexpr std::string_view POWERED_UP_TEXT = "PoweredUpText";
inline constexpr std::string_view MAGIC_BARRIER = "MagicBarrier";
inline constexpr std::string_view ICE_BARRIER = "IceBarrier";
inline constexpr std::string_view HOLY_SHIELD = "HolyShield";
inline constexpr std::string_view DAMAGE_TEXT = "DamageText";
inline constexpr std::string_view CRITICAL_TEXT = "CriticalText";
inline constexpr std::string_view HEAL_TEXT = "HealText";
// The value is the key itself, single "l" included, so it can change only together with the
// content record.
inline constexpr std::string_view CHAT_BALOON = "ChatBaloon";

// Every name above, for the check that the content holds each.
inline constexpr std::string_view ALL[] = {
    FIRE_BLAST_IMPACT, THUNDERBOLT_IMPACT, REJUVENATION, MANA_DRAIN,    HEAL,        DRAIN_LIFE,      IMMOLATE,
    ARCANE_BLAST,      MIND_ROT,           INVISIBILITY, DISPEL_IMPACT, ABSORB_TEXT, POWERED_UP_TEXT, MAGIC_BARRIER,
    ICE_BARRIER,       HOLY_SHIELD,        DAMAGE_TEXT,  CRITICAL_TEXT, HEAL_TEXT,   CHAT_BALOON,
};

}  // namespace vornith::heroeffects
