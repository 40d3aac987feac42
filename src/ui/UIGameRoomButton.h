#pragma once

#include <random>

#include "data/TierData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIContext.h"

namespace vornith {

// One game mode on the mode panel: its look when unlocked, locked or coming soon, the players online, and the
// match request when pressed.
class UIGameRoomButton : public engine::Component {
public:
    // What a press did.
    enum class PressResults { Nothing, ComingSoon, Locked, Requested };

    static constexpr float ONLINE_REFRESH_SECONDS = 0.5f;
    static constexpr const char* LOCK_ICON_SPRITE = "ui/lock";

    UIGameRoomButton(UIContext& kContext, uint32_t iSeed) : m_kContext(kContext), m_kRandom(iSeed) {}

    engine::Handle<engine::ui::Text> TitleText;
    engine::Handle<engine::ui::Text> DescText;
    engine::Handle<engine::ui::Text> UsersOnlineText;
    engine::Handle<engine::ui::Image> Icon;
    engine::Handle<engine::ui::Image> StripeBg;
    engine::Handle<engine::ui::Image> Snip;
    engine::Handle<engine::GameObject> Ranked;
    const TierData* Data = nullptr;
    int m_iUnlockLevel = 0;
    int m_iRand = 0;
    float uptime = 0.0f;

    // Stores the mode's record, draws the invented part of the online count, then one update step and Refresh.
    void Setup(const TierData& kTier);
    void Refresh();
    void Update() override;
    PressResults OnPress();
    bool IsUnlocked() const;

    static UIGameRoomButton& Build(engine::GameObject& kParent, UIContext& kContext, std::string strName,
                                   uint32_t iSeed);

private:
    int RandomInt(int iMin, int iMaxExclusive);

    UIContext& m_kContext;
    std::mt19937 m_kRandom;
};

}  // namespace vornith
