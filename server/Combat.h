#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/Content.h"
#include "server/Match.h"
#include "server/ServerOptions.h"
#include "server/SkillNumbers.h"

namespace vornith::server {

// The server's authority over a room's fights: it checks every cast and hit report against the heroes' skills,
// mana, cooldowns, statuses and positions, resolves what goes off, and runs statuses, mana, death and respawn on
// the match clock. It never trusts a client's numbers: clients report only what they aim at and what they touched.
// Handlers answer nullptr when accepted, else why the report was refused (refusals the client must hear of are
// sent; the rest are dropped).
class Combat {
public:
    Combat(const Content& kContent, const MatchRules& kRules, const ModeRules& kMode, GameplayTypes eMode,
           BotsDifficulties eDifficulty, std::vector<MatchHero>& heroes, const int32_t& iBotController,
           MatchOutput& output, uint32_t iSeed);

    // Every hero's first status: no hero moves or casts on a client before it.
    void Start(int64_t iTick);
    // {s<caster>_<target>_<skill>_<position>_<direction>_<hero position>}
    const char* OnStartCast(int32_t iSender, const MsgPacket& kPacket, int64_t iTick);
    // {t<id>}
    const char* OnStopCast(int32_t iSender);
    // {v<id>_<caster>_<hit hero>_<skill>}
    const char* OnSkillHit(int32_t iSender, const MsgPacket& kPacket, int64_t iTick);
    // {z<id>}
    const char* OnRespawn(int32_t iSender, int64_t iTick);
    // A player left: its cast and its lasting effects end.
    void OnLeft(int32_t iHeroID);
    // Releases due casts, ticks lasting effects, ends statuses, regenerates mana, respawns, and sends what changed
    // (every hero's status once a second in any case).
    void Tick(int64_t iTick);
    // The heroes who died since the last call, in order of death.
    std::vector<int32_t> TakeDeaths();
    // The level a bot plays its skills at, by difficulty.
    static int32_t BotSkillLevel(BotsDifficulties eDifficulty);

    // Bonuses and flags: who may report for a hero, and what a pick-up does to it.
    static bool IsAlive(const MatchHero& kHero);
    // The sender's client reports for this hero: its own, or the bots when it drives them (or is the lone player).
    bool Controls(int32_t iSender, const MatchHero& kHero) const;
    // Restores iPercent of the hero's maximum health; the health restored.
    int32_t RestoreByBonus(MatchHero& hero, int32_t iPercent);
    // The hero's status to every player, changed or not.
    void PublishStatus(MatchHero& hero, int64_t iTick) { Publish(hero, iTick, true); }
    // The hero's spells hit and heal harder until iUntilTick.
    void PowerUp(MatchHero& hero, int64_t iUntilTick);
    // Bots: a cast the server decided for a bot, under the same checks as any hero's; nullptr when it starts (or
    // goes off), else why not. Nothing is sent for a refusal.
    const char* CastForBot(int32_t iBotID, int32_t iSkill, int32_t iTargetID, int64_t iTick);

private:
    struct Release {
        int32_t CasterID = 0;
        // The skill whose numbers apply, and the one clients report its hits as.
        int32_t Skill = 0;
        int32_t Reported = 0;
        int32_t TargetID = -1;
        int32_t Level = 1;
        int64_t Tick = 0;
        // Projectiles left to report; areas and at-once spells take each hero once.
        int32_t HitsLeft = 1;
        bool Area = false;
        bool AtOnce = false;
        std::vector<int32_t> Hit;
    };
    struct Periodic {
        int32_t CasterID = 0;
        int32_t TargetID = 0;
        int32_t Skill = 0;
        int32_t Amount = 0;
        bool Heal = false;
        int64_t NextTick = 0;
        int64_t EndTick = 0;
    };
    struct Damage {
        int32_t Dealt = 0;
        int32_t Absorbed = 0;
    };

    MatchHero* Find(int32_t iHeroID);
    int32_t SkillLevel(const MatchHero& kHero, int32_t iSkill) const;
    bool InReach(const MatchHero& kFrom, const MatchHero& kTo, float fRange) const;
    int64_t Ticks(double fSeconds) const;

    // Casting.
    const char* CheckCast(const MatchHero& kCaster, const SkillRecord& kSkill, int32_t& iTargetID, int64_t iTick) const;
    void Refuse(int32_t iSender, const MatchHero& kCaster, int32_t iSkill, int32_t iTargetID);
    // A checked cast starts: its bar on every client, or at once when it has none.
    void BeginCast(MatchHero& caster, const SkillRecord& kSkill, PendingCast cast, int32_t iTargetID,
                   const std::string& strHeroPosition, int64_t iTick);
    void ReleaseCast(MatchHero& caster, const SkillRecord& kSkill, const PendingCast& kCast, int64_t iTick);
    void CancelCast(MatchHero& hero);
    void ReleasePending(int64_t iTick);

    // Outcomes.
    void ResolveAtRelease(MatchHero& caster, const SkillRecord& kSkill, int32_t iTargetID, int32_t iLevel,
                          int64_t iTick);
    void Resolve(MatchHero& caster, MatchHero& target, const SkillRecord& kSkill, int32_t iReported, int32_t iLevel,
                 int64_t iTick);
    Damage Hurt(MatchHero& target, int32_t iAmount, int64_t iTick);
    int32_t Heal(MatchHero& target, int32_t iAmount);
    void SetStatus(MatchHero& hero, size_t iStatus, double fSeconds, int64_t iTick);
    bool Roll(double fPercent);
    void EndIceBarrier(MatchHero& hero, int64_t iTick);
    void TickPeriodic(int64_t iTick);
    void EndExpired(int64_t iTick);

    // Life.
    void Kill(MatchHero& dead, int32_t iKillerID, int64_t iTick);
    void Revive(MatchHero& hero, int64_t iTick);
    void RespawnDue(int64_t iTick);
    void RegenerateMana();

    // What the clients are told.
    HeroStatus StatusOf(const MatchHero& kHero, int64_t iTick) const;
    void Publish(MatchHero& hero, int64_t iTick, bool bForced);
    void PublishChanged(int64_t iTick);
    void SendToPlayers(const MsgPacket& kPacket, int32_t iExcept = -1);
    void SendToController(const MatchHero& kHero, const MsgPacket& kPacket);

    const Content& m_kContent;
    const MatchRules& m_kRules;
    const ModeRules& m_kMode;
    const GameplayTypes m_eMode;
    const SkillNumbers m_kNumbers;
    const int32_t m_iBotLevel;
    std::vector<MatchHero>& m_kHeroes;
    const int32_t& m_iBotController;
    MatchOutput& m_kOutput;
    // The recipients of the packet being sent and the status text being compared, kept to reuse their memory.
    std::vector<int32_t> m_kRecipients;
    std::string m_strStatusText;
    std::mt19937 m_kRng;
    const float m_fGlobalCooldown;
    std::vector<Release> m_kReleases;
    std::vector<Periodic> m_kPeriodic;
    std::vector<int32_t> m_kDeaths;
};

}  // namespace vornith::server
