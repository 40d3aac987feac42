/*
 * Moves each bonus between two lists: m_kLive for those on the map, m_kTaken for those waiting to
 * return. Start fills the points, OnCollected checks a pick-up, applies it and sets the return
 * tick, and Tick spawns the due ones again at the same point with the same type.
 */
#include "server/MatchBonuses.h"

#include <algorithm>

#include "net/WireText.h"
#include "server/Combat.h"
#include "server/ObjectiveMessages.h"

namespace vornith::server {

MatchBonuses::MatchBonuses(const ObjectiveRoom& kRoom, const MapRecord* pMap) : m_kRoom(kRoom), m_pMap(pMap) {}

void MatchBonuses::Start() {
    if (!m_pMap) return;
    const auto points = static_cast<int32_t>(m_pMap->BonusPoints.size());
    // On a map with four points, 0 and 2 get health and 1 and 3 get power, with ids 1 to 4.
    for (int32_t i = 0; i < points; ++i) Spawn(i % 2 == 0 ? BonusTypes::HEAL : BonusTypes::POWER, i);
}

void MatchBonuses::Spawn(BonusTypes eType, int32_t iPoint) {
    const Bonus bonus{++m_iLastID, eType, iPoint, 0};
    m_kLive.push_back(bonus);
    m_kRoom.SendToPlayers(ObjectiveMessages::BonusSpawned(bonus.Type, bonus.ID, bonus.Point));
}

const char* MatchBonuses::OnCollected(int32_t iSender, const MsgPacket& kPacket, int64_t iTick) {
    const std::string& strHero = kPacket.GetField(0);
    const std::string& strBonus = kPacket.GetField(1);

    int32_t heroID = 0;
    int32_t bonusID = 0;
    if (!wire::ParseInt(strHero, heroID) || !wire::ParseInt(strBonus, bonusID)) return "malformed pick-up";
    const auto live =
        std::find_if(m_kLive.begin(), m_kLive.end(), [bonusID](const Bonus& b) { return b.ID == bonusID; });
    if (live == m_kLive.end()) return "no such bonus";
    MatchHero* hero = m_kRoom.Find(heroID);
    if (const char* why = m_kRoom.CheckToucher(iSender, hero)) return why;
    // Without a map nothing is ever live, so the search above has already refused and m_pMap is
    // set here.
    if (!m_kRoom.IsNear(*hero, m_pMap->BonusPoints[static_cast<size_t>(live->Point)])) return "too far from the bonus";

    // Copied first, because erasing invalidates the iterator.
    Bonus taken = *live;
    m_kLive.erase(live);
    const MatchRules& rules = m_kRoom.Rules();
    Combat& combat = m_kRoom.Fight();
    int32_t restored = 0;
    if (taken.Type == BonusTypes::HEAL) {
        restored = combat.RestoreByBonus(*hero, rules.BonusHealPercent);
    } else {
        combat.PowerUp(*hero, iTick + m_kRoom.Ticks(rules.PowerBonusSeconds));
    }
    // A power bonus reports 0 restored.
    m_kRoom.SendToPlayers(ObjectiveMessages::BonusCollected(heroID, taken.ID, restored));
    combat.PublishStatus(*hero, iTick);
    taken.BackAt = iTick + m_kRoom.Ticks(rules.BonusRespawnSeconds);
    m_kTaken.push_back(taken);
    return nullptr;
}

void MatchBonuses::Tick(int64_t iTick) {
    // The index moves on only past entries that stay; erasing shifts the next one into place i.
    for (size_t i = 0; i < m_kTaken.size();) {
        if (iTick < m_kTaken[i].BackAt) {
            ++i;
            continue;
        }
        const Bonus due = m_kTaken[i];
        m_kTaken.erase(m_kTaken.begin() + static_cast<std::ptrdiff_t>(i));
        Spawn(due.Type, due.Point);
    }
}

}  // namespace vornith::server
