/*
 * Ties the component names used in scene and prefab files to functions that add the matching
 * component to an object. Each function returns a reference to what it added, and only "FlagBase"
 * reads a field on the way. The strings are the contract with the data files: a class can be
 * renamed freely, but a changed string needs the files changed too.
 */
#include "match/GameComponents.h"

#include "audio/WorldAmbientSound.h"
#include "engine/core/GameObject.h"
#include "hero/Hero.h"
#include "match/Obstacle.h"
#include "match/Waypoint.h"
#include "net/EnumNames.h"
#include "objectives/Bonus.h"
#include "objectives/Flag.h"
#include "objectives/FlagBase.h"

namespace vornith {

// The functions capture nothing, so they can be kept and called long after this one has returned.
void RegisterGameComponents(engine::ComponentTypes& kTypes) {
    kTypes.Register("Hero", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<Hero>();
    });
    kTypes.Register("Waypoint", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<Waypoint>();
    });
    kTypes.Register("Obstacle", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<Obstacle>();
    });
    kTypes.Register("FlagBase",
                    [](engine::GameObject& kObject, const engine::ComponentFields& kFields) -> engine::Component& {
                        const std::string team = kFields.GetString("Team");
                        PlayerTeams eTeam = PlayerTeams::None;
                        // The text is compared with the two names first because PlayerTeams has
                        // other values as well: "None" is a value of the enum, but no team that
                        // can own a base.
                        if ((team != "Blue" && team != "Red") || !TryParseEnum(team, eTeam))
                            kFields.Fail("Team", "expected Blue or Red");
                        return *kObject.AddComponent<FlagBase>(eTeam);
                    });
    kTypes.Register("Bonus", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<Bonus>();
    });
    kTypes.Register("Flag", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<Flag>();
    });
    kTypes.Register("WorldAmbientSound",
                    [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
                        return *kObject.AddComponent<WorldAmbientSound>();
                    });
}

}  // namespace vornith
