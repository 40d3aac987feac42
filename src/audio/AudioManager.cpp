#include "audio/AudioManager.h"

namespace vornith {

void AudioManager::PlaySound(std::string_view /*strSoundName*/, float /*fVolume*/) {}
void AudioManager::PlaySoundRangeMinMax(std::string_view /*strSoundName*/, int /*iRangeMin*/, int /*iRangeMax*/,
                                        float /*fVolume*/) {}
void AudioManager::PlaySoundRangeMinMax(std::string_view /*strSoundName*/, int /*iRange*/, float /*fVolume*/) {}

}  // namespace vornith
