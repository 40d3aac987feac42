/*
 * Gives the feedback for a collected bonus: a heal adds an effect, a number and a sound but leaves
 * m_iHp alone, while a power bonus goes through ShowPowerUp, which also turns on PowerFx.
 */
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "hero/HeroSounds.h"
#include "hero/HeroVisuals.h"

namespace vornith {

using herovisuals::AddEffect;
using herovisuals::PlaySound;
using herovisuals::SetEffectText;
using herovisuals::SetVisible;

void Hero::OnBonusCollected(BonusTypes eType, int iAmount) {
    switch (eType) {
        case BonusTypes::HEAL:
            AddEffect(*this, heroeffects::HEAL, -BONUS_EFFECT_OFFSET, true);
            ShowHealing(iAmount);
            PlaySound(*this, herosounds::HEAL_IMPACT_02);
            break;
        case BonusTypes::POWER: ShowPowerUp("Power Up!"); break;
    }
}

void Hero::ShowPowerUp(const std::string& strText) {
    SetEffectText(AddEffect(*this, heroeffects::POWERED_UP_TEXT, BONUS_EFFECT_OFFSET), strText);
    PlaySound(*this, herosounds::BUFF_01);
    SetVisible(PowerFx, true);
    // Each call restamps this, so the time is that of the latest power-up.
    powFxTimer = world().time().time;
}

}  // namespace vornith
