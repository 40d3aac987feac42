#pragma once

#include <string_view>

#include "engine/core/World.h"

namespace vornith {

// The game's short sounds by name, on the engine's voices; one service of the world.
class AudioManager : public engine::Service {
public:
    explicit AudioManager(engine::World& kWorld) : m_kWorld(kWorld) {}

    // The world's sounds, or none when it plays none.
    static AudioManager* Of(engine::World& kWorld) {
        return kWorld.HasService<AudioManager>() ? &kWorld.GetService<AudioManager>() : nullptr;
    }

    bool SoundsEnabled = true;

    void PlaySound(std::string_view strSoundName, float fVolume = 1.0f);
    // A variant n from iRangeMin to iRangeMax inclusive: the name followed by n with two digits ("fire_impact_03").
    void PlaySoundRangeMinMax(std::string_view strSoundName, int iRangeMin, int iRangeMax, float fVolume = 1.0f);
    // A variant n from 0 to iRange - 1: the name followed by n in plain decimal ("suffer_4").
    void PlaySoundRangeMinMax(std::string_view strSoundName, int iRange, float fVolume = 1.0f);

private:
    engine::World& m_kWorld;
};

}  // namespace vornith
