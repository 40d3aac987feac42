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
    const std::string payload = std::to_string(client->ID()) + "_" + std::to_string(iBotID) + "_" +
                                std::to_string(iTargetID) + (bInRange ? "_1" : "_0");
    client->SendToServerInternal(MsgPacket(MsgPacket::MsgTypes::BOT_RANGE, payload));
}

bool Match::DrivesBots() const {
    const Hero* player = LocalHero();
    return !IsInFriendMatchAgainstBots || (player && player->IsBotController);
}

engine::GameObject* Match::GetFlagBase(PlayerTeams eTeam) const {
    return eTeam == PlayerTeams::Blue ? m_kStage.m_pFlagBaseBlue.Get() : m_kStage.m_pFlagBaseRed.Get();
}

void Match::PressSkillSlot(int iIndex) {
    if (iIndex < 0 || iIndex >= Combat::SKILL_SLOT_COUNT) return;
    m_kCombat.SkillSlot(iIndex).OnSkillSlotClick();
}

}  // namespace vornith
