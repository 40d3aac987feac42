/*
 * Builds widgets in one common pattern: make the piece under a parent, place it, adjust a few
 * settings and return a reference so the caller can go on changing it. IconButton is put together
 * from Button and Icon, and Bump adds to an object that already exists. Nothing is remembered
 * between calls, so the caller keeps any reference it needs later.
 */
#include "ui/ScreenParts.h"

namespace vornith::screenparts {

namespace ui = engine::ui;

ui::RectTransform& Place(engine::GameObject& kObject, engine::Vector2 kAnchor, engine::Vector2 kPosition,
                         engine::Vector2 kSize) {
    ui::RectTransform& rect = ui::RectTransform::Require(kObject);
    rect.Place(kAnchor, kPosition, kSize);
    return rect;
}

ui::Text& Label(engine::GameObject& kParent, std::string strName, std::string strText, engine::Vector2 kAnchor,
                engine::Vector2 kPosition, engine::Vector2 kSize, float fFontSize, ui::TextAnchor eAlignment) {
    ui::Text* text = ui::MakeText(kParent, std::move(strName), std::move(strText));
    Place(text->gameObject(), kAnchor, kPosition, kSize);
    text->alignment = eAlignment;
    text->wrap = false;
    text->bestFit = true;
    // The font may shrink to 60 percent of the asked size: 40 goes down to 24 at the least.
    text->bestFitMinSize = fFontSize * 0.6f;
    text->SetFontSize(fFontSize);
    return *text;
}

ui::Image& Icon(engine::GameObject& kParent, std::string strName, std::string strSprite, engine::Vector2 kAnchor,
                engine::Vector2 kPosition, engine::Vector2 kSize, engine::Color kColor) {
    ui::Image* image = ui::MakeImage(kParent, std::move(strName), kColor, std::move(strSprite));
    Place(image->gameObject(), kAnchor, kPosition, kSize);
    // Presses pass through the sprite to what lies under it, such as the button that IconButton
    // puts it on.
    image->raycastTarget = false;
    return *image;
}

ui::Button& Button(engine::GameObject& kParent, std::string strName, std::string strLabel, engine::Vector2 kAnchor,
                   engine::Vector2 kPosition, engine::Vector2 kSize, ui::ButtonStyle eStyle) {
    ui::Button* button = ui::MakeButton(kParent, std::move(strName), std::move(strLabel), eStyle);
    Place(button->gameObject(), kAnchor, kPosition, kSize);
    // The label is looked up by its child name, "Text"; if it is not found, the button is returned
    // with its default text settings.
    if (engine::GameObject* label = button->gameObject().Find("Text"))
        if (auto* text = label->GetComponent<ui::Text>()) {
            text->bestFit = true;
            text->wrap = false;
        }
    return *button;
}

ui::Button& IconButton(engine::GameObject& kParent, std::string strName, std::string strSprite, engine::Vector2 kAnchor,
                       engine::Vector2 kPosition, float fSize) {
    ui::Button& button =
        Button(kParent, std::move(strName), "", kAnchor, kPosition, {fSize, fSize}, ui::ButtonStyle::Secondary);
    // The empty label is switched off rather than removed, and the icon takes its place.
    if (engine::GameObject* label = button.gameObject().Find("Text")) label->SetActive(false);
    // The icon takes 60 percent of the side: a button of 100 gets a sprite of 60, with 20 free on
    // each side.
    Icon(button.gameObject(), "Icon", std::move(strSprite), {0.5f, 0.5f}, {0, 0}, {fSize * 0.6f, fSize * 0.6f},
         ui::Theme::Default().body);
    return button;
}

ui::Text& CentredLabel(engine::GameObject& kParent, std::string strName, std::string strText, engine::Vector2 kAt,
                       engine::Vector2 kSize, float fFontSize, bool bBold, engine::Color kColor) {
    // Unlike Label, this leaves wrapping and best fit as MakeText set them, so a long text is not
    // shrunk by any setting made here.
    ui::Text* text = ui::MakeText(kParent, std::move(strName), std::move(strText));
    ui::RectTransform::Require(text->gameObject()).Place({0.5f, 0.5f}, kAt, kSize);
    text->SetFontSize(fFontSize);
    text->SetBold(bBold);
    text->color = kColor;
    return *text;
}

ui::Image& Dimmer(engine::GameObject& kParent, std::string strName) {
    ui::Image* image = ui::MakeImage(kParent, std::move(strName), engine::Color{0, 0, 0, 0.6f});
    ui::RectTransform::Require(image->gameObject()).Stretch();
    return *image;
}

ui::Image& MenuPanel(engine::GameObject& kRoot, engine::Vector2 kSize) {
    // Backdrop and panel are siblings under kRoot, so resizing or switching off one does not
    // affect the other.
    ui::Image* backdrop = ui::MakeImage(kRoot, "Backdrop", engine::Color::FromHex("#0d1016").WithAlpha(0.97f));
    ui::RectTransform::Require(backdrop->gameObject()).Stretch();
    ui::Image* panel = ui::MakePanel(kRoot, "Panel");
    ui::RectTransform::Require(panel->gameObject()).Place({0.5f, 0.5f}, {0, 0}, kSize);
    panel->raycastTarget = false;
    return *panel;
}

ui::Animation& Bump(engine::GameObject& kObject) {
    // Each call adds another Animation, so call it once per object and keep the reference to play
    // the bump.
    auto* animation = kObject.AddComponent<ui::Animation>();
    animation->AddClip(ui::BumpClip());
    animation->playAutomatically = false;
    return *animation;
}

}  // namespace vornith::screenparts
