#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "ui/UIContext.h"

namespace vornith {

// The level-up screen: the new level rises out of the old one, with the hit points and spell power it brings.
class UILevelUp : public engine::Component {
public:
    static constexpr std::string_view LEVEL_CLIP = "LevelUp";
    static constexpr float LEVEL_CLIP_SECONDS = 1.2f;

    explicit UILevelUp(UIContext& kContext) : m_kContext(kContext) {}

    // Fills the screen for the stored level, which has already been raised.
    void Setup();
    // The level section's animation calls this at its midpoint: the number changes to the new level.
    void UpdateLevel();
    void OnCloseClick();

    engine::Handle<engine::ui::Text> PlayerLevelText, PlayerHpText, PlayerSpellpowerText;
    engine::Handle<engine::GameObject> PlayerLevelSection;
    // The experience the player has once the screen closes; negative while nobody has handed one, and then the
    // stored experience stays as it is.
    int PlayerExpFinal = -1;

    static UILevelUp& Build(engine::GameObject& kUIRoot, UIContext& kContext);

private:
    UIContext& m_kContext;
};

}  // namespace vornith
