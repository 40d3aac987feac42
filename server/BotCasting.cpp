/*
 * Decides when a bot casts and which spell it tries. OnBotRange checks a range report and keeps
 * the latest one for each bot; Tick reads those reports, asks Choices for a shuffled list of
 * spells and offers them to Combat one by one. The hero list is shared by reference with its owner
 * and must outlive this object. Both methods need tick numbers from the same clock, because a
 * report's age is their difference.
 */
#include "server/BotCasting.h"

#include <algorithm>
#include <cmath>

#include "net/WireText.h"
#include "server/Combat.h"

namespace vornith::server {

BotCasting::BotCasting(const Content& kContent, BotsDifficulties eDifficulty, std::vector<MatchHero>& heroes,
                       Combat& combat, uint32_t iSeed)
    : m_kContent(kContent),
      m_iDecisionTicks(std::lround(DecisionSeconds(eDifficulty) * TICKS_PER_SECOND)),
      m_kHeroes(heroes),
      m_kCombat(combat),
      m_kRng(iSeed) {}

double BotCasting::DecisionSeconds(BotsDifficulties eDifficulty) {
    switch (eDifficulty) {
        case BotsDifficulties::EASY: return 3.0;
        case BotsDifficulties::MEDIUM: return 2.0;
        case BotsDifficulties::HARD: return 1.5;
        case BotsDifficulties::ULTRA_HARD: return 1.0;
    }
    return 3.0;
}

// Nothing is stored until all checks pass, so a refused report leaves the bot's previous one in
// force until it grows too old.
const char* BotCasting::OnBotRange(int32_t iSender, const MsgPacket& kPacket, int64_t iTick) {
    const std::string& strBot = kPacket.GetField(1);
    const std::string& strTarget = kPacket.GetField(2);
    const std::string& strInRange = kPacket.GetField(3);

    int32_t botID = 0;
    int32_t targetID = 0;
    int32_t inRange = 0;
    if (!wire::ParseInt(strBot, botID) || !wire::ParseInt(strTarget, targetID) || !wire::ParseInt(strInRange, inRange))
        return "malformed range report";
    const auto bot = std::find_if(m_kHeroes.begin(), m_kHeroes.end(),
                                  [botID](const MatchHero& h) { return h.IsBot && h.Entry.HeroID == botID; });
    if (bot == m_kHeroes.end()) return "not a bot of this room";
    if (!m_kCombat.Controls(iSender, *bot)) return "not the bots' driver";
    const bool knownTarget = std::any_of(m_kHeroes.begin(), m_kHeroes.end(), [&](const MatchHero& h) {
        return h.Entry.HeroID == targetID && h.Entry.HeroID != botID && h.Entry.Team != bot->Entry.Team;
    });
    if (!knownTarget) return "not a foe of that bot";
    m_kReports[botID] = Report{targetID, inRange > 0, iTick};
    return nullptr;
}

std::vector<int32_t> BotCasting::Choices(const MatchHero& kBot) {
    std::vector<int32_t> choices;
    for (int32_t type : kBot.Equipped) {
        const SkillRecord* skill = m_kContent.FindSkill(type);
        if (!skill) continue;
        // Aimed areas land where the local player aims, not at the bot's foe; spells for friends would help the foe.
        if (skill->SkillshotType != SkillShotTypes::None) continue;
        if (skill->CastOnFriendlyTargets && !skill->CastOnSelf) continue;
        choices.push_back(type);
    }
    std::shuffle(choices.begin(), choices.end(), m_kRng);
    return choices;
}

void BotCasting::Tick(int64_t iTick) {
    // At 20 ticks a second this is 60 ticks: a report from tick 100 still counts at 160 but not at
    // 161.
    const int64_t fresh = std::lround(REPORT_SECONDS * TICKS_PER_SECOND);
    for (const MatchHero& bot : m_kHeroes) {
        if (!bot.IsBot) continue;
        const auto report = m_kReports.find(bot.Entry.HeroID);
        if (report == m_kReports.end() || !report->second.InRange || iTick - report->second.Tick > fresh) continue;
        // A new entry starts at 0, so a bot's first decision needs no wait.
        int64_t& next = m_kNextDecision[bot.Entry.HeroID];
        if (iTick < next || bot.Combat.Pending) continue;
        for (int32_t skill : Choices(bot)) {
            // A null result means the cast was accepted. Only then does the pause start; if every
            // spell is refused, the bot tries again on the next tick.
            if (!m_kCombat.CastForBot(bot.Entry.HeroID, skill, report->second.TargetID, iTick)) {
                next = iTick + m_iDecisionTicks;
                break;
            }
        }
    }
}

}  // namespace vornith::server
