/*
 * Reads the engine's real time afresh on each call.
 */
#include "session/EngineNetClock.h"

#include "engine/core/Time.h"

namespace vornith {

float EngineNetClock::RealtimeSinceStartup() const { return m_kTime.realtimeSinceStartup(); }

}  // namespace vornith
