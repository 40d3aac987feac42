#pragma once

// Hero classes and teams are defined once for client and server; Hero aliases them as Hero::HeroClasses and
// Hero::PlayerTeams.
#include "net/WireEnums.h"
