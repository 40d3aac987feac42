#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace vornith::engine {
class GameObject;
class World;
}  // namespace vornith::engine

// Presses and drags as a player would make them, for tests, bots and the developer tools: the pointer
// goes through the event system at the widget's visible centre, so a widget that is covered, clipped
// away or switched off is not pressed.
namespace vornith::engine::ui {

enum class PressResult {
    Clicked,          // down and up reached the widget's click handler (or press handler: an input field)
    NotFound,         // no such object, or it is not a UI object
    Inactive,         // it is switched off
    Hidden,           // no part of it is on screen (zero size, clipped away)
    NoHandler,        // neither it nor a parent handles clicks or presses
    Covered,          // something else is on top at its centre; nothing was pressed
    NotInteractable,  // pressed, but the widget refused (disabled button)
};

std::string_view ToString(PressResult result);

// Presses and releases the pointer at the centre of the target's visible part.
PressResult Press(GameObject* target);
// Press on the object found by path from a root ("Canvas/MainMenu/PlayButton").
PressResult Click(World& world, std::string_view path);
// Down at `from`, moves to `to` in `steps` equal steps with one frame (world.Step) after each, then up.
void Drag(World& world, Vector2 from, Vector2 to, int steps = 5);
// Types text (and optionally Enter) into the focused field, as one frame's input.
void Type(World& world, std::string_view text, bool enter = false);
// What a press on the object reaches: its click handler, else (an input field) its press handler; nullptr when
// neither it nor a parent takes presses.
GameObject* PressReceiver(GameObject* object);
// The centre of the target's visible part in screen pixels; false when none of it is visible.
bool VisibleCentre(const GameObject& target, Vector2& out);

}  // namespace vornith::engine::ui
