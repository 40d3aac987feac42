/*
 * Shows short help balloons for player level, gold and gems. A balloon is requested by setting its
 * show flag; the next Update activates it and clears the flags. A pointer press hides whatever is
 * open, and Update handles that before the requests, so a balloon asked for by the same press
 * stays visible.
 */
#include "ui/UIInfoBaloons.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "ui/ScreenParts.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;
using namespace screenparts;

namespace {

// Balloons start inactive and wait for Update. The panel takes no pointer hits, so it doesn't
// block what lies beneath.
engine::GameObject& Balloon(engine::GameObject& kRoot, std::string strName, engine::Vector2 kAnchor,
                            engine::Vector2 kPosition, std::string strText) {
    ui::Image* panel = ui::MakePanel(kRoot, std::move(strName));
    Place(panel->gameObject(), kAnchor, kPosition, {560, 170});
    panel->raycastTarget = false;
    ui::Text* text = ui::MakeText(panel->gameObject(), "Text", std::move(strText));
    ui::RectTransform::Require(text->gameObject()).Stretch(28, 16, 28, 16);
    text->alignment = ui::TextAnchor::MiddleLeft;
    text->SetFontSize(28);
    panel->gameObject().AddComponent<ui::Animation>()->AddClip(ui::PopInClip(0.2f));
    panel->gameObject().SetActive(false);
    return panel->gameObject();
}

}  // namespace

void UIInfoBaloons::HideAll() {
    for (engine::GameObject* balloon : {InfoBaloon_PlayerLevel.Get(), InfoBaloon_Gold.Get(), InfoBaloon_Gems.Get()})
        if (balloon) balloon->SetActive(false);
}

void UIInfoBaloons::Update() {
    // The service check lets the component run in a world without input.
    if (world().HasService<engine::Input>() && world().GetService<engine::Input>().GetPointerDown()) HideAll();
    // One balloon per update: level goes before gold and gold before gems. Requests that lose are
    // dropped, as all three flags are cleared below.
    engine::GameObject* shown = showInfoPlayer ? InfoBaloon_PlayerLevel.Get()
                                : showInfoGold ? InfoBaloon_Gold.Get()
                                : showInfoGems ? InfoBaloon_Gems.Get()
                                               : nullptr;
    if (shown) {
        // Switching off first gives a balloon that is already open a fresh activation.
        shown->SetActive(false);
        shown->SetActive(true);
    }
    showInfoPlayer = false;
    showInfoGold = false;
    showInfoGems = false;
}

UIInfoBaloons& UIInfoBaloons::Build(engine::GameObject& kUIRoot) {
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UIInfoBaloons")->gameObject();
    auto* balloons = root.AddComponent<UIInfoBaloons>();
    // Under the info buttons of the main menu's top bar.
    balloons->InfoBaloon_PlayerLevel =
        &Balloon(root, "InfoBaloon_PlayerLevel", {0.0f, 1.0f}, {190, -250},
                 "Win matches to earn experience. Every level adds health and power to your heroes.");
    // Gold and gems share a height and an anchor. Their offsets differ by 580 and each is 560
    // wide, which leaves a gap of 20.
    balloons->InfoBaloon_Gold = &Balloon(root, "InfoBaloon_Gold", {1.0f, 1.0f}, {-600, -160},
                                         "Gold upgrades your spells. Earn it in matches and from chests.");
    balloons->InfoBaloon_Gems =
        &Balloon(root, "InfoBaloon_Gems", {1.0f, 1.0f}, {-20, -160}, "Gems open chests at once and buy gold packs.");
    root.AddComponent<WidgetRefs>()->Paths = {"InfoBaloon_PlayerLevel/Text", "InfoBaloon_Gold/Text",
                                              "InfoBaloon_Gems/Text"};
    return *balloons;
}

}  // namespace vornith
