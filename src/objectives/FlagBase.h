#pragma once

#include "data/HeroClasses.h"
#include "engine/core/Component.h"
#include "objectives/ObjectiveField.h"

namespace vornith {

// A team's capture zone on a capture-the-flag map: a living carrier of that team that this client controls
// captures by walking in. Nothing changes here until the server answers.
class FlagBase : public engine::Component {
public:
    explicit FlagBase(PlayerTeams eTeam);

    PlayerTeams Team;

    void SetField(ObjectiveFieldLink kField) { m_kField = kField; }

    void OnTriggerEnter(engine::Collider& kOther) override;

private:
    ObjectiveFieldLink m_kField;
};

}  // namespace vornith
