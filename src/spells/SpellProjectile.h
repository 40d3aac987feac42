#pragma once

#include <string_view>
#include <vector>

#include "audio/SoundName.h"
#include "data/Skill.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "spells/SpellField.h"

namespace vornith {

class Hero;

// A spell in flight: it flies from its caster to its target (or along an aimed direction), stops at walls it flies
// into and at the first hero it may touch, and shows its impact there. The caster's client reports the touch; every
// other client only shows it. Gone after LIFETIME, or at once without a word when its target is gone, dead or unseen;
// gone means switched off for reuse when it came from the effects' cache.
class SpellProjectile final : public engine::Component {
public:
    enum class ProjectileTypes : int32_t {
        FollowTarget = 0,
        FollowTargetAccelerate = 1,
        SkillshotDirectional = 2,
        StraightPath = 3
    };

    // The sounds projectiles make as they land.
    static std::vector<SoundName> Sounds();
    static constexpr float LIFETIME = 10.0f;
    static constexpr float DEFAULT_SPEED = 4.0f;
    // Accelerating projectiles never fly faster.
    static constexpr float MAX_ACCELERATED_SPEED = 15.0f;
    // Accelerating projectiles first rise to a launch point this far around their caster.
    static constexpr float LAUNCH_SPREAD = 1.5f;
    static constexpr float LAUNCH_REACHED = 0.1f;
    static constexpr float LAUNCH_EASE = 10.0f;
    // Homing projectiles aim at the chest.
    static constexpr float AIM_HEIGHT = 1.0f;
    // Straight-path catch-up for other clients' casters: only against a target this laggy (ms), and at most this
    // much faster.
    static constexpr float CATCH_UP_TARGET_RTT = 200.0f;
    static constexpr float CATCH_UP_MAX_FACTOR = 1.15f;
    // Straight-path slowdown of the own caster's projectiles by the own latency (ms): from SLOWDOWN_FROM_RTT on,
    // falling linearly from the 20 ms point to SLOWDOWN_MIN_FACTOR at SLOWDOWN_FULL_RTT and beyond.
    static constexpr float SLOWDOWN_FROM_RTT = 30.0f;
    static constexpr float SLOWDOWN_BASE_RTT = 20.0f;
    static constexpr float SLOWDOWN_FULL_RTT = 150.0f;
    static constexpr float SLOWDOWN_MIN_FACTOR = 0.85f;

    // Every impact effect a landing shows, by name; some more than once.
    static std::vector<std::string_view> ImpactEffectNames();

    explicit SpellProjectile(ProjectileTypes eType = ProjectileTypes::FollowTarget) : ProjectileType(eType) {}

    // The release: kDirection only for directional skillshots (the unit vector from the aimed point to the caster).
    void Init(const Skill& kSkill, Hero* pTarget, Hero& kCaster, engine::Vector3 kDirection, SpellFieldLink kField);
    // Shows the impact where the projectile is, and removes it.
    void OnImpact();

    SkillTypes SkillType = SkillTypes::FIREBOLT;
    engine::Handle<Hero> m_pTarget;
    engine::Handle<Hero> m_pCaster;
    float SpellSpeed = DEFAULT_SPEED;
    ProjectileTypes ProjectileType;
    float m_fAddSpeed = 1.0f;
    engine::Vector3 m_kNextPos;
    bool reachedDest = false;
    engine::Vector3 m_kDirNormalized;
    engine::Vector3 m_kDestination;

    void Update() override;
    void OnTriggerEnter(engine::Collider& kOther) override;

private:
    void NoteReleaseContacts(const SpellField& kField, const Hero* pTarget);
    bool ReleasedFrom(const engine::Collider& kObstacle) const;
    bool TargetLost() const;
    float StraightPathSpeed(const Hero& kTarget) const;
    void FlyStraight(float fDeltaTime);
    void FlyAccelerating(const Hero& kTarget, float fDeltaTime);
    void Remove();

    SpellFieldLink m_kField;
    float m_fStartTime = 0.0f;
    // Launched at a hero; a directional skillshot may fly without one.
    bool m_bHadTarget = false;
    // One touch reports and lands; later contacts of the same step are ignored.
    bool m_bLanded = false;
    // The walls it already touched where it was released, off its line: its caster stands in or against them,
    // and the caster's sight ray leaves them too. Their first contact does not stop it.
    std::vector<engine::Handle<engine::Collider>> m_kReleasedFrom;
    int m_iReleaseFrame = 0;
    // Kept between flights of a pooled instance, so a release asks the physics without new buffers.
    std::vector<engine::RaycastHit> m_kReleaseLine;
    std::vector<engine::Collider*> m_kReleaseTouched;
};

}  // namespace vornith
