/*
 * Fills a hero's label once, then follows the hero's health each frame for as long as its handle
 * still finds it. After that the label shows a departed player as offline, working from what was
 * kept at the start.
 */
#include "ui/UIUserInfoLabel.h"

#include "data/ClassData.h"
#include "hero/Hero.h"

namespace vornith {

void UIUserInfoLabel::Init(Hero& kHero, const ClassData& kClass) {
    m_pHero = &kHero;
    m_pClassData = &kClass;
    isBot = kHero.IsBot;
    if (engine::ui::Text* name = NameText.Get()) name->SetText(kHero.Nickname);
    if (engine::ui::Image* bar = HpBar.Get()) bar->SetFillAmount(1.0f);
    if (engine::ui::Image* icon = HeroIcon.Get()) icon->sprite = kClass.ClassIcon;
}

void UIUserInfoLabel::Update() {
    if (const Hero* hero = m_pHero.Get()) {
        // A maximum of zero leaves the bar as it was instead of dividing by it.
        if (engine::ui::Image* bar = HpBar.Get(); bar && hero->HpMax() > 0)
            bar->SetFillAmount(static_cast<float>(hero->Hp()) / static_cast<float>(hero->HpMax()));
        return;
    }
    // The hero can no longer be asked here, hence the copy taken in Init.
    if (isBot || !m_pClassData) return;
    if (engine::ui::Image* icon = HeroIcon.Get()) icon->sprite = m_pClassData->ClassIconGrey;
    if (engine::ui::Text* name = NameText.Get()) name->SetText(OFFLINE_TEXT);
    if (engine::ui::Image* bar = HpBar.Get()) bar->SetFillAmount(0.0f);
}

}  // namespace vornith
