#pragma once

// Game modes are defined once for client and server; GameManager aliases them as GameManager::GameplayTypes.
#include "net/WireEnums.h"
