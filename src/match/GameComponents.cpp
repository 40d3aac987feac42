#include "match/GameComponents.h"

#include "engine/core/GameObject.h"
#include "hero/Hero.h"
#include "match/Waypoint.h"

namespace vornith {

void RegisterGameComponents(engine::ComponentTypes& kTypes) {
    kTypes.Register("Hero", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<Hero>();
    });
    kTypes.Register("Waypoint", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<Waypoint>();
    });
}

}  // namespace vornith
