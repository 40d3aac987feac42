#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace vornith {

class Hero;

// An arrow at the rim of the screen pointing at one enemy, hidden while the enemy is near, dead or invisible, gone
// with it. Screen up is the way the match camera looks along the ground, so the arrow points where the enemy is on
// screen; without a camera the local hero's facing stands in for it.
class UIRadarEntity : public engine::Component {
public:
    // Nearer than this (world units) the enemy is in plain sight and needs no arrow.
    static constexpr float MIN_DIST = 6.8f;

    engine::Handle<engine::GameObject> cameraRef;
    engine::Handle<Hero> target;
    engine::Handle<Hero> localHero;
    bool initialized = false;
    engine::Handle<engine::ui::Image> img;

    void Init(Hero& kTarget, Hero& kLocalHero, engine::GameObject* pCamera);
    // Degrees about the screen axis, positive when the target lies to the left of kForward.
    static float AngleTo(engine::Vector3 kForward, engine::Vector3 kFrom, engine::Vector3 kTo);

    void Update() override;
};

}  // namespace vornith
