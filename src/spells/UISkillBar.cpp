/*
 * Builds the row of skill buttons from code and then drives the slots behind them each frame.
 * Build makes the bar and has BuildSlot create each button's overlays and texts, store them in the
 * slot's handles and call the slot's Setup, and only then adds the UISkillBar component. From
 * there Update counts the shared global cooldown down, steps every slot and keeps refusal words
 * from overlapping. The bar only refers to the slots and the context, so it checks its handle to
 * the owner before touching either.
 */
#include "spells/UISkillBar.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/UIBuilder.h"

namespace vornith {

namespace ui = engine::ui;
using engine::Color;
using engine::Vector2;

namespace {

constexpr float ICON_INSET = 10.0f;
constexpr float CORNER_RADIUS = 22.0f;
constexpr float FEEDBACK_LABEL_HEIGHT = 44.0f;

// An overlay over the whole slot that lets presses through to the button.
ui::Image& MakeOverlay(engine::GameObject& kSlot, const char* strName, Color kColor, float fInset = 0.0f) {
    ui::Image* image = ui::MakeImage(kSlot, strName, kColor);
    ui::RectTransform::Require(image->gameObject()).Stretch(fInset, fInset, fInset, fInset);
    // The corner tightens with the inset so the overlay follows the frame's curve: an inset of 10
    // gives 22 - 5 = 17, and no inset keeps 22.
    image->cornerRadius = CORNER_RADIUS - fInset / 2;
    image->raycastTarget = false;
    return *image;
}

// A sweep that empties clockwise from the top, as a clock hand runs.
ui::Image& MakeSweep(engine::GameObject& kSlot, const char* strName, Color kColor) {
    ui::Image& sweep = MakeOverlay(kSlot, strName, kColor, ICON_INSET);
    sweep.type = ui::ImageType::Filled;
    sweep.fillMethod = ui::FillMethod::Radial360;
    sweep.fillOrigin = ui::FillOrigin::Top;
    // The filled part is measured counter-clockwise from the top, so as the amount falls from 1 to
    // 0 the gap opens clockwise.
    sweep.fillClockwise = false;
    sweep.SetFillAmount(0.0f);
    return sweep;
}

// A short word over the slot with a coloured rim, shown for a moment when a press is refused.
engine::GameObject& MakeFlash(engine::GameObject& kSlot, const char* strName, const char* strWord, Color kColor) {
    ui::Image& rim = MakeOverlay(kSlot, strName, Color::clear());
    rim.borderWidth = 5.0f;
    rim.borderColor = kColor;
    ui::Text* word = ui::MakeText(rim.gameObject(), "Text", strWord);
    // Anchored at the slot's top edge and raised clear of the icon. At 260 the word is wider than
    // a slot's stride of 174, so words on neighbouring slots would collide.
    ui::RectTransform::Require(word->gameObject()).Place({0.5f, 1.0f}, {0, FEEDBACK_LABEL_HEIGHT}, {260, 44});
    word->color = kColor;
    word->SetFontSize(28);
    word->SetBold(true);
    word->wrap = false;
    // Starts hidden; the slot switches it on when it refuses a press.
    rim.gameObject().SetActive(false);
    return rim.gameObject();
}

// Creates one button under the bar and binds each widget to the slot's handles, through which the
// slot later shows its state.
void BuildSlot(engine::GameObject& kBar, int iIndex, UISkillSlot& kSlot, engine::Component& kOwner,
               const ui::Theme& kTheme) {
    const float fStride = UISkillBar::SLOT_SIZE + UISkillBar::SLOT_SPACING;
    // 2.5 is the middle of the indices 0 to 5, which centres six slots. With a stride of 150 + 24
    // = 174, the first sits at -435 and the last at 435.
    const float fX = (static_cast<float>(iIndex) - 2.5f) * fStride;
    ui::Image* frame = ui::MakeImage(kBar, "SkillSlot_" + std::to_string(iIndex + 1), Color::FromHex("#1e2430"));
    engine::GameObject& slot = frame->gameObject();
    ui::RectTransform::Require(slot).Place({0.5f, 0.0f}, {fX, UISkillBar::SLOT_SIZE / 2},
                                           {UISkillBar::SLOT_SIZE, UISkillBar::SLOT_SIZE});
    frame->cornerRadius = CORNER_RADIUS;
    frame->borderWidth = 2.0f;
    frame->borderColor = kTheme.panelBorder;
    ui::Button* button = slot.AddComponent<ui::Button>();
    button->targetGraphic = frame;
    button->pressedScale = kTheme.pressedScale;
    button->pressedTint = kTheme.pressedTint;
    // The slot is captured as a raw pointer and lives no longer than the owner, so the owner's
    // handle must be tested before the slot is used.
    button->onClick.AddListener([owner = engine::Handle<engine::Component>(&kOwner), slot = &kSlot] {
        if (owner) slot->OnSkillSlotClick();
    });

    ui::Image& icon = MakeOverlay(slot, "Icon", Color::white(), ICON_INSET);
    kSlot.SkillIcon = &icon;
    // The slot's own cooldown and the global one have separate sweeps, since both can run at once
    // with different fills.
    kSlot.Cooldown = &MakeSweep(slot, "Cooldown", Color(0.0f, 0.0f, 0.0f, 0.62f));
    kSlot.GlobalCooldown = &MakeSweep(slot, "GlobalCooldown", Color(0.0f, 0.0f, 0.0f, 0.4f));
    ui::Image& cannotCast = MakeOverlay(slot, "CannotCast", Color(0.05f, 0.06f, 0.09f, 0.6f), ICON_INSET);
    kSlot.CannotCastObject = &cannotCast.gameObject();
    ui::Image& needActivation = MakeOverlay(slot, "NeedActivation", Color(0.05f, 0.06f, 0.09f, 0.72f), ICON_INSET);
    ui::Text* lock = ui::MakeText(needActivation.gameObject(), "Text", "!");
    ui::RectTransform::Require(lock->gameObject()).Stretch();
    lock->SetFontSize(64);
    lock->SetBold(true);
    lock->color = kTheme.panelBorder;
    kSlot.CannotCastObjectNeedActivation = &needActivation.gameObject();
    ui::Image& activation = MakeOverlay(slot, "ActivationFeedback", Color::clear());
    activation.borderWidth = 6.0f;
    activation.borderColor = Color::FromHex("#ffd23f");
    kSlot.SkillActivationFeedback = &activation.gameObject();
    ui::Image& ready = MakeOverlay(slot, "CooldownFinished", Color(1.0f, 1.0f, 1.0f, 0.25f));
    ready.borderWidth = 4.0f;
    ready.borderColor = Color::white();
    kSlot.CooldownFinishedFeedback = &ready.gameObject();
    kSlot.TooFarFeedback = &MakeFlash(slot, "TooFar", "Too far", Color::FromHex("#ff6a5a"));
    kSlot.CannotSeeFeedback = &MakeFlash(slot, "CannotSee", "Not in sight", Color::FromHex("#ffb347"));
    kSlot.CantCastOnTargetFeedback = &MakeFlash(slot, "CantCastOnTarget", "Wrong target", Color::FromHex("#ff6a5a"));

    // Left empty here; Setup writes the cost once the handle is bound.
    ui::Text* cost = ui::MakeText(slot, "ManaCost", "");
    ui::RectTransform::Require(cost->gameObject()).Place({1.0f, 0.0f}, {-14, 14}, {80, 40});
    cost->alignment = ui::TextAnchor::LowerRight;
    cost->color = Color::FromHex("#7fc4ff");
    cost->SetFontSize(30);
    cost->SetBold(true);
    cost->wrap = false;
    kSlot.ManaCostText = cost;
    ui::Text* key = ui::MakeText(slot, "Keybind", kSlot.Keybind);
    ui::RectTransform::Require(key->gameObject()).Place({0.0f, 1.0f}, {14, -12}, {60, 36});
    key->alignment = ui::TextAnchor::UpperLeft;
    key->color = kTheme.body;
    key->SetFontSize(26);
    key->wrap = false;
    kSlot.KeybindText = key;
    // Must come last: Setup writes through the handles bound above and hides the overlays that
    // were created visible. It also clears any cooldown the slot was running.
    kSlot.Setup(kSlot.GetSkill());
}

}  // namespace

UISkillBar::UISkillBar(std::span<UISkillSlot> kSlots, SkillSlotContext& kContext, engine::Component& kOwner)
    : m_kSlots(kSlots), m_kContext(kContext), m_pOwner(&kOwner) {}

UISkillBar* UISkillBar::Build(engine::GameObject& kParent, std::span<UISkillSlot> kSlots, SkillSlotContext& kContext,
                              engine::Component& kOwner) {
    ui::RectTransform* bar = ui::MakeRect(kParent, "SkillBar");
    // Six slots give 6 * 174 = 1044.
    const float fWidth = static_cast<float>(kSlots.size()) * (SLOT_SIZE + SLOT_SPACING);
    bar->Place({0.5f, 0.0f}, {0, BOTTOM_MARGIN}, {fWidth, SLOT_SIZE});
    const ui::Theme& theme = ui::Theme::Default();
    for (size_t i = 0; i < kSlots.size(); ++i)
        BuildSlot(bar->gameObject(), static_cast<int>(i), kSlots[i], kOwner, theme);
    // Added after the slots are built, so Update never meets a slot whose widgets aren't bound.
    return bar->gameObject().AddComponent<UISkillBar>(kSlots, kContext, kOwner);
}

void UISkillBar::SetShown(bool bShown) { gameObject().SetActive(bShown); }

// Also false while a parent is hidden, even after SetShown(true).
bool UISkillBar::IsShown() const { return gameObject().activeInHierarchy(); }

void UISkillBar::Update() {
    // The slots and the context may be gone with the owner, so this test has to come before any
    // use of them.
    if (!m_pOwner) return;
    const float fDelta = world().time().deltaTime;
    SkillSlotShared& shared = m_kContext.SlotShared();
    // Counted down here once per frame, as each slot doing it would run the shared timer several
    // times too fast. It comes before the slots' step so that their sweeps show the new value.
    if (shared.GLOBAL_CD_TIMER > 0.0f) shared.GLOBAL_CD_TIMER = std::max(0.0f, shared.GLOBAL_CD_TIMER - fDelta);
    for (UISkillSlot& slot : m_kSlots) slot.Update(fDelta);
    // Grows the list on the first frame; later calls change nothing.
    m_kRefusing.resize(m_kSlots.size(), false);
    for (size_t i = 0; i < m_kSlots.size(); ++i) {
        // Only a refusal that wasn't showing last frame hides the others. If slot 1 shows a word
        // and slot 4 is then refused, slot 4 is new and clears slot 1. When two are new in one
        // frame, the lower index clears the other and stays.
        if (!m_kSlots[i].IsRefusalShown() || m_kRefusing[i]) continue;
        for (size_t j = 0; j < m_kSlots.size(); ++j)
            if (j != i) m_kSlots[j].HideRefusals();
    }
    // Recorded after the hiding, so a slot that was just cleared counts as new the next time it is
    // refused.
    for (size_t i = 0; i < m_kSlots.size(); ++i) m_kRefusing[i] = m_kSlots[i].IsRefusalShown();
}

}  // namespace vornith
