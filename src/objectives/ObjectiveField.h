#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vornith {

class Bonus;
class Hero;

// What the bonuses, the centre flag and the flag bases ask of the match they stand in: whose touches this client
// reports, and the reports themselves. The callers have checked the touching hero. The match's objectives
// subsystem implements it.
class ObjectiveField {
public:
    // The heroes whose touches this client reports: its own, and the bots it drives.
    virtual bool ReportsFor(const Hero& kHero) const = 0;
    // BONUS_COLLECTED: kHero touched kBonus.
    virtual void SendBonusCollect(Bonus& kBonus, Hero& kHero) = 0;
    // FLAG_TAKEN: the hero touched the centre flag.
    virtual void SendFlagTaken(int iHeroID) = 0;
    // FLAG_CAPTURED: the carrier reached its own base.
    virtual void SendFlagCaptured(int iHeroID) = 0;

protected:
    ~ObjectiveField() = default;
};

// An objective's way back to its match; reads as none once the match's owner component is gone.
class ObjectiveFieldLink {
public:
    ObjectiveFieldLink() = default;
    ObjectiveFieldLink(ObjectiveField& kField, engine::Component& kOwner) : m_pField(&kField), m_pOwner(&kOwner) {}
    ObjectiveField* Get() const { return m_pOwner ? m_pField : nullptr; }

private:
    ObjectiveField* m_pField = nullptr;
    engine::Handle<engine::Component> m_pOwner;
};

namespace objectives {

// The hero a collider belongs to: on its object or the nearest of its parents; none for anything else.
Hero* HeroOf(const engine::Collider& kCollider);

}  // namespace objectives

}  // namespace vornith
