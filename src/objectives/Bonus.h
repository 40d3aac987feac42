#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "net/WireEnums.h"
#include "objectives/ObjectiveField.h"

namespace vornith {

// A health or power bonus on the field, placed by the server at a bonus point of the map. A touch by a hero this
// client controls is reported, again at every new touch; the bonus stays until the server says who got it.
class Bonus : public engine::Component {
public:
    using BonusTypes = vornith::BonusTypes;

    BonusTypes BonusType = BonusTypes::HEAL;
    int BonusPos = 0;
    int BonusID = 0;
    // Children "HEAL" and "POWER": the one of the type shows.
    engine::Handle<engine::GameObject> Icons;
    bool IsCollected = false;

    void Setup(BonusTypes eType, int iPosition, int iID, ObjectiveFieldLink kField);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& kOther) override;

private:
    ObjectiveFieldLink m_kField;
};

}  // namespace vornith
