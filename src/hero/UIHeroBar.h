#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Text3D.h"

namespace vornith {

class Hero;

// The bar over a hero's head: its name in the colour of its side, the health fill with a trailing bar that drains
// slowly behind it and a flash over it on each hit, the health number, and the friend mark. Found under the hero's
// UIObjects by name; a hero without some of the parts shows the rest.
class UIHeroBar : public engine::Component {
public:
    // A full bar takes ten seconds to drain behind the health fill.
    static constexpr float TRAIL_DRAIN_PER_SECOND = 0.1f;
    static constexpr float HIT_SECONDS = 0.3f;
    // How much the bars swell at the start of a hit.
    static constexpr float HIT_SWELL = 0.15f;
    static constexpr float HIT_FLASH_ALPHA = 0.85f;
    // Name colours: the local player, its allies, everyone else.
    static constexpr engine::Color PLAYER_TEXT_COLOR{1.0f, 1.0f, 1.0f};
    static constexpr engine::Color FRIEND_TEXT_COLOR{0.2f, 0.851f, 0.949f};
    static constexpr engine::Color ENEMY_TEXT_COLOR{0.949f, 0.2f, 0.2f};

    // Parts under UIObjects.
    engine::Handle<engine::GameObject> Bars;                          // "HealthBar", the group the hit swells
    engine::Handle<engine::GameObject> HpBar, HpBarActive, HpBarEfc;  // health, trailing and flash fills
    engine::Handle<engine::Text3D> NameText, HpText;
    engine::Handle<engine::GameObject> FriendIcon;

    // Looks the parts up below kUIObjects.
    void Bind(engine::GameObject& kUIObjects);
    // Set-up and revival: the side's name colour, the trimmed name, all three fills full, the friend mark off.
    void Init(const Hero& kHero);
    void SetName(const Hero& kHero);
    // The health fill (and its colour) and number; the trailing bar follows over the next frames.
    void SetHealth(int iHp, int iHpMax);
    // A hit: the bars swell back to size and the flash over the fill fades.
    void PlayHit();

    float HealthFill() const { return m_fHealth; }
    float TrailFill() const { return m_fTrail; }
    float FlashAlpha() const;
    const std::string& ShownName() const;

    void Update() override;

    // The nickname without the blanks around it.
    static std::string TrimName(const std::string& strName);
    static engine::Color NameColor(const Hero& kHero);

private:
    void ApplyFill(const engine::Handle<engine::GameObject>& kFill, float fFill) const;
    void ApplyHit(float fAge);

    float m_fHealth = 1.0f;
    float m_fTrail = 1.0f;
    float m_fHitStart = -1.0f;
    engine::Vector3 m_kBarsScale{1, 1, 1};
};

}  // namespace vornith
