/*
 * Drives one card of the mode panel. Build makes the widgets, but the card has no content until
 * Setup gives it a record; before that Refresh and Update do nothing and a press returns Nothing.
 * Refresh chooses between the open, locked and coming-soon looks and fetches the unlock level that
 * IsUnlocked compares with the player's. Update keeps the online count moving, and OnPress either
 * explains in a popup why the mode is closed or requests a match.
 */
#include "ui/UIGameRoomButton.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/ProfileSync.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "match/Match.h"
#include "net/EnumNames.h"
#include "session/Session.h"
#include "ui/ScreenManager.h"
#include "ui/ScreenParts.h"

namespace vornith {

namespace ui = engine::ui;
using namespace screenparts;

namespace {

// Changes ASCII letters alone and leaves other bytes as they are, whatever the locale.
std::string LowerCase(std::string strText) {
    for (char& c : strText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return strText;
}

}  // namespace

int UIGameRoomButton::RandomInt(int iMin, int iMaxExclusive) {
    // The distribution requires its lower bound not to exceed the upper, so an empty or reversed
    // range gives iMin. RandomInt(0, 20) yields 0 to 19.
    if (iMaxExclusive <= iMin) return iMin;
    return std::uniform_int_distribution<int>(iMin, iMaxExclusive - 1)(m_kRandom);
}

void UIGameRoomButton::Setup(const TierData& kTier) {
    // Keeps the address, not a copy, so the record must outlive the button or its next Setup.
    Data = &kTier;
    m_iRand = RandomInt(kTier.PopulationMin, kTier.PopulationMax);
    Update();
    Refresh();
}

bool UIGameRoomButton::IsUnlocked() const { return m_kContext.Profile.Player().PlayerLevel >= m_iUnlockLevel; }

void UIGameRoomButton::Refresh() {
    if (!Data) return;
    // Has to precede the IsUnlocked call below, which compares against this field.
    m_iUnlockLevel = m_kContext.Data.GetGenericConfig(Data->UnlockTag);
    if (ui::Image* snip = Snip.Get()) snip->sprite = Data->TierSnip;
    const bool bOpen = IsUnlocked() && !Data->IsComingSoon;
    if (ui::Text* online = UsersOnlineText.Get()) online->gameObject().SetActive(bOpen);
    if (engine::GameObject* ranked = Ranked.Get()) ranked->SetActive(bOpen && Data->IsRanked);
    if (ui::Image* stripe = StripeBg.Get()) stripe->color = bOpen ? Data->StripeColor : Data->DisabledStripeColor;
    if (ui::Image* snip = Snip.Get()) {
        snip->greyscale = !bOpen;
        snip->color = bOpen ? Data->SnipEnabledColor : Data->SnipDisabledColor;
    }
    if (ui::Image* icon = Icon.Get()) icon->sprite = bOpen ? Data->TierIcon : LOCK_ICON_SPRITE;
    std::string title = Data->LocalizedTitle;
    std::string desc = Data->LocalizedDesc;
    // Coming soon wins over locked, so such a mode names no level. OnPress tests in the same
    // order, which keeps popup and card in step.
    if (Data->IsComingSoon) {
        title = "Coming soon!";
        desc.clear();
    } else if (!bOpen) {
        title = "Locked";
        desc = "Requires level <color=cyan>" + std::to_string(m_iUnlockLevel) + "</color> to unlock";
    }
    if (ui::Text* text = TitleText.Get()) text->SetText(title);
    if (ui::Text* text = DescText.Get()) text->SetText(desc);
}

void UIGameRoomButton::Update() {
    if (!Data || Data->IsComingSoon) return;
    uptime += world().time().deltaTime;
    // The timer is cleared only past this check. It keeps growing while the mode is locked, so the
    // count appears on the first update after unlocking.
    if (!IsUnlocked() || uptime <= ONLINE_REFRESH_SECONDS) return;
    uptime = 0.0f;
    if (ui::Text* online = UsersOnlineText.Get())
        online->SetText("Players online : " + std::to_string(m_iRand + m_kContext.TheSession.USERS_ONLINE_DUEL));
    // One refresh in twenty goes on to change the count, about every ten seconds at half-second
    // refreshes. The step is -1, 0 or 1, since the upper bound is exclusive. Counts below 3 take
    // no step, and PopulationMin is the floor. The new number shows at the next refresh.
    if (RandomInt(0, 20) != 5) return;
    if (m_iRand >= 3) m_iRand += RandomInt(-1, 2);
    m_iRand = std::max(m_iRand, Data->PopulationMin);
}

UIGameRoomButton::PressResults UIGameRoomButton::OnPress() {
    if (!Data) return PressResults::Nothing;
    if (Data->IsComingSoon) {
        m_kContext.Screens.ShowWaitingPopup("Coming soon!", true, false, true);
        return PressResults::ComingSoon;
    }
    if (!IsUnlocked()) {
        m_kContext.Screens.ShowWaitingPopup("Requires Player Level " + std::to_string(m_iUnlockLevel), true, false,
                                            true);
        return PressResults::Locked;
    }
    const std::string mode = EnumText(Data->GameplayType);
    engine::Log("OnRequestClick " + mode);
    m_kContext.TheMatch.RequestMatchClick(Data->GameplayType);
    // A mode text of "DUEL" is sent as "duel-click".
    m_kContext.TheSession.SendClientAnalytics(LowerCase(mode) + "-click", 1);
    return PressResults::Requested;
}

UIGameRoomButton& UIGameRoomButton::Build(engine::GameObject& kParent, UIContext& kContext, std::string strName,
                                          uint32_t iSeed) {
    const ui::Theme& theme = ui::Theme::Default();
    ui::Button* card = ui::MakeButton(kParent, std::move(strName), "", ui::ButtonStyle::Secondary);
    engine::GameObject& root = card->gameObject();
    Place(root, {0.5f, 0.5f}, {0, 0}, {320, 560});
    // The card has its own title and description, so the button's built-in label is switched off.
    if (engine::GameObject* label = root.Find("Text")) label->SetActive(false);
    auto* button = root.AddComponent<UIGameRoomButton>(kContext, iSeed);
    ui::Image& stripe = screenparts::Icon(root, "StripeBg", "", {0.5f, 1.0f}, {0, 0}, {320, 150}, theme.title);
    stripe.cornerRadius = theme.buttonCornerRadius;
    button->StripeBg = &stripe;
    button->Icon = &screenparts::Icon(root, "Icon", "", {0.5f, 1.0f}, {0, -20}, {150, 150});
    button->Snip = &screenparts::Icon(root, "Snip", "", {1.0f, 1.0f}, {-6, -6}, {72, 72});
    ui::Text& title = Label(root, "TitleText", "", {0.5f, 1.0f}, {0, -190}, {290, 60}, 38);
    title.SetBold(true);
    title.color = theme.title;
    button->TitleText = &title;
    ui::Text* desc = ui::MakeText(root, "DescText", "");
    Place(desc->gameObject(), {0.5f, 1.0f}, {0, -260}, {280, 150});
    desc->alignment = ui::TextAnchor::UpperCenter;
    desc->SetFontSize(28);
    button->DescText = desc;
    ui::Text& online = Label(root, "UsersOnlineText", "", {0.5f, 0.0f}, {0, 30}, {290, 44}, 24);
    online.color = theme.gems;
    button->UsersOnlineText = &online;
    engine::GameObject& ranked =
        screenparts::Icon(root, "Ranked", "ui/star", {0.0f, 1.0f}, {12, -12}, {56, 56}, theme.gold).gameObject();
    button->Ranked = &ranked;
    // The press result is of no use to the click and is dropped; it serves direct callers of
    // OnPress.
    card->onClick.AddListener([button] { button->OnPress(); });
    button->RegisterMessage("Refresh", [button] { button->Refresh(); });
    return *button;
}

}  // namespace vornith
