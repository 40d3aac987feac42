/*
 * Builds a waiting wheel beside its text and turns it a little each frame. Only the wheel carries
 * the component, so the text stays upright.
 */
#include "ui/UISpinner.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UIBuilder.h"

namespace vornith {

namespace ui = engine::ui;

// The angle is negative to turn clockwise: a 0.1 s frame at 300 degrees per second gives -30.
void UISpinner::Update() { transform().Rotate({0, 0, -Speed * world().time().unscaledDeltaTime}); }

ui::Text& UISpinner::Make(engine::GameObject& kParent, std::string strName, std::string strText) {
    ui::RectTransform* box = ui::MakeRect(kParent, std::move(strName));
    box->Place({0.5f, 0.5f}, {0, 0}, {760, 96});
    ui::Image* wheel = ui::MakeImage(box->gameObject(), "Wheel", ui::Theme::Default().title, "spinner");
    ui::RectTransform::Require(wheel->gameObject()).Place({0.0f, 0.5f}, {48, 0}, {96, 96});
    // Rotation goes about the pivot; off centre, the wheel would swing instead of spin.
    ui::RectTransform::Require(wheel->gameObject()).pivot = {0.5f, 0.5f};
    wheel->raycastTarget = false;
    wheel->gameObject().AddComponent<UISpinner>();
    ui::Text* text = ui::MakeText(box->gameObject(), "Text", std::move(strText));
    ui::RectTransform::Require(text->gameObject()).Place({0.0f, 0.5f}, {120, 0}, {640, 80});
    text->alignment = ui::TextAnchor::MiddleLeft;
    return *text;
}

}  // namespace vornith
