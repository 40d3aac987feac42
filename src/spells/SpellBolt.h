#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace vornith {

// A bolt that shows a hit the server already decided: it flies from above the caster to the hit hero's chest.
// Without a target it switches itself off.
class SpellBolt : public engine::Component {
public:
    static constexpr float AIM_HEIGHT = 1.0f;
    static constexpr float ARRIVED = 0.1f;

    explicit SpellBolt(float fSpeed) : SPEED(fSpeed) {}

    void SetTarget(engine::GameObject* pTarget);

    const float SPEED;
    engine::Handle<engine::GameObject> m_pTarget;

    void Update() override;

protected:
    // At the chest: stays there (true) or switches off (false).
    virtual bool StaysOnArrival() const = 0;

private:
    bool m_bArrived = false;
};

// The Incinerate bolt: it burns on at the hero, following it.
class Incinerate final : public SpellBolt {
public:
    static constexpr float BOLT_SPEED = 19.0f;
    Incinerate() : SpellBolt(BOLT_SPEED) {}

protected:
    bool StaysOnArrival() const override { return true; }
};

// The Thunderbolt bolt: a flash that is gone as it strikes.
class Thunderbolt final : public SpellBolt {
public:
    static constexpr float BOLT_SPEED = 75.0f;
    Thunderbolt() : SpellBolt(BOLT_SPEED) {}

protected:
    bool StaysOnArrival() const override { return false; }
};

}  // namespace vornith
