#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/UIDrawList.h"

namespace vornith::engine {
class GameObject;
class World;
}  // namespace vornith::engine

// Finds a label the way a player finds a button: by the words drawn on screen, not by the widget's name.
namespace vornith::engine::ui {

struct ShownText {
    // The label drawn on top that reads the text; nullptr when none is drawn.
    const GameObject* label = nullptr;
    // Screen pixels: the middle of the label's visible part.
    Vector2 centre;
    // A press at the centre reaches an interactable control that the label belongs to.
    bool pressable = false;
};

// The text compares whole, blanks at either end and ASCII letter case aside, with the label's markup tags
// removed. A pressable label wins over one only drawn; among equals the one drawn last (on top) wins.
// kScratch keeps the draw list's storage between calls.
ShownText FindShownText(World& world, std::string_view strText, UIDrawList& kScratch);

}  // namespace vornith::engine::ui
