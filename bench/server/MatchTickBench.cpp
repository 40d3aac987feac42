#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/Connection.h"
#include "server/Content.h"
#include "server/Match.h"

namespace {

using namespace vornith;
using namespace vornith::server;

// Frames every message the way a connection does and drops the bytes once a second, as the writes would.
class FramingOutput : public MatchOutput {
public:
    void SendTo(int32_t iConnectionID, const MsgPacket& kPacket) override {
        Connection::AppendFrame(m_kPending[iConnectionID], kPacket);
    }
    // As the lobby does: framed once, copied to each.
    void SendToEach(std::span<const int32_t> kConnectionIDs, const MsgPacket& kPacket) override {
        m_strFrame.clear();
        Connection::AppendFrame(m_strFrame, kPacket);
        for (int32_t id : kConnectionIDs) m_kPending[id].append(m_strFrame);
    }
    void Drain() {
        for (auto& [id, bytes] : m_kPending) bytes.clear();
    }

private:
    std::unordered_map<int32_t, std::string> m_kPending;
    std::string m_strFrame;
};

const Content& RepoContent() {
    static const Content content = Content::Load(VORNITH_REPO_CONTENT);
    return content;
}

constexpr const char* PLAYER_NAME = "Player";

// A 5-against-5 brawl of players, all wizards with the frost bolt.
std::unique_ptr<Match> Brawl(const ModeRules& kMode, const MatchRules& kRules, MatchOutput& output) {
    std::vector<MatchHero> heroes;
    for (int32_t id = 1; id <= 10; ++id) {
        MatchHero hero;
        const bool blue = id % 2 == 1;
        hero.Entry = RosterEntry{std::string(PLAYER_NAME) + std::to_string(id), id,           HeroClasses::WIZARD,
                                 blue ? PlayerTeams::Blue : PlayerTeams::Red,   (id - 1) / 2, 3};
        hero.PlayerLevel = 3;
        hero.Status.HeroID = id;
        hero.Status.Hp = hero.Status.HpMax = 1000;
        hero.Status.Mana = 100;
        hero.Status.Speed = 5.0f;
        hero.Equipped.push_back(static_cast<int32_t>(SkillTypes::FROSTBOLT));
        hero.SkillLevels[static_cast<int32_t>(SkillTypes::FROSTBOLT)] = 1;
        heroes.push_back(std::move(hero));
    }
    auto match = std::make_unique<Match>(1, GameplayTypes::BRAWL, "ArenaColosseum", RepoContent(), kMode, kRules,
                                         std::move(heroes), 0, BotsDifficulties::EASY, output);
    match->Start();
    return match;
}

// One match's tick with the traffic of a human rate between ticks: a position from every other player each
// fourth tick, a frost bolt and its hit every tenth. A tick of the server is this times the matches it runs.
void BM_MatchTick(benchmark::State& state) {
    ModeRules mode;
    mode.TeamSize = 5;
    mode.MatchSeconds = 3600;
    mode.PointsToWin = 1 << 30;
    const MatchRules rules;
    FramingOutput output;
    auto match = Brawl(mode, rules, output);
    int64_t tick = 0;
    const auto start = Match::TimePoint::clock::now();
    for (auto _ : state) {
        ++tick;
        const auto now = start + std::chrono::milliseconds(50 * tick);
        for (int32_t id = 1 + tick % 4; id <= 10; id += 4) {
            const float x = static_cast<float>((tick + id) % 7) * 0.5f;
            match->OnMove(id, x, -x, 20, now);
        }
        const int32_t caster = 1 + static_cast<int32_t>(tick / 10 % 10);
        const std::string c = std::to_string(caster);
        const std::string target = std::to_string(caster % 10 + 1);
        if (tick % 10 == 0) {
            std::string cast = "{s";
            cast.append(c).append("_").append(target).append("_1_0.00$0.00$0.00_0_0.00$0.00$0.00}");
            match->OnCombat(caster, MsgPacket(std::string_view(cast)));
        }
        if (tick % 10 == 5) {
            std::string hit = "{v";
            hit.append(c).append("_").append(c).append("_").append(target).append("_1}");
            match->OnCombat(caster, MsgPacket(std::string_view(hit)));
        }
        benchmark::DoNotOptimize(match->Tick());
        if (tick % 20 == 0) output.Drain();
    }
}
BENCHMARK(BM_MatchTick);

}  // namespace

BENCHMARK_MAIN();
