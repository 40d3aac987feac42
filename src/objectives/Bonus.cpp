/*
 * Shows the icon that matches a bonus's type and passes a hero's touch on to the match, changing
 * nothing on the bonus itself.
 */
#include "objectives/Bonus.h"

#include "hero/Hero.h"

namespace vornith {

void Bonus::Awake() { Icons = gameObject().FindChild("Icons"); }

void Bonus::Setup(BonusTypes eType, int iPosition, int iID, ObjectiveFieldLink kField) {
    BonusID = iID;
    BonusType = eType;
    BonusPos = iPosition;
    m_kField = kField;
    engine::GameObject* icons = Icons.Get();
    // The type, ID and field link are already stored, so a bonus without icons still reports
    // touches.
    if (!icons) return;
    const std::string_view shown = EnumName(eType);
    for (engine::GameObject* icon : icons->children()) icon->SetActive(icon->name() == shown);
}

void Bonus::OnTriggerEnter(engine::Collider& kOther) {
    Hero* hero = objectives::HeroOf(kOther);
    ObjectiveField* field = m_kField.Get();
    if (!hero || !field || !field->ReportsFor(*hero)) return;
    field->SendBonusCollect(*this, *hero);
}

}  // namespace vornith
