#include "objectives/FlagBase.h"

namespace vornith {

FlagBase::FlagBase(PlayerTeams eTeam) : Team(eTeam) {}

}  // namespace vornith
