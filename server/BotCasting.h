#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/Content.h"
#include "server/Match.h"

namespace vornith::server {

class Combat;

// The server's half of the bots: the range reports of the client that drives them, and the casts decided from
// them. The server never knows where a bot stands; a bot casts at its reported target only while the last report says
// it is in reach and in sight, and stops once the reports stop.
class BotCasting {
public:
    // Reports come every two seconds; one older than this no longer counts.
    static constexpr double REPORT_SECONDS = 3.0;

    BotCasting(const Content& kContent, BotsDifficulties eDifficulty, std::vector<MatchHero>& heroes, Combat& combat,
               uint32_t iSeed);

    // {M<id>_<bot>_<target>_<0|1>} from the client that drives the bots; nullptr when kept, else why not.
    const char* OnBotRange(int32_t iSender, const MsgPacket& kPacket, int64_t iTick);
    // Each bot whose turn has come and whose fresh report has its target in reach tries a spell.
    void Tick(int64_t iTick);
    // Seconds between one bot's cast decisions, by difficulty.
    static double DecisionSeconds(BotsDifficulties eDifficulty);

private:
    struct Report {
        int32_t TargetID = -1;
        bool InRange = false;
        int64_t Tick = 0;
    };

    // The bot's spells it may aim at its foe, in a random order.
    std::vector<int32_t> Choices(const MatchHero& kBot);

    const Content& m_kContent;
    const int64_t m_iDecisionTicks;
    std::vector<MatchHero>& m_kHeroes;
    Combat& m_kCombat;
    std::mt19937 m_kRng;
    std::map<int32_t, Report> m_kReports;
    std::map<int32_t, int64_t> m_kNextDecision;
};

}  // namespace vornith::server
