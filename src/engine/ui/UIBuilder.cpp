/*
 * Assembles widgets by creating objects under a parent, adding components and copying theme values
 * into their fields. The builders for child widgets go through NewObject, which starts each one as
 * a centred rectangle; composite widgets then call the simpler builders for their parts, restyle
 * and re-anchor what comes back, and link the parts to the main component. Theme values are copied
 * at build time, so editing a theme later does not change widgets already built.
 */
#include "engine/ui/UIBuilder.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"

namespace vornith::engine::ui {

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

// The object joins its parent's scene. The RectTransform is added before any graphic or control,
// so callers can rely on RectTransform::Of finding it.
GameObject& NewObject(GameObject& parent, std::string name, Vector2 size) {
    GameObject* object = parent.scene().CreateGameObject(std::move(name), &parent);
    object->AddComponent<RectTransform>()->Place(kCentre, {}, size);
    return *object;
}

}  // namespace

Canvas* MakeCanvas(Scene& scene, std::string name, int sortOrder) {
    // Created without a parent, unlike the objects from NewObject.
    GameObject* object = scene.CreateGameObject(std::move(name));
    object->AddComponent<RectTransform>();
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    return canvas;
}

RectTransform* MakeRect(GameObject& parent, std::string name) {
    RectTransform* rt = RectTransform::Of(NewObject(parent, std::move(name), {}));
    // Replaces the zero-sized centred placement that NewObject gave.
    rt->Stretch();
    return rt;
}

Image* MakePanel(GameObject& parent, std::string name, const Theme& theme) {
    Image* image = NewObject(parent, std::move(name), {800, 600}).AddComponent<Image>();
    image->color = theme.panel;
    image->cornerRadius = theme.panelCornerRadius;
    image->borderWidth = theme.panelBorderWidth;
    image->borderColor = theme.panelBorder;
    return image;
}

Image* MakeImage(GameObject& parent, std::string name, Color color, std::string sprite) {
    Image* image = NewObject(parent, std::move(name), {100, 100}).AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

Text* MakeText(GameObject& parent, std::string name, std::string text, TextRole role, const Theme& theme) {
    const bool title = role == TextRole::Title;
    const float size = title ? theme.titleFontSize : theme.bodyFontSize;
    // The box is one and a half font sizes high: 72 for the default title of 48, and 48 for body
    // text of 32.
    Text* label = NewObject(parent, std::move(name), {400, size * 1.5f}).AddComponent<Text>();
    label->color = title ? theme.title : theme.body;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetFontSize(size);
    label->SetBold(title);
    // Set last, so the string goes through the rich text parser once, with its final size and
    // weight.
    label->SetText(std::move(text));
    return label;
}

Button* MakeButton(GameObject& parent, std::string name, std::string label, ButtonStyle style, const Theme& theme) {
    const bool primary = style == ButtonStyle::Primary;
    GameObject& object = NewObject(parent, std::move(name), {400, theme.buttonHeight});
    Image* background = object.AddComponent<Image>();
    background->color = primary ? theme.primaryButton : theme.secondaryButton;
    background->cornerRadius = theme.buttonCornerRadius;
    Button* button = object.AddComponent<Button>();
    // While the button is held, the draw walk gives pressedTint to this graphic alone; the scale
    // and the disabled fade reach the label as well.
    button->targetGraphic = background;
    button->pressedScale = theme.pressedScale;
    button->pressedTint = theme.pressedTint;
    button->disabledAlpha = theme.disabledAlpha;

    Text* text = MakeText(object, "Text", std::move(label), TextRole::Body, theme);
    RectTransform::Of(text->gameObject())->Stretch(12, 0, 12, 0);
    // MakeText has already applied the body look, so the button's own colour, size and weight must
    // be set after it. The size and weight setters rebuild the runs.
    text->color = primary ? theme.primaryButtonText : theme.secondaryButtonText;
    text->SetFontSize(theme.buttonFontSize);
    text->SetBold(true);
    text->wrap = false;
    return button;
}

InputField* MakeInputField(GameObject& parent, std::string name, std::string placeholder, int characterLimit,
                           const Theme& theme) {
    GameObject& object = NewObject(parent, std::move(name), {600, theme.buttonHeight});
    Image* background = object.AddComponent<Image>();
    background->color = theme.inputBackground;
    background->cornerRadius = theme.buttonCornerRadius;
    background->borderWidth = theme.panelBorderWidth;
    background->borderColor = theme.panelBorder.WithAlpha(0.6f);
    // Long entries are clipped to the box instead of drawing over its neighbours.
    object.AddComponent<RectMask2D>();
    InputField* field = object.AddComponent<InputField>();
    field->targetGraphic = background;
    field->disabledAlpha = theme.disabledAlpha;
    field->characterLimit = characterLimit;

    // Typed text and hint share one placement and alignment, so both start at the same left edge.
    auto line = [&](std::string childName, std::string content, Color color) {
        Text* text = MakeText(object, std::move(childName), std::move(content), TextRole::Body, theme);
        RectTransform::Of(text->gameObject())->Stretch(theme.inputPadding, 0, theme.inputPadding, 0);
        text->alignment = TextAnchor::MiddleLeft;
        text->wrap = false;
        text->color = color;
        return text;
    };
    field->textComponent = line("Text", "", theme.body);
    Text* hint = line("Placeholder", std::move(placeholder), theme.placeholderText);
    field->placeholder = hint;
    // Done once both children are linked, so the field has its parts when its empty text is set.
    field->SetTextWithoutNotify("");
    return field;
}

ScrollRect* MakeScrollView(GameObject& parent, std::string name, Axis axis) {
    const bool vertical = axis == Axis::Vertical;
    RectTransform* root = MakeRect(parent, std::move(name));
    ScrollRect* scroll = root->gameObject().AddComponent<ScrollRect>();
    scroll->vertical = vertical;
    scroll->horizontal = !vertical;

    RectTransform* viewport = MakeRect(root->gameObject(), "Viewport");
    // Invisible, but it catches drags that start between the rows.
    viewport->gameObject().AddComponent<Image>()->color = Color::clear();
    // The mask sits on the viewport, so it cuts the content and everything below it, but not the
    // viewport's own image, which is emitted before the mask applies.
    viewport->gameObject().AddComponent<RectMask2D>();

    RectTransform* content = MakeRect(viewport->gameObject(), "Content");
    ContentSizeFitter* fitter = content->gameObject().AddComponent<ContentSizeFitter>();
    if (vertical) {
        // The content spans the viewport's width and hangs from its top edge. With the pivot at
        // the top too, extra height goes downwards: 1000 units of rows in a 600 viewport overflow
        // by 400 at the bottom, and the first row stays in view.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    } else {
        // The same turned on its side: full height, pinned to the left edge, growing to the right.
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    content->anchoredPosition = {};
    // Clears what the stretch left behind now that the anchors differ. Zero means exactly the
    // viewport's size across the scroll axis; along it, where the anchors coincide, the fitter
    // supplies the size.
    content->sizeDelta = {};
    scroll->content = content;
    scroll->viewport = viewport;
    return scroll;
}

Toggle* MakeToggle(GameObject& parent, std::string name, std::string label, const Theme& theme) {
    GameObject& object = NewObject(parent, std::move(name), {theme.buttonHeight, theme.buttonHeight});
    Image* box = object.AddComponent<Image>();
    box->color = theme.secondaryButton;
    box->cornerRadius = theme.buttonCornerRadius;
    box->borderWidth = theme.panelBorderWidth;
    box->borderColor = theme.panelBorder;
    Toggle* toggle = object.AddComponent<Toggle>();
    toggle->targetGraphic = box;
    toggle->pressedScale = theme.pressedScale;
    toggle->pressedTint = theme.pressedTint;
    toggle->disabledAlpha = theme.disabledAlpha;

    Image* check = MakeImage(object, "Checkmark", theme.primaryButton);
    check->cornerRadius = theme.buttonCornerRadius * 0.5f;
    // The mark lies over the box, so it must let the pointer through for the box to be hit.
    check->raycastTarget = false;
    // In the default 96 box, insets of 20 leave a mark of 56 by 56.
    RectTransform::Of(check->gameObject())->Stretch(20, 20, 20, 20);

    Text* text = MakeText(object, "Label", std::move(label), TextRole::Body, theme);
    RectTransform* textRect = RectTransform::Of(text->gameObject());
    // Both anchors sit at the middle of the box's right edge and the pivot at the label's left, so
    // the label starts 24 units outside the box however wide the box is.
    textRect->anchorMin = textRect->anchorMax = {1, 0.5f};
    textRect->pivot = {0, 0.5f};
    textRect->anchoredPosition = {24, 0};
    textRect->sizeDelta = {500, theme.buttonHeight};
    text->alignment = TextAnchor::MiddleLeft;

    toggle->graphic = check;
    // Needs the graphic linked first. The state is already off, so SetIsOn(false) would return
    // early and leave the check mark drawn; this call hides it regardless.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

}  // namespace vornith::engine::ui
