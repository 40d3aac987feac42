/*
 * Builds the level-up screen and fills it from the profile. Setup writes the level before the new
 * one, restarts the level section's clip and computes the two stats; at the clip's midpoint
 * UpdateLevel replaces the number with the stored level. OnCloseClick passes any experience handed
 * to the screen on to the main menu, then returns there. The profile's level must therefore be
 * raised before Setup runs, since both numbers are derived from it.
 */
#include "ui/UILevelUp.h"

#include <cstdint>
#include <string>

#include "audio/AudioManager.h"
#include "data/GameData.h"
#include "data/ProfileSync.h"
#include "engine/core/Log.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "ui/GenericEvents.h"
#include "ui/ScreenManager.h"
#include "ui/ScreenParts.h"
#include "ui/UIMain.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;
using screenparts::CentredLabel;

namespace {

// The level swells while the number changes at its widest, and settles back.
ui::AnimationClip LevelClip() {
    // With a length of 1.2 seconds the scale peaks at 1.35 after 0.6 seconds, and the event fires
    // at that same time. All keys derive from the length, so changing it keeps the number's swap
    // on the peak.
    const float length = UILevelUp::LEVEL_CLIP_SECONDS;
    ui::AnimationClip clip{.name = std::string(UILevelUp::LEVEL_CLIP), .length = length};
    clip.tracks.push_back({ui::AnimatedProperty::Scale, {{0, 0.6f}, {length * 0.5f, 1.35f}, {length, 1.0f}}});
    clip.tracks.push_back({ui::AnimatedProperty::RotationZ, {{0, -8}, {length * 0.5f, 6}, {length, 0}}});
    clip.events.push_back({length * 0.5f, "UpdateLevel"});
    return clip;
}

// Base + gain x steps, without wrapping on configuration numbers that do not fit.
int64_t StatAt(int32_t iBase, int32_t iGain, int32_t iSteps) {
    // Widening before the multiplication matters: a gain of 2,000,000,000 over 2 steps is
    // 4,000,000,000, which a 32-bit product could not hold.
    return static_cast<int64_t>(iBase) + static_cast<int64_t>(iGain) * iSteps;
}

// A value of 120 with a gain of 10 reads "120 +10", with only the " +10" inside the colour tag.
std::string StatText(int64_t iValue, int32_t iGain) {
    return std::to_string(iValue) + "<color=#" + ui::Theme::Default().statUpgradableText.ToHexRGBA() + ">" + " +" +
           std::to_string(iGain) + "</color>";
}

}  // namespace

void UILevelUp::Setup() {
    const GameData& data = m_kContext.Data;
    const int32_t level = m_kContext.Profile.Player().PlayerLevel;
    engine::Log("UILevelUp --->  " + std::to_string(level));
    // For a stored level of 5 this writes 4, and UpdateLevel turns it into 5 later.
    if (PlayerLevelText) PlayerLevelText->SetText(std::to_string(static_cast<int64_t>(level) - 1));
    if (PlayerLevelSection) {
        // Switching the section off first makes the next line a real activation even when it was
        // already on, so the clip starts over for each level gained.
        PlayerLevelSection->SetActive(false);
        PlayerLevelSection->SetActive(true);
    }
    // Level 1 has the bare base values. With a base of 100 and a gain of 10, level 3 takes 2 steps
    // and shows 120.
    const int32_t steps = level - 1;
    if (PlayerHpText)
        PlayerHpText->SetText(
            StatText(StatAt(data.PLAYERS_BASE_HP(), data.HP_PER_LEVEL(), steps), data.HP_PER_LEVEL()));
    if (PlayerSpellpowerText)
        PlayerSpellpowerText->SetText(StatText(StatAt(data.PLAYERS_BASE_DMG(), data.EXTRA_DAMAGE_PER_LEVEL(), steps),
                                               data.EXTRA_DAMAGE_PER_LEVEL()));
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlaySound("get_card_epic");
}

void UILevelUp::UpdateLevel() {
    if (PlayerLevelText) PlayerLevelText->SetText(std::to_string(m_kContext.Profile.Player().PlayerLevel));
}

void UILevelUp::OnCloseClick() {
    // Zero is a valid amount, so only negative values mean that none was handed over. Passing
    // false stores the amount and redraws the bar; the reset to -1 keeps a later closing from
    // storing it again.
    if (PlayerExpFinal >= 0) {
        if (UIMain* main = m_kContext.Screens.GetUI<UIMain>()) main->UpdateExpCurrency(PlayerExpFinal, false);
        PlayerExpFinal = -1;
    }
    gameObject().SetActive(false);
    m_kContext.Screens.ShowMenu<UIMain>();
}

UILevelUp& UILevelUp::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    const ui::Theme& theme = ui::Theme::Default();
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UILevelUp")->gameObject();
    auto* screen = root.AddComponent<UILevelUp>(kContext);
    screenparts::MenuPanel(root, {1040, 880});

    CentredLabel(root, "Title", "LEVEL UP!", {0, 340}, {940, 120}, 100, true, theme.title);

    // The badge and number share their own object so that they swell together, and so that Setup
    // can restart them without touching the title or the stats.
    engine::GameObject& section = ui::MakeRect(root, "PlayerLevelSection")->gameObject();
    ui::RectTransform::Require(section).Place({0.5f, 0.5f}, {0, 110}, {300, 300});
    ui::Image* badge = ui::MakeImage(section, "Badge", theme.experience, "ui/star");
    badge->raycastTarget = false;
    ui::RectTransform::Require(badge->gameObject()).Stretch();
    screen->PlayerLevelText = engine::Handle<ui::Text>(
        &CentredLabel(section, "PlayerLevelText", "1", {0, -6}, {220, 140}, 110, true, engine::Color::white()));
    section.AddComponent<ui::Animation>()->AddClip(LevelClip());
    section.AddComponent<GenericEvents>(&kContext.Screens);
    screen->PlayerLevelSection = engine::Handle<engine::GameObject>(&section);

    // The two columns lie 420 apart and are 400 wide, leaving a gap of 20 between the
    // right-aligned label and the left-aligned value.
    const auto row = [&](std::string strName, std::string strLabelName, std::string strLabel, float fY) {
        ui::Text& label = CentredLabel(root, std::move(strLabelName), std::move(strLabel), {-190, fY}, {400, 70}, 40,
                                       false, theme.body.WithAlpha(0.8f));
        label.alignment = ui::TextAnchor::MiddleRight;
        ui::Text& value = CentredLabel(root, std::move(strName), "", {230, fY}, {400, 70}, 48, true, theme.body);
        value.alignment = ui::TextAnchor::MiddleLeft;
        value.bestFit = true;
        return engine::Handle<ui::Text>(&value);
    };
    screen->PlayerHpText = row("PlayerHpText", "HitPointsLabel", "Hit points", -120);
    screen->PlayerSpellpowerText = row("PlayerSpellpowerText", "SpellPowerLabel", "Spell power", -205);

    ui::Button* close = ui::MakeButton(root, "CloseButton", "CONTINUE");
    ui::RectTransform::Require(close->gameObject()).Place({0.5f, 0.5f}, {0, -340}, {460, 120});
    if (ui::Text* label = close->gameObject().Find("Text")->GetComponent<ui::Text>()) {
        label->SetFontSize(44);
        label->SetBold(true);
    }
    close->onClick.AddListener([screen] { screen->OnCloseClick(); });

    // These paths repeat the object names given above, so renaming a widget means changing its
    // path here too.
    root.AddComponent<WidgetRefs>()->Paths = {"PlayerLevelSection", "PlayerLevelSection/PlayerLevelText",
                                              "PlayerHpText", "PlayerSpellpowerText", "CloseButton"};
    kContext.Screens.Register(*screen, false);
    return *screen;
}

}  // namespace vornith
