#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/LayerMask.h"

namespace vornith {

// A tap on a 3-D object: when a press begins and the ray from the main camera through the pointer first meets this
// object's collider (within Distance, on the Mask layers), the notification Function goes to Caller. Without a
// caller or a function, the object tells itself "OnTap". Sleeps while the game's time stands still.
class OnTapEvent : public engine::Component {
public:
    static constexpr const char* DEFAULT_FUNCTION = "OnTap";

    float Distance = 100.0f;
    engine::LayerMask Mask = engine::LayerMask::kEverything;
    engine::Handle<engine::GameObject> Caller;
    std::string Function;
    // A press that begins over the interface is the interface's, not this object's.
    bool RaycastUI = true;

    void Awake() override;
    void Update() override;
};

}  // namespace vornith
