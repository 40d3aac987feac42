#pragma once

#include "data/HeroClasses.h"
#include "engine/core/Component.h"

namespace vornith {

// A team's flag base on a capture-the-flag map: where its flag rests and where the enemy flag is brought.
class FlagBase : public engine::Component {
public:
    explicit FlagBase(PlayerTeams eTeam);

    PlayerTeams Team;
};

}  // namespace vornith
