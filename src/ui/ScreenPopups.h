#pragma once

#include <span>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace vornith {

// The dialogs opened over menus and panels, one object each, any number at once. The area that builds a popup puts
// its object here; a slot nobody has filled stays empty and every walk over the popups skips it.
struct ScreenPopups {
    using Slot = engine::Handle<engine::GameObject> ScreenPopups::*;

    engine::Handle<engine::GameObject> NoticePopup;
    engine::Handle<engine::GameObject> ChestPopup;
    engine::Handle<engine::GameObject> SeasonRewardPopup;
    engine::Handle<engine::GameObject> PlayerStatsPopup;
    engine::Handle<engine::GameObject> SkillInfoPopup;
    engine::Handle<engine::GameObject> ChangeNicknamePopup;
    engine::Handle<engine::GameObject> WhatsNewPopup;
    engine::Handle<engine::GameObject> DealInfoPopup;
    engine::Handle<engine::GameObject> FriendMatchPopup;
    engine::Handle<engine::GameObject> FriendInviteSelectionPopup;
    engine::Handle<engine::GameObject> UnlockedUI;
    engine::Handle<engine::GameObject> EnjoyGamePopup;
    engine::Handle<engine::GameObject> SendUsFeedbackPopup;
    engine::Handle<engine::GameObject> RateItPopup;
    engine::Handle<engine::GameObject> RespawnUI;
    // Not a dialog of its own: hiding everything hides its three balloons, it is never switched off.
    engine::Handle<engine::GameObject> InfoBaloons;

    struct Named {
        std::string_view name;
        Slot slot;
    };
    // Every dialog slot by its name, the balloons left out.
    static std::span<const Named> All();
    // What hiding everything switches off after the message popup, in this order.
    static std::span<const Slot> HideOrder();
    // The dialogs that count as an overlay: not the respawn screen, the balloons or the message popup.
    static std::span<const Slot> Overlays();
};

}  // namespace vornith
