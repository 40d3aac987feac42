#pragma once

#include "data/Skill.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace vornith {

namespace engine {
class Collider;
}  // namespace engine

class Hero;

// What the spells on the field ask of the match they fly in: the local hero, the connection's latency, chance,
// the skill records, which colliders are walls, and the report of a hit. The match's combat subsystem implements it.
class SpellField {
public:
    // The local player's hero, or none.
    virtual Hero* LocalHero() const = 0;
    // The connection's round-trip time in ms; 0 without a connection.
    virtual float GetRTT() const = 0;
    // A number from fMin to fMax, from the match's source of chance.
    virtual float RandomRange(float fMin, float fMax) = 0;
    // The skill's record, or none.
    virtual const Skill* GetSkill(SkillTypes eType) const = 0;
    // A wall, pillar or rock of the map: projectiles stop at it.
    virtual bool IsObstacle(const engine::Collider& kCollider) const = 0;
    // SKILL_HIT: kCaster's spell touched kTarget. The caller has checked that this client reports for kCaster.
    virtual void SendSkillHit(SkillTypes eSkill, Hero& kTarget, Hero& kCaster) = 0;

protected:
    ~SpellField() = default;
};

// A spell's way back to its match; reads as none once the match's owner component is gone, so a spell that
// outlives its match only flies and vanishes.
class SpellFieldLink {
public:
    SpellFieldLink() = default;
    SpellFieldLink(SpellField& kField, engine::Component& kOwner) : m_pField(&kField), m_pOwner(&kOwner) {}
    SpellField* Get() const { return m_pOwner ? m_pField : nullptr; }

private:
    SpellField* m_pField = nullptr;
    engine::Handle<engine::Component> m_pOwner;
};

}  // namespace vornith
