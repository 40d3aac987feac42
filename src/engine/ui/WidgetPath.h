#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

// Widgets are found by path, the way screens name them when they build themselves; a headless test
// builds each screen and checks that every widget its code refers to is where it should be.
namespace vornith::engine::ui {

// "Canvas/MainMenu/PlayButton": names from the root down.
std::string PathOf(const GameObject& object);

// The component T on the object at `path` below root; nullptr when the object or the component is
// missing.
template <class T>
T* FindWidget(const GameObject& root, std::string_view path) {
    const GameObject* object = path.empty() ? &root : root.Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace vornith::engine::ui
