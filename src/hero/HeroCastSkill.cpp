#include "hero/Hero.h"

// A released spell appears on the field.
namespace vornith {

void Hero::CastSkill(const Skill& /*kSkill*/, Hero* /*pTarget*/, bool /*bTargetRequired*/,
                     const std::string& /*strPos*/, const std::string& /*strDir*/) {}

}  // namespace vornith
