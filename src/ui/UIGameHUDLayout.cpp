/*
 * Builds the HUD's object tree and hands its parts to the UIGameHUD handles that the rest of the
 * class writes through. Small helpers place a rectangle or make a picture, panel, text or fill
 * bar; the Build functions combine them into one widget group each, and UIGameHUD::Build calls
 * those in turn under one root, which it leaves hidden. Object names matter, because the
 * WidgetRefs paths and ShowStatusIcon find parts by them. The radar starts as an empty container;
 * SetupRadar fills it once the match's heroes are known.
 */
#include <string>

#include "effects/DeactivateAfter.h"
#include "engine/core/Scene.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "match/MatchStage.h"
#include "ui/UIGameHUD.h"
#include "ui/UIRadarEntity.h"
#include "ui/WidgetRefs.h"

// Where every part of the HUD sits on the 1920x1080 reference canvas: the score and clock along the top, the
// heroes' labels in the upper corners, the target frame under the clock, the notices above the hero, the mana bar
// and the skill bar along the bottom, the chat and target buttons in the lower corners.
namespace vornith {

namespace ui = engine::ui;
using engine::Color;
using engine::Vector2;

namespace {

const Color PLAYER_PIP = Color::FromHex("#3cff6a");
// Also tints the radar arrows in SetupRadar.
const Color ENEMY_PIP = Color::FromHex("#ff4040");
const Color FRIEND_EDGE = Color::FromHex("#33d9f2");
const Color ENEMY_EDGE = Color::FromHex("#ff4040");
const Color BAR_BACK = Color::FromHex("#11151d");
const Color MANA_FILL = Color::FromHex("#3d8bff");
// The alpha of 0.42 keeps the arena visible through the bands.
constexpr Color FLASH_RED{0.9f, 0.05f, 0.05f, 0.42f};
// Distance between the centres of neighbouring pips; their frames are 52 wide, which leaves gaps
// of 12.
constexpr float PIP_STRIDE = 64.0f;
// Distance from the centre of an enemy's pivot to its arrow, in canvas units.
constexpr float RADAR_RADIUS = 300.0f;
// The slots stand half their height above the bar's own bottom edge.
constexpr float SKILL_BAR_TOP = UISkillBar::BOTTOM_MARGIN + 1.5f * UISkillBar::SLOT_SIZE;
// Indexed by pip and used as object names, so it needs an entry for each of
// UIScoreCounter::PIP_COUNT.
const char* const PIP_NAMES[] = {"One", "Two", "Three", "Four"};
// Indexed in BuildChat by button, so it needs QUICK_CHAT_COUNT entries; the face at index 0
// belongs to chat 1.
const char* const CHAT_FACES[] = {"☺", "♥", "!", "?", "☹", "★"};

// The anchor is a fraction of the parent and kAt an offset from it: {0.5, 1} is the middle of the
// top edge, from which a negative y leads down into the screen.
ui::RectTransform& Place(engine::GameObject& kObject, Vector2 kAnchor, Vector2 kAt, Vector2 kSize) {
    ui::RectTransform& rect = ui::RectTransform::Require(kObject);
    rect.Place(kAnchor, kAt, kSize);
    return rect;
}

// A picture that lets presses through to the arena.
ui::Image& Deco(engine::GameObject& kParent, std::string strName, Color kColor, std::string strSprite = {}) {
    ui::Image* image = ui::MakeImage(kParent, std::move(strName), kColor, std::move(strSprite));
    image->raycastTarget = false;
    return *image;
}

// Goes through Deco, so the panel does not catch presses either. The radius of 18 is a default
// that a caller may overwrite, as BuildScore does.
ui::Image& Slate(engine::GameObject& kParent, std::string strName, Color kBorder) {
    const ui::Theme& theme = ui::Theme::Default();
    ui::Image& panel = Deco(kParent, std::move(strName), theme.panel);
    panel.cornerRadius = 18;
    panel.borderWidth = 2;
    panel.borderColor = kBorder;
    return panel;
}

// Starts empty and stays on one line. Text too long for its box shrinks instead of wrapping, down
// to 60 percent of the size asked for: 30 may become 18.
ui::Text& Label(engine::GameObject& kParent, std::string strName, float fSize, bool bBold = false) {
    ui::Text* text = ui::MakeText(kParent, std::move(strName), "");
    text->SetFontSize(fSize);
    text->SetBold(bBold);
    text->wrap = false;
    text->bestFit = true;
    text->bestFitMinSize = fSize * 0.6f;
    return *text;
}

// A left-to-right fill over a dark trough: the fill is "<name>/Fill".
ui::Image& FillBar(engine::GameObject& kParent, std::string strName, std::string strSprite, Color kColor) {
    ui::Image& back = Deco(kParent, std::move(strName), BAR_BACK);
    back.cornerRadius = 8;
    ui::Image& fill = Deco(back.gameObject(), "Fill", kColor, std::move(strSprite));
    // Leaves 3 units of trough visible on every side, and follows the trough when a caller sizes
    // it later.
    ui::RectTransform::Require(fill.gameObject()).Stretch(3, 3, 3, 3);
    // The fill amount that WriteTargetHealth sets cuts the picture from the right, so the sprite
    // is clipped rather than squeezed.
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.fillOrigin = ui::FillOrigin::Left;
    fill.cornerRadius = 6;
    return fill;
}

// fX is the offset from the middle of the top edge; Build passes -270 and 270 to put the two
// counters on either side of the clock.
UIScoreCounter& BuildScore(engine::GameObject& kParent, std::string strName, float fX, Color kPip) {
    engine::GameObject& root = ui::MakeRect(kParent, std::move(strName))->gameObject();
    Place(root, {0.5f, 1.0f}, {fX, -56}, {PIP_STRIDE * UIScoreCounter::PIP_COUNT, 64});
    auto* counter = root.AddComponent<UIScoreCounter>();
    for (int i = 0; i < UIScoreCounter::PIP_COUNT; ++i) {
        // Subtracting 1.5 centres four pips on the root: indices 0 to 3 land at -96, -32, 32 and
        // 96. A different PIP_COUNT needs a different middle.
        const float fAt = (static_cast<float>(i) - 1.5f) * PIP_STRIDE;
        ui::Image& frame = Slate(root, std::string(PIP_NAMES[i]) + "Parent", ui::Theme::Default().panelBorder);
        Place(frame.gameObject(), {0.5f, 0.5f}, {fAt, 0}, {52, 52});
        // Half of 52, which turns the square frame into a circle; the pip inside does the same
        // with 17 of 34.
        frame.cornerRadius = 26;
        ui::Image& pip = Deco(frame.gameObject(), PIP_NAMES[i], kPip);
        Place(pip.gameObject(), {0.5f, 0.5f}, {0, 0}, {34, 34});
        pip.cornerRadius = 17;
        // The frame and the pip are kept apart so that the counter can show an empty place and a
        // scored point separately.
        counter->Frames[static_cast<size_t>(i)] = &frame.gameObject();
        counter->Pips[static_cast<size_t>(i)] = &pip.gameObject();
    }
    // Comes after the loop, when both arrays are filled, so that no pip is left out.
    counter->Reset();
    return *counter;
}

// One layout serves both sides: bRight mirrors the anchors, the offsets and the name's alignment.
// fScale shrinks the box, text and bar together, while the margins around the icon stay fixed.
UIUserInfoLabel& BuildLabel(engine::GameObject& kParent, std::string strName, bool bRight, float fY, float fScale,
                            std::string strBar) {
    const float fWidth = 440 * fScale;
    const float fHeight = 100 * fScale;
    ui::Image& box = Slate(kParent, std::move(strName), Color::FromHex("#3a4456"));
    Place(box.gameObject(), {bRight ? 1.0f : 0.0f, 1.0f}, {bRight ? -40.0f : 40.0f, fY}, {fWidth, fHeight});
    engine::GameObject& root = box.gameObject();
    auto* label = root.AddComponent<UIUserInfoLabel>();
    const float fIcon = fHeight - 16;
    // Multiplying an x offset by fSide turns it inward from the box's outer edge: right on a
    // left-hand label, left on a right-hand one.
    const float fSide = bRight ? -1.0f : 1.0f;
    const Vector2 kEdge{bRight ? 1.0f : 0.0f, 0.5f};
    ui::Image& icon = Deco(root, "HeroIcon", Color::white());
    Place(icon.gameObject(), kEdge, {fSide * 8, 0}, {fIcon, fIcon});
    label->HeroIcon = &icon;
    // What remains beside the icon. At scale 1 the box is 440 by 100 and the icon 84, so name and
    // bar get 324 and start 104 from the edge; at 0.8 they get 256 and start at 84.
    const float fInner = fWidth - fIcon - 32;
    const float fInnerX = fSide * (fIcon + 20);
    ui::Text& name = Label(root, "NameText", 30 * fScale, true);
    Place(name.gameObject(), {kEdge.x, 1.0f}, {fInnerX, -8}, {fInner, 40 * fScale});
    name.alignment = bRight ? ui::TextAnchor::MiddleRight : ui::TextAnchor::MiddleLeft;
    label->NameText = &name;
    ui::Image& fill = FillBar(root, "HpBar", std::move(strBar), Color::white());
    // The trough is placed here, through the fill's parent; placing the fill itself would undo its
    // inset.
    Place(*fill.gameObject().parent(), {kEdge.x, 0.0f}, {fInnerX, 14 * fScale}, {fInner, 24 * fScale});
    label->HpBar = &fill;
    return *label;
}

engine::GameObject& BuildTargetFrame(engine::GameObject& kParent, UIGameHUD& kHud) {
    engine::GameObject& frame = ui::MakeRect(kParent, "TargetObject")->gameObject();
    Place(frame, {0.5f, 1.0f}, {0, -170}, {560, 116});
    // Both backgrounds cover the whole frame; ShowTarget switches exactly one of them on.
    ui::Image& friendly = Slate(frame, "FriendlyBg", FRIEND_EDGE);
    ui::RectTransform::Require(friendly.gameObject()).Stretch();
    ui::Image& enemy = Slate(frame, "EnemyBg", ENEMY_EDGE);
    ui::RectTransform::Require(enemy.gameObject()).Stretch();
    kHud.FriendlyBg = &friendly.gameObject();
    kHud.EnemyBg = &enemy.gameObject();
    ui::Text& name = Label(frame, "TargetNameText", 34, true);
    Place(name.gameObject(), {0.5f, 1.0f}, {0, -10}, {500, 44});
    name.alignment = ui::TextAnchor::MiddleCenter;
    kHud.TargetNameText = &name;
    // The enemy sprite is only a starting value, as ShowTarget picks one for each target.
    ui::Image& fill = FillBar(frame, "TargetHpBar", std::string(UIGameHUD::ENEMY_BAR_SPRITE), Color::white());
    engine::GameObject& trough = *fill.gameObject().parent();
    Place(trough, {0.5f, 0.0f}, {0, 14}, {500, 36});
    kHud.TargetHpBar = &fill;
    // A child of the trough and not of the fill, so the numbers keep the full width whatever the
    // health; the path in Build relies on this parent.
    ui::Text& hp = Label(trough, "TargetHpText", 26, true);
    ui::RectTransform::Require(hp.gameObject()).Stretch();
    hp.alignment = ui::TextAnchor::MiddleCenter;
    kHud.TargetHpText = &hp;

    ui::Button* hide = ui::MakeButton(frame, "HideTargetButton", "", ui::ButtonStyle::Secondary);
    Place(hide->gameObject(), {1.0f, 0.5f}, {64, 0}, {96, 96});
    // The button carries an icon in place of a caption, so its text object is switched off.
    if (engine::GameObject* text = hide->gameObject().Find("Text")) text->SetActive(false);
    Place(Deco(hide->gameObject(), "Icon", Color::white(), "ui/close").gameObject(), {0.5f, 0.5f}, {0, 0}, {56, 56});
    // Holds a plain pointer, which is valid as long as the HUD component is; that sits on the root
    // above this button.
    hide->onClick.AddListener([hud = &kHud] { hud->OnHideTargetClick(); });
    kHud.HideTargetButton = &hide->gameObject();
    return frame;
}

engine::GameObject& BuildDamageFlash(engine::GameObject& kParent) {
    engine::GameObject& flash = ui::MakeRect(kParent, "DamageEffect")->gameObject();
    // Two bands on each edge, the outer one twice as strong, for a soft red rim.
    const float BANDS[] = {36, 90};
    for (int band = 0; band < 2; ++band) {
        const float f = BANDS[band];
        // Keeps the names of the two sets of bands apart: Top0 and Top1, Left0 and Left1.
        const std::string suffix = std::to_string(band);
        Place(Deco(flash, "Top" + suffix, FLASH_RED).gameObject(), {0.5f, 1.0f}, {0, -f / 2}, {1920, f});
        Place(Deco(flash, "Bottom" + suffix, FLASH_RED).gameObject(), {0.5f, 0.0f}, {0, f / 2}, {1920, f});
        Place(Deco(flash, "Left" + suffix, FLASH_RED).gameObject(), {0.0f, 0.5f}, {f / 2, 0}, {f, 1080});
        Place(Deco(flash, "Right" + suffix, FLASH_RED).gameObject(), {1.0f, 0.5f}, {-f / 2, 0}, {f, 1080});
    }
    // ShowDamageEffect looks for this component to set the flash's duration; without it, nothing
    // in ShowDamageEffect would switch the flash off again.
    flash.AddComponent<DeactivateAfter>();
    flash.SetActive(false);
    return flash;
}

// Reuses FillBar for the look, then changes how the fill is laid out, because UIBar drives this
// bar and not an image fill amount.
void BuildMana(engine::GameObject& kParent, UIGameHUD& kHud) {
    ui::Image& fill = FillBar(kParent, "ManaBar", {}, MANA_FILL);
    engine::GameObject& bar = *fill.gameObject().parent();
    Place(bar, {0.5f, 0.0f}, {0, SKILL_BAR_TOP + 24}, {720, 36});
    // The bar grows from its left end.
    fill.type = ui::ImageType::Simple;
    ui::RectTransform& fillRect = ui::RectTransform::Require(fill.gameObject());
    // Anchored to the trough's left edge over its full height. The -6 takes 3 units off the top
    // and the bottom, and 714 is the trough's 720 less 3 at each end, so a new trough width needs
    // a new value here.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    // With the pivot on the left end, a change of the fill's width or scale moves only its right
    // end.
    fillRect.pivot = {0, 0.5f};
    fillRect.anchoredPosition = {3, 0};
    fillRect.sizeDelta = {714, -6};
    auto* mana = bar.AddComponent<UIBar>();
    mana->Bar = &fill.gameObject();
    mana->UpdateType = UIBar::UpdateTypes::SMOOTH;
    mana->UpdateSpeed = 0.08f;
    kHud.ManaBar = mana;
    ui::Text& text = Label(bar, "ManaText", 28, true);
    ui::RectTransform::Require(text.gameObject()).Stretch();
    text.alignment = ui::TextAnchor::MiddleCenter;
    kHud.ManaText = &text;
}

void BuildStatusIcons(engine::GameObject& kParent, UIGameHUD& kHud) {
    engine::GameObject& icons = ui::MakeRect(kParent, "statusEffects")->gameObject();
    Place(icons, {0.5f, 0.0f}, {-440, SKILL_BAR_TOP + 24}, {96, 96});
    // Paired with STATUS_ICONS by index, "silenced" with the silence sprite and so on; a change to
    // the order or length of one list must be made in the other.
    const char* const SPRITES[] = {"icon/holy/silence", "icon/nature/entangling_roots", "icon/arcane/polymorph",
                                   "icon/shadow/fear",  "icon/wind/thunderbolt",        "icon/frost/freeze"};
    for (size_t i = 0; i < UIGameHUD::STATUS_ICONS.size(); ++i) {
        // The child takes its name from STATUS_ICONS because ShowStatusIcon picks the icon by
        // comparing names.
        ui::Image& icon = Deco(icons, std::string(UIGameHUD::STATUS_ICONS[i]), Color::white(), SPRITES[i]);
        // All icons fill the same square, which works because one at most is shown at a time.
        ui::RectTransform::Require(icon.gameObject()).Stretch();
        icon.cornerRadius = 16;
        icon.gameObject().SetActive(false);
    }
    kHud.statusEffects = &icons;
}

// Builds the toggle and the group it opens. The group is a sibling of the toggle, so hiding it
// leaves the toggle on screen.
void BuildChat(engine::GameObject& kParent, UIGameHUD& kHud) {
    ui::Button* toggle = ui::MakeButton(kParent, "ChatButton", "Chat", ui::ButtonStyle::Secondary);
    Place(toggle->gameObject(), {0.0f, 0.0f}, {110, 100}, {160, 96});
    toggle->onClick.AddListener([hud = &kHud] { hud->OnChatToggleClick(); });
    ui::Image& group = Slate(kParent, "ChatsGroup", ui::Theme::Default().panelBorder);
    Place(group.gameObject(), {0.0f, 0.0f}, {142, 334}, {224, 332});
    for (int i = 0; i < UIGameHUD::QUICK_CHAT_COUNT; ++i) {
        // Chat ids start at 1 and are used both in the object name and in the call to the HUD.
        const int iChatID = i + 1;
        ui::Button* chat = ui::MakeButton(group.gameObject(), "Chat_" + std::to_string(iChatID), CHAT_FACES[i],
                                          ui::ButtonStyle::Secondary);
        const float fX = i % 2 == 0 ? -52.0f : 52.0f;
        // The integer division i / 2 gives the row, so two columns fill downward: chats 1 and 2 at
        // 104, 3 and 4 at 0, 5 and 6 at -104. Buttons of 96 leave gaps of 8 both ways.
        const float fY = 104.0f - static_cast<float>(i / 2) * 104.0f;
        Place(chat->gameObject(), {0.5f, 0.5f}, {fX, fY}, {96, 96});
        if (engine::GameObject* face = chat->gameObject().Find("Text"))
            if (auto* text = face->GetComponent<ui::Text>()) text->SetFontSize(48);
        // iChatID is captured by value, so each button keeps its own id after the loop has moved
        // on.
        chat->onClick.AddListener([hud = &kHud, iChatID] { hud->OnQuickChatClick(iChatID); });
    }
    group.gameObject().SetActive(false);
    kHud.ChatsGroup = &group.gameObject();
}

// Both notices carry a DeactivateAfter, which ShowNotice and ShowNoticeGlobal look up to set how
// long they stay, and an animation that plays as they open.
void BuildNotices(engine::GameObject& kParent, UIGameHUD& kHud) {
    ui::Text* notice = ui::MakeText(kParent, "Notice", "", ui::TextRole::Title);
    Place(notice->gameObject(), {0.5f, 0.5f}, {0, 140}, {1200, 110});
    notice->SetFontSize(76);
    notice->SetBold(true);
    notice->alignment = ui::TextAnchor::MiddleCenter;
    notice->gameObject().AddComponent<ui::Animation>()->AddClip(ui::PopInClip(0.3f));
    notice->gameObject().AddComponent<DeactivateAfter>();
    notice->gameObject().SetActive(false);
    // Here the text object is itself the notice, so both handles lead to the same object; the
    // global notice below has a strip with the text as its child.
    kHud.Notice = &notice->gameObject();
    kHud.NoticeText = notice;

    ui::Image& strip = Deco(kParent, "NoticeGlobal", Color(0.05f, 0.06f, 0.09f, 0.7f));
    Place(strip.gameObject(), {0.5f, 1.0f}, {0, -286}, {1100, 64});
    strip.cornerRadius = 16;
    ui::Text& text = Label(strip.gameObject(), "NoticeGlobalText", 34, true);
    // Keeps the text 16 units clear of the strip's rounded ends.
    ui::RectTransform::Require(text.gameObject()).Stretch(16, 0, 16, 0);
    text.alignment = ui::TextAnchor::MiddleCenter;
    strip.gameObject().AddComponent<DeactivateAfter>();
    strip.gameObject().AddComponent<ui::Animation>()->AddClip(ui::PopInClip(0.2f));
    strip.gameObject().SetActive(false);
    kHud.NoticeGlobal = &strip.gameObject();
    kHud.NoticeGlobalText = &text;
}

}  // namespace

// The HUD keeps a reference to kContext, so the context must outlive it. The match in the context
// must already exist, because the skill bar is bound to its combat slots here.
UIGameHUD& UIGameHUD::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    engine::GameObject& root = ui::MakeRect(kUIRoot, std::string(NAME))->gameObject();
    auto* hud = root.AddComponent<UIGameHUD>(kContext);

    engine::GameObject& radar = ui::MakeRect(root, "Radar")->gameObject();
    hud->Radar = &radar;
    hud->DamageEffect = &BuildDamageFlash(root);

    hud->PlayerLabel = &BuildLabel(root, "PlayerLabel", false, -40, 1.0f, std::string(PLAYER_BAR_SPRITE));
    for (int i = 0; i < LABEL_COUNT; ++i) {
        // Allies start lower than enemies because the player's own label takes the top of the left
        // corner: -160, -256 and -352 against -40, -136 and -232. At scale 0.8 a label is 80 high,
        // so steps of 96 leave gaps of 16.
        const float fY = -160.0f - static_cast<float>(i) * 96.0f;
        hud->AllyLabels[static_cast<size_t>(i)] =
            &BuildLabel(root, "AllyLabel_" + std::to_string(i + 1), false, fY, 0.8f, std::string(FRIENDLY_BAR_SPRITE));
        hud->EnemyLabels[static_cast<size_t>(i)] =
            &BuildLabel(root, "EnemyLabel_" + std::to_string(i + 1), true, -40.0f - static_cast<float>(i) * 96.0f, 0.8f,
                        std::string(ENEMY_BAR_SPRITE));
    }

    hud->ScoreCounterPlayer = &BuildScore(root, "ScoreCounterPlayer", -270, PLAYER_PIP);
    hud->ScoreCounterEnemy = &BuildScore(root, "ScoreCounterEnemy", 270, ENEMY_PIP);
    ui::Image& clock = Slate(root, "Clock", ui::Theme::Default().panelBorder);
    Place(clock.gameObject(), {0.5f, 1.0f}, {0, -56}, {190, 80});
    ui::Text& time = Label(clock.gameObject(), "GameTimeText", 48, true);
    ui::RectTransform::Require(time.gameObject()).Stretch();
    time.alignment = ui::TextAnchor::MiddleCenter;
    // Shows "0:00" until the first UpdateGameStatus.
    time.SetText(ClockText(0));
    hud->GameTimeText = &time;

    engine::GameObject& target = BuildTargetFrame(root, *hud);
    hud->TargetObject = &target;
    target.SetActive(false);
    BuildNotices(root, *hud);
    BuildMana(root, *hud);
    BuildStatusIcons(root, *hud);
    Combat& combat = kContext.TheMatch.TheCombat();
    // The bar works on the combat's own slots, the same ones that SkillSlot and FindSlotOfSkill
    // return.
    hud->SkillBar = UISkillBar::Build(root, combat.m_kSlots, combat, kContext.Owner);

    ui::Button* cycle = ui::MakeButton(root, "CycleTargetButton", "Next", ui::ButtonStyle::Secondary);
    Place(cycle->gameObject(), {1.0f, 0.0f}, {-130, 100}, {180, 96});
    cycle->onClick.AddListener([hud] { hud->OnCycleTargetClick(); });
    // Stays off until ShowCycleTargetIfEnemies counts more than one enemy.
    cycle->gameObject().SetActive(false);
    hud->CycleTargetButton = &cycle->gameObject();
    BuildChat(root, *hud);

    // Paths are relative to the root and built from the object names given above; renaming or
    // moving one of these parts means changing its path too.
    root.AddComponent<WidgetRefs>()->Paths = {"Clock/GameTimeText",
                                              "ManaBar/ManaText",
                                              "TargetObject/TargetNameText",
                                              "TargetObject/TargetHpBar/TargetHpText",
                                              "TargetObject/HideTargetButton",
                                              "CycleTargetButton",
                                              "ChatButton",
                                              "ChatsGroup/Chat_1",
                                              "PlayerLabel/NameText",
                                              "SkillBar/SkillSlot_1",
                                              "SkillBar/SkillSlot_6",
                                              "Notice",
                                              "NoticeGlobal/NoticeGlobalText"};
    root.SetActive(false);
    return *hud;
}

void UIGameHUD::SetupRadar() {
    engine::GameObject* radar = Radar.Get();
    if (!radar) return;
    // Runs before the check for a local hero, so the last match's arrows go even when no new ones
    // can be made.
    for (engine::GameObject* old : radar->children()) old->scene().Destroy(old);
    Match& match = m_kContext.TheMatch;
    Hero* local = match.LocalHero();
    if (!local) return;
    // Looked up once and shared by all the arrows.
    engine::GameObject* camera = radar->scene().Find(MatchStage::INGAME_CAMERA);
    for (Hero* enemy : match.GetEnemyHeroes()) {
        engine::GameObject& pivot = ui::MakeRect(*radar, "Radar_" + std::to_string(enemy->HeroID))->gameObject();
        Place(pivot, {0.5f, 0.5f}, {0, 0}, {10, 10});
        auto* entity = pivot.AddComponent<UIRadarEntity>();
        ui::Image& arrow = Deco(pivot, "Arrow", ENEMY_PIP, "ui/arrow_up");
        // The arrow sits straight above the pivot's centre, so turning the pivot carries it around
        // a circle of RADAR_RADIUS while it keeps pointing outward.
        Place(arrow.gameObject(), {0.5f, 0.5f}, {0, RADAR_RADIUS}, {72, 72});
        entity->img = &arrow;
        // Called last, once img is set, so the entity has its arrow when it starts.
        entity->Init(*enemy, *local, camera);
    }
}

}  // namespace vornith
