/*
 * Turns a press into a message, running the cheap tests first and casting a ray only for a press
 * that passes them.
 */
#include "ui/OnTapEvent.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace vornith {

void OnTapEvent::Awake() {
    // Both must be set: a Caller without a Function is replaced by this object too.
    if (Caller && !Function.empty()) return;
    Caller = &gameObject();
    Function = DEFAULT_FUNCTION;
}

void OnTapEvent::Update() {
    engine::World& kWorld = world();
    if (kWorld.time().timeScale == 0.0f) return;
    const engine::Input& input = kWorld.GetService<engine::Input>();
    if (!input.GetPointerDown()) return;
    if (RaycastUI && kWorld.GetService<engine::ui::EventSystem>().IsPointerOverGameObject()) return;
    const engine::Camera* camera = engine::Camera::main(kWorld);
    if (!camera) return;
    engine::RaycastHit hit;
    const engine::Ray ray = camera->ScreenPointToRay(input.mousePosition());
    if (!kWorld.GetService<engine::Physics>().Raycast(ray, Distance, Mask, hit)) return;
    // Another collider nearer on the Mask layers blocks the tap, since hit then names that object.
    if (hit.gameObject() == &gameObject() && Caller) Caller->SendMessage(Function);
}

}  // namespace vornith
