/*
 * Pairs the enumerators of three skill enums with their text names and hands each table out
 * through EnumInfo. The tables have static storage, so the returned spans stay valid after the
 * call.
 */
#include "data/Skill.h"

#include <array>

namespace vornith {

namespace {

// The size is written by hand: too small fails to compile, too large leaves blank entries at the
// end, so it has to change with the list.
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
