/*
 * Keeps three constant lists of pointers to members of ScreenPopups, so that callers can walk the
 * popup slots without naming each field. A slot picks a field, not an object: it has to be applied
 * to a live ScreenPopups, and the handle found there may be empty. The lists are written out
 * separately, so a new dialog must be added by hand to each one it belongs to.
 */
#include "ui/ScreenPopups.h"

namespace vornith {

namespace {

using P = ScreenPopups;

// clang-format off
constexpr P::Named ALL_POPUPS[] = {
    {"NoticePopup", &P::NoticePopup},
    {"ChestPopup", &P::ChestPopup},
    {"SeasonRewardPopup", &P::SeasonRewardPopup},
    {"PlayerStatsPopup", &P::PlayerStatsPopup},
    {"SkillInfoPopup", &P::SkillInfoPopup},
    {"ChangeNicknamePopup", &P::ChangeNicknamePopup},
    {"WhatsNewPopup", &P::WhatsNewPopup},
    {"DealInfoPopup", &P::DealInfoPopup},
    {"FriendMatchPopup", &P::FriendMatchPopup},
    {"FriendInviteSelectionPopup", &P::FriendInviteSelectionPopup},
    {"UnlockedUI", &P::UnlockedUI},
    {"EnjoyGamePopup", &P::EnjoyGamePopup},
    {"SendUsFeedbackPopup", &P::SendUsFeedbackPopup},
    {"RateItPopup", &P::RateItPopup},
    {"RespawnUI", &P::RespawnUI},
};

// Holds the same slots as ALL_POPUPS, but with RespawnUI first instead of last.
constexpr P::Slot HIDE_ORDER[] = {
    &P::RespawnUI, &P::UnlockedUI, &P::EnjoyGamePopup, &P::SendUsFeedbackPopup, &P::RateItPopup,
    &P::FriendMatchPopup, &P::FriendInviteSelectionPopup, &P::NoticePopup, &P::ChestPopup, &P::SeasonRewardPopup,
    &P::PlayerStatsPopup, &P::SkillInfoPopup, &P::ChangeNicknamePopup, &P::WhatsNewPopup, &P::DealInfoPopup,
};

// The slots of HIDE_ORDER without RespawnUI.
constexpr P::Slot OVERLAYS[] = {
    &P::FriendMatchPopup, &P::UnlockedUI, &P::EnjoyGamePopup, &P::SendUsFeedbackPopup, &P::RateItPopup,
    &P::NoticePopup, &P::ChestPopup, &P::SeasonRewardPopup, &P::PlayerStatsPopup, &P::FriendInviteSelectionPopup,
    &P::SkillInfoPopup, &P::ChangeNicknamePopup, &P::WhatsNewPopup, &P::DealInfoPopup,
};
// clang-format on

}  // namespace

std::span<const ScreenPopups::Named> ScreenPopups::All() { return ALL_POPUPS; }

std::span<const ScreenPopups::Slot> ScreenPopups::HideOrder() { return HIDE_ORDER; }

std::span<const ScreenPopups::Slot> ScreenPopups::Overlays() { return OVERLAYS; }

}  // namespace vornith
