#pragma once

#include <string>
#include <string_view>

#include "audio/SoundName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "hero/HeroEffects.h"

namespace vornith {

class Hero;

// The effects and sounds a hero shows of what happens to it, through the world's services; a world without them
// shows and plays nothing.
namespace herovisuals {

void SetVisible(const engine::Handle<engine::GameObject>& kObject, bool bVisible);
bool IsShowing(const engine::Handle<engine::GameObject>& kObject);
// The named effect fHeight above the hero (below when negative), shifted by fSide along x; bAttached makes it
// follow the hero. None for an unknown effect.
engine::GameObject* AddEffect(Hero& kHero, std::string_view strName, float fHeight = 0.0f, bool bAttached = false,
                              float fSide = 0.0f);
// Every 3-D text of a floating text effect shows strText.
void SetEffectText(engine::GameObject* pEffect, const std::string& strText);
// One of the sound's variants when it has them.
void PlaySound(Hero& kHero, const SoundName& kSound, float fVolume = 1.0f);

}  // namespace herovisuals
}  // namespace vornith
