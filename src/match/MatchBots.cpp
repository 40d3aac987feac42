/*
 * Answers the bot code from the live match state: heroes are resolved from their handles at each
 * call, flag bases are read from the stage, and range results go straight to the connection.
 * Nothing is cached here, so a hero that is gone simply drops out of the next list.
 */
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "match/Match.h"
#include "net/GameClient.h"

// What the bots' brain reaches through the match: the heroes, the flag objects, the range report and the HUD's slots.
namespace vornith {

std::vector<Hero*> Match::GetMatchHeroes() const {
    std::vector<Hero*> heroes;
    for (const engine::Handle<Hero>& handle : m_kHeroes)
        if (Hero* hero = handle.Get()) heroes.push_back(hero);
    return heroes;
}

void Match::SendBotRange(bool bInRange, int iBotID, int iTargetID) {
    GameClient* client = m_kSession.Client();
    if (!client) return;
    fmt::memory_buffer payload;
    fmt::format_to(std::back_inserter(payload), "{}_{}_{}_{}", client->ID(), iBotID, iTargetID, bInRange ? 1 : 0);
    // The view points into the local buffer, so it is valid only until this method returns.
    client->SendToServerInternal(MsgPacket::MsgTypes::BOT_RANGE, std::string_view(payload.data(), payload.size()));
}

bool Match::DrivesBots() const {
    const Hero* player = LocalHero();
    // In a friend match against bots, having no local hero counts as not driving them.
    return !IsInFriendMatchAgainstBots || (player && player->IsBotController);
}

engine::GameObject* Match::GetFlagBase(PlayerTeams eTeam) const {
    // Any team other than Blue, None included, gets the red base.
    return eTeam == PlayerTeams::Blue ? m_kStage.m_pFlagBaseBlue.Get() : m_kStage.m_pFlagBaseRed.Get();
}

void Match::PressSkillSlot(int iIndex) {
    if (iIndex < 0 || iIndex >= Combat::SKILL_SLOT_COUNT) return;
    m_kCombat.SkillSlot(iIndex).OnSkillSlotClick();
}

}  // namespace vornith
