#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "spells/SkillSlotContext.h"
#include "spells/UISkillSlot.h"

namespace vornith {

// The row of skill buttons along the bottom of the screen during a match: "SkillBar/SkillSlot_1" to "SkillSlot_6"
// under the screen that holds it, each pressing its slot. It also runs the slots' frame step and the global
// cooldown's count-down, once per frame while it shows. The slots belong to the owner's subsystem; once the owner is
// gone the bar does nothing.
class UISkillBar : public engine::Component {
public:
    static constexpr float SLOT_SIZE = 150.0f;
    static constexpr float SLOT_SPACING = 24.0f;
    static constexpr float BOTTOM_MARGIN = 36.0f;

    UISkillBar(std::span<UISkillSlot> kSlots, SkillSlotContext& kContext, engine::Component& kOwner);

    // Builds the bar along the bottom of kParent (an interface rectangle) with its buttons bound to kSlots.
    static UISkillBar* Build(engine::GameObject& kParent, std::span<UISkillSlot> kSlots, SkillSlotContext& kContext,
                             engine::Component& kOwner);

    void SetShown(bool bShown);
    bool IsShown() const;

    void Update() override;

private:
    std::span<UISkillSlot> m_kSlots;
    // The slots whose refusal showed last frame: the newest refusal's word is the only one shown, as neighbours'
    // words would overlap.
    std::vector<bool> m_kRefusing;
    SkillSlotContext& m_kContext;
    engine::Handle<engine::Component> m_pOwner;
};

}  // namespace vornith
