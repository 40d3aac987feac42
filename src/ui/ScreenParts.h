#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UIBuilder.h"

namespace vornith {

class ScreenManager;

// The small pieces the menu and its panels are laid out from, all on the shared theme. Positions and sizes are
// canvas units from the anchor, which is also the pivot.
namespace screenparts {

engine::ui::RectTransform& Place(engine::GameObject& kObject, engine::Vector2 kAnchor, engine::Vector2 kPosition,
                                 engine::Vector2 kSize);
// A one-line label that shrinks its font when the text would not fit its box.
engine::ui::Text& Label(engine::GameObject& kParent, std::string strName, std::string strText, engine::Vector2 kAnchor,
                        engine::Vector2 kPosition, engine::Vector2 kSize, float fFontSize,
                        engine::ui::TextAnchor eAlignment = engine::ui::TextAnchor::MiddleCenter);
// A label placed by its centre from the parent's centre, in a fixed font size, weight and colour.
engine::ui::Text& CentredLabel(engine::GameObject& kParent, std::string strName, std::string strText,
                               engine::Vector2 kAt, engine::Vector2 kSize, float fFontSize, bool bBold,
                               engine::Color kColor);
// A sprite that does not catch the pointer.
engine::ui::Image& Icon(engine::GameObject& kParent, std::string strName, std::string strSprite,
                        engine::Vector2 kAnchor, engine::Vector2 kPosition, engine::Vector2 kSize,
                        engine::Color kColor = engine::Color::white());
engine::ui::Button& Button(engine::GameObject& kParent, std::string strName, std::string strLabel,
                           engine::Vector2 kAnchor, engine::Vector2 kPosition, engine::Vector2 kSize,
                           engine::ui::ButtonStyle eStyle = engine::ui::ButtonStyle::Primary);
// A square secondary button showing only a sprite.
engine::ui::Button& IconButton(engine::GameObject& kParent, std::string strName, std::string strSprite,
                               engine::Vector2 kAnchor, engine::Vector2 kPosition, float fSize);
// A full-screen dimmer that catches every press under a popup or an overlay.
engine::ui::Image& Dimmer(engine::GameObject& kParent, std::string strName);
// A full-screen menu's near-black backdrop ("Backdrop") and its central panel ("Panel", kSize), which lets the pointer
// through to the widgets laid over it.
engine::ui::Image& MenuPanel(engine::GameObject& kRoot, engine::Vector2 kSize);
// A bump for a number or an icon that just changed: it plays only when asked.
engine::ui::Animation& Bump(engine::GameObject& kObject);

}  // namespace screenparts
}  // namespace vornith
