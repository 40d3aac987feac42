/*
 * Builds a path from the object upward, prepending each parent's name and a slash.
 */
#include "engine/ui/WidgetPath.h"

namespace vornith::engine::ui {

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

}  // namespace vornith::engine::ui
