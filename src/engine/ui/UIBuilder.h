#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"

namespace vornith::engine {
class Scene;
}

// Builders for screens made in code from one theme. Each returns the widget's main component; the
// object is reached with gameObject(), its placement with RectTransform::Of. Child names are fixed
// so tests can find parts by path ("PlayButton/Text").
namespace vornith::engine::ui {

enum class ButtonStyle { Primary, Secondary };
enum class TextRole { Body, Title };

// A root canvas on the 1920x1080 reference.
Canvas* MakeCanvas(Scene& scene, std::string name, int sortOrder = 0);
// An empty rectangle (a screen root, a container), stretched over its parent.
RectTransform* MakeRect(GameObject& parent, std::string name);
// A rounded, bordered panel, 800x600 at the centre of its parent.
Image* MakePanel(GameObject& parent, std::string name, const Theme& theme = Theme::Default());
Image* MakeImage(GameObject& parent, std::string name, Color color, std::string sprite = {});
// A label that does not catch the pointer, 400 wide at the centre of its parent, centred text.
Text* MakeText(GameObject& parent, std::string name, std::string text, TextRole role = TextRole::Body,
               const Theme& theme = Theme::Default());
// A button 400 x buttonHeight at the centre of its parent, with its label in the child "Text".
Button* MakeButton(GameObject& parent, std::string name, std::string label, ButtonStyle style = ButtonStyle::Primary,
                   const Theme& theme = Theme::Default());
// A one-line input 600 x buttonHeight that clips its text; children "Text" and "Placeholder".
InputField* MakeInputField(GameObject& parent, std::string name, std::string placeholder, int characterLimit = 0,
                           const Theme& theme = Theme::Default());
// A scroll view stretched over its parent: "<name>/Viewport" clips, "<name>/Viewport/Content" scrolls.
// The content spans the viewport across the scroll axis and grows along it to fit a layout group the
// caller adds (a column, a row or a grid).
ScrollRect* MakeScrollView(GameObject& parent, std::string name, Axis axis = Axis::Vertical);
// A switch 96x96: box with a "Checkmark" child drawn while on, and a "Label" to its right.
Toggle* MakeToggle(GameObject& parent, std::string name, std::string label, const Theme& theme = Theme::Default());

}  // namespace vornith::engine::ui
