#include "data/Skill.h"

#include <array>

namespace vornith {

namespace {

using T = Skill::SkillTypes;

constexpr std::array<EnumEntry<T>, 62> kSkillTypes{{
    {T::FIREBOLT, "FIREBOLT"}, {T::FROSTBOLT, "FROSTBOLT"}, {T::FREEZE, "FREEZE"},
    {T::FLAME_BLAST, "FLAME_BLAST"}, {T::ICE_LANCE, "ICE_LANCE"}, {T::MAGIC_BARRIER, "MAGIC_BARRIER"},
    {T::BLAZING_SPEED, "BLAZING_SPEED"}, {T::FROST_NOVA, "FROST_NOVA"}, {T::SILENCE, "SILENCE"},
    {T::POLYMORPH, "POLYMORPH"}, {T::THUNDERBOLT, "THUNDERBOLT"}, {T::REJUVENATION, "REJUVENATION"},
    {T::TELEPORT, "TELEPORT"}, {T::ITEM_LIFE_POTION, "ITEM_LIFE_POTION"}, {T::ITEM_MANA_VIAL, "ITEM_MANA_VIAL"},
    {T::ITEM_MEDALLION, "ITEM_MEDALLION"}, {T::ENTANGLING_ROOTS, "ENTANGLING_ROOTS"},
    {T::FLASH_OF_LIGHT, "FLASH_OF_LIGHT"}, {T::SHADOWBOLT, "SHADOWBOLT"}, {T::MANA_DRAIN, "MANA_DRAIN"},
    {T::HEAL, "HEAL"}, {T::CHAOS_BOLT, "CHAOS_BOLT"}, {T::DRAIN_LIFE, "DRAIN_LIFE"}, {T::FEAR, "FEAR"},
    {T::INCINERATE, "INCINERATE"}, {T::IMMOLATE, "IMMOLATE"}, {T::MAGIC_MISSILE, "MAGIC_MISSILE"},
    {T::ARCANE_BLAST, "ARCANE_BLAST"}, {T::MIND_ROT, "MIND_ROT"}, {T::INVISIBILITY, "INVISIBILITY"},
    {T::TOTEM, "TOTEM"}, {T::ICE_BARRIER, "ICE_BARRIER"}, {T::HOLY_SHIELD, "HOLY_SHIELD"},
    {T::INFERNAL_METEOR, "INFERNAL_METEOR"}, {T::UNSTABLE_CHARGE, "UNSTABLE_CHARGE"},
    {T::RING_OF_FROST, "RING_OF_FROST"}, {T::BOLT_OF_LIGHT, "BOLT_OF_LIGHT"}, {T::FROST_BLAST, "FROST_BLAST"},
    {T::LAVA_LASH, "LAVA_LASH"}, {T::DISPEL, "DISPEL"}, {T::POWER_BOOST, "POWER_BOOST"},
    {T::DIVINE_SPEED, "DIVINE_SPEED"}, {T::ICICLE, "ICICLE"}, {T::ARCANE_TOUCH, "ARCANE_TOUCH"},
    {T::BLESSING_OF_AIRA, "BLESSING_OF_AIRA"}, {T::BOON_OF_BLOOD, "BOON_OF_BLOOD"},
    {T::CALL_OF_FLAMES, "CALL_OF_FLAMES"}, {T::FLAMING_SCOURGE, "FLAMING_SCOURGE"},
    {T::COSMIC_POWER, "COSMIC_POWER"}, {T::DEFENSIVE_BOON, "DEFENSIVE_BOON"},
    {T::ENCHANT_POISON, "ENCHANT_POISON"}, {T::ENDURING_CHAINS, "ENDURING_CHAINS"}, {T::ENGORGE, "ENGORGE"},
    {T::FOCUS, "FOCUS"}, {T::HOLY_BLESSING, "HOLY_BLESSING"}, {T::LIFEFORCE, "LIFEFORCE"},
    {T::MARK_OF_BAAL, "MARK_OF_BAAL"}, {T::MARK_OF_JINOR, "MARK_OF_JINOR"}, {T::MESMERIZE, "MESMERIZE"},
    {T::OBLITERATION, "OBLITERATION"}, {T::SURGE_OF_MAGIC, "SURGE_OF_MAGIC"}, {T::WINTER_CHILL, "WINTER_CHILL"},
}};

constexpr std::array<EnumEntry<Skill::SkillCategories>, 2> kSkillCategories{{
    {Skill::SkillCategories::Spell, "Spell"}, {Skill::SkillCategories::Talent, "Talent"},
}};

constexpr std::array<EnumEntry<Skill::SkillCastTypes>, 4> kSkillCastTypes{{
    {Skill::SkillCastTypes::Instant, "Instant"}, {Skill::SkillCastTypes::Cast, "Cast"},
    {Skill::SkillCastTypes::InstantRequireEndCast, "InstantRequireEndCast"},
    {Skill::SkillCastTypes::CastNoEndCast, "CastNoEndCast"},
}};

constexpr std::array<EnumEntry<Skill::SkillElements>, 8> kSkillElements{{
    {Skill::SkillElements::None, "None"}, {Skill::SkillElements::Fire, "Fire"},
    {Skill::SkillElements::Frost, "Frost"}, {Skill::SkillElements::Arcane, "Arcane"},
    {Skill::SkillElements::Shadow, "Shadow"}, {Skill::SkillElements::Holy, "Holy"},
    {Skill::SkillElements::Nature, "Nature"}, {Skill::SkillElements::Wind, "Wind"},
}};

constexpr std::array<EnumEntry<Skill::SkillShotTypes>, 3> kSkillShotTypes{{
    {Skill::SkillShotTypes::None, "None"}, {Skill::SkillShotTypes::DirectionalRadial, "DirectionalRadial"},
    {Skill::SkillShotTypes::Circle, "Circle"},
}};

}  // namespace

std::span<const EnumEntry<T>> EnumInfo<T>::Entries() { return kSkillTypes; }
std::span<const EnumEntry<Skill::SkillCategories>> EnumInfo<Skill::SkillCategories>::Entries() {
    return kSkillCategories;
}
std::span<const EnumEntry<Skill::SkillCastTypes>> EnumInfo<Skill::SkillCastTypes>::Entries() {
    return kSkillCastTypes;
}
std::span<const EnumEntry<Skill::SkillElements>> EnumInfo<Skill::SkillElements>::Entries() {
    return kSkillElements;
}
std::span<const EnumEntry<Skill::SkillShotTypes>> EnumInfo<Skill::SkillShotTypes>::Entries() {
    return kSkillShotTypes;
}

}  // namespace vornith
