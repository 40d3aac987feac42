/*
 * Shows a hero's state by scaling and tinting scene objects that Bind looks up once and keeps as
 * handles. Init sets everything to full, SetHealth and PlayHit store a new health fraction or hit
 * time and show it at once, and Update then moves the trailing bar and fades the hit frame by
 * frame. Handles are tested before use, so a part that was not found is skipped.
 */
#include "hero/UIHeroBar.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "hero/Hero.h"

namespace vornith {

namespace {

// Health fill colours: full, half, empty.
constexpr engine::Color HEALTH_FULL{0.3f, 0.85f, 0.3f};
constexpr engine::Color HEALTH_HALF{1.0f, 0.82f, 0.2f};
constexpr engine::Color HEALTH_EMPTY{0.92f, 0.2f, 0.15f};

engine::Color HealthColor(float fFraction) {
    if (fFraction >= 0.5f) return engine::Color::Lerp(HEALTH_HALF, HEALTH_FULL, (fFraction - 0.5f) * 2.0f);
    return engine::Color::Lerp(HEALTH_EMPTY, HEALTH_HALF, fFraction * 2.0f);
}

template <class T>
engine::Handle<T> ComponentAt(engine::GameObject& kRoot, std::string_view strPath) {
    engine::GameObject* object = kRoot.Find(strPath);
    return engine::Handle<T>(object ? object->GetComponent<T>() : nullptr);
}

// Replaces the whole colour, alpha included, so it suits the health fill but not the flash, whose
// alpha belongs to ApplyHit.
void ColorRenderers(engine::GameObject& kObject, engine::Color kColor) {
    std::vector<engine::MeshRenderer*> renderers;
    kObject.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) renderer->color = kColor;
}

}  // namespace

void UIHeroBar::Bind(engine::GameObject& kUIObjects) {
    Bars = kUIObjects.Find("HealthBar");
    HpBar = kUIObjects.Find("HealthBar/Fill");
    HpBarActive = kUIObjects.Find("HealthBar/Trail");
    HpBarEfc = kUIObjects.Find("HealthBar/Effect");
    NameText = ComponentAt<engine::Text3D>(kUIObjects, "NameLabel");
    HpText = ComponentAt<engine::Text3D>(kUIObjects, "HealthBar/HpText");
    FriendIcon = kUIObjects.Find("FriendIcon");
    // ApplyHit multiplies this resting scale; binding in the middle of a swell would store the
    // swollen size as the new rest.
    if (engine::GameObject* bars = Bars.Get()) m_kBarsScale = bars->transform().localScale;
}

std::string UIHeroBar::TrimName(const std::string& strName) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t iBegin = 0;
    size_t iEnd = strName.size();
    while (iBegin < iEnd && blank(strName[iBegin])) ++iBegin;
    while (iEnd > iBegin && blank(strName[iEnd - 1])) --iEnd;
    // " Bob " gives begin 1 and end 4, hence three characters. In an all-blank name begin runs up
    // to end, and the result is empty.
    return strName.substr(iBegin, iEnd - iBegin);
}

engine::Color UIHeroBar::NameColor(const Hero& kHero) {
    switch (kHero.PlayerType) {
        case Hero::PlayerTypes::Player: return PLAYER_TEXT_COLOR;
        case Hero::PlayerTypes::FriendlyPlayer: return FRIEND_TEXT_COLOR;
        case Hero::PlayerTypes::Enemy: break;
    }
    return ENEMY_TEXT_COLOR;
}

void UIHeroBar::Init(const Hero& kHero) {
    SetName(kHero);
    if (engine::GameObject* icon = FriendIcon.Get()) icon->SetActive(false);
    m_fHealth = 1.0f;
    m_fTrail = 1.0f;
    m_fHitStart = -1.0f;
    ApplyFill(HpBar, 1.0f);
    ApplyFill(HpBarActive, 1.0f);
    ApplyFill(HpBarEfc, 1.0f);
    // At the full hit age nothing of the swell or flash is left, which clears a hit that was still
    // playing before a revival.
    ApplyHit(HIT_SECONDS);
    if (engine::GameObject* fill = HpBar.Get()) ColorRenderers(*fill, HealthColor(1.0f));
    if (engine::Text3D* text = HpText.Get()) text->text = kHero.Hp() > 0 ? std::to_string(kHero.Hp()) : "";
}

void UIHeroBar::SetName(const Hero& kHero) {
    engine::Text3D* text = NameText.Get();
    if (!text) return;
    text->text = TrimName(kHero.Nickname);
    text->color = NameColor(kHero);
}

// The empty string is static because a reference is returned and must outlive the call.
const std::string& UIHeroBar::ShownName() const {
    static const std::string NONE;
    const engine::Text3D* text = NameText.Get();
    return text ? text->text : NONE;
}

void UIHeroBar::SetHealth(int iHp, int iHpMax) {
    // Without a positive maximum there is no fraction to compute, so the fills stay as they were
    // and only the number changes. 30 of 120 gives 0.25; health above the maximum is held at 1.
    if (iHpMax > 0) {
        m_fHealth = std::clamp(static_cast<float>(iHp) / static_cast<float>(iHpMax), 0.0f, 1.0f);
        ApplyFill(HpBar, m_fHealth);
        ApplyFill(HpBarEfc, m_fHealth);
        if (engine::GameObject* fill = HpBar.Get()) ColorRenderers(*fill, HealthColor(m_fHealth));
    }
    if (engine::Text3D* text = HpText.Get()) text->text = iHp > 0 ? std::to_string(iHp) : "";
}

void UIHeroBar::PlayHit() {
    // A hit during an earlier one restarts it from the full swell.
    m_fHitStart = world().time().time;
    ApplyHit(0.0f);
}

float UIHeroBar::FlashAlpha() const {
    const engine::GameObject* flash = HpBarEfc.Get();
    if (!flash) return 0.0f;
    std::vector<engine::MeshRenderer*> renderers;
    flash->GetComponentsInChildren(renderers, true);
    // ApplyHit gives every renderer of the flash the same alpha, so the first one speaks for them
    // all.
    return renderers.empty() ? 0.0f : renderers.front()->color.a;
}

void UIHeroBar::ApplyFill(const engine::Handle<engine::GameObject>& kFill, float fFill) const {
    engine::GameObject* fill = kFill.Get();
    if (!fill) return;
    engine::Vector3 scale = fill->transform().localScale;
    scale.x = fFill;
    fill->transform().localScale = scale;
}

// Age 0 is the full effect, HIT_SECONDS or more is none: at 0.15 s half is left, so the bars stand
// at 1.075 times their size and the flash at alpha 0.425.
void UIHeroBar::ApplyHit(float fAge) {
    const float fLeft = 1.0f - std::clamp(fAge / HIT_SECONDS, 0.0f, 1.0f);
    if (engine::GameObject* bars = Bars.Get()) bars->transform().localScale = m_kBarsScale * (1.0f + HIT_SWELL * fLeft);
    if (engine::GameObject* flash = HpBarEfc.Get()) {
        std::vector<engine::MeshRenderer*> renderers;
        flash->GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* renderer : renderers) renderer->color.a = HIT_FLASH_ALPHA * fLeft;
    }
}

void UIHeroBar::Update() {
    const float fDelta = world().time().deltaTime;
    // A drop from 1.0 to 0.7 takes the trail three seconds. After healing it climbs at the same
    // pace.
    m_fTrail = engine::Mathf::MoveTowards(m_fTrail, m_fHealth, TRAIL_DRAIN_PER_SECOND * fDelta);
    ApplyFill(HpBarActive, m_fTrail);
    ApplyFill(HpBarEfc, m_fHealth);
    if (m_fHitStart < 0.0f) return;
    const float fAge = world().time().time - m_fHitStart;
    ApplyHit(fAge);
    // Tested after ApplyHit, so the frame that passes the end still puts back the resting scale
    // and zero alpha before the negative mark stops further work.
    if (fAge >= HIT_SECONDS) m_fHitStart = -1.0f;
}

}  // namespace vornith
