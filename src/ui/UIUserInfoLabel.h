#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vornith {

class Hero;
struct ClassData;

// A hero's name, class icon and health in a corner of the HUD. A player who leaves keeps the place, greyed and
// "Offline" with an empty bar; a bot that goes keeps what it showed last.
class UIUserInfoLabel : public engine::Component {
public:
    static constexpr const char* OFFLINE_TEXT = "Offline";

    engine::Handle<engine::ui::Text> NameText;
    engine::Handle<engine::ui::Image> HpBar;
    engine::Handle<engine::ui::Image> HeroIcon;
    engine::Handle<Hero> m_pHero;
    const ClassData* m_pClassData = nullptr;
    bool isBot = false;

    void Init(Hero& kHero, const ClassData& kClass);

    void Update() override;
};

}  // namespace vornith
