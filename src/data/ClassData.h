#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/Color.h"
#include "data/HeroClasses.h"
#include "data/Skill.h"

namespace vornith {

// The look, texts and hero power of one hero class, with the skills it may use and the loadout a new
// player of the class starts with.
struct ClassData {
    std::string Asset;
    HeroClasses Class = HeroClasses::WIZARD;
    std::string BodyTexture;
    std::string ClassModel;
    std::string ClassAnimatorController;
    std::string RightParticlesJointName;
    std::string LeftParticlesJointName;
    std::string ClassName;
    std::string ClassDesc;
    Color ClassDescColor;
    std::string ClassIcon;
    std::string ClassIconGrey;
    std::string HeroPowerIcon;
    std::string HeroPowerTitle = "Power Name";
    Color HeroPowerTitleColor;
    std::string HeroPowerDesc = "Increases by $1 $2 $3";
    std::string HeroPowerTag1;
    std::string HeroPowerTag2;
    std::string HeroPowerTag3;
    std::vector<Skill::SkillTypes> Skills;
    // Slot key (slot identifier + 100 x class number) to skill.
    std::map<int32_t, Skill::SkillTypes> StartingLoadout;
};

}  // namespace vornith
