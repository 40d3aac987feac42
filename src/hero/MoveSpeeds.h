#pragma once

#include "data/GameplayTypes.h"
#include "net/WireEnums.h"

namespace vornith {

// How fast a hero walks toward its destination, from its base speed and the latencies involved.
namespace MoveSpeeds {

// The local hero slows by up to a quarter as its own round trip grows, so that what others see of it stays close
// to where it is.
float Local(float fMoveSpeed, float fRttMs);
// A remote hero walks faster, up to a quarter, when the sender's latency would otherwise leave it behind: the
// remaining way then takes that latency less. fDistance is the way left.
float RemoteCatchUp(float fMoveSpeed, float fDistance, float fOtherHeroRttMs);
// Bots walk slower than players: by difficulty, and at one pace in capture the flag.
float Bot(float fMoveSpeed, BotsDifficulties eDifficulty, GameplayTypes eGameplay);

}  // namespace MoveSpeeds

}  // namespace vornith
