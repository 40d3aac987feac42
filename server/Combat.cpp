/*
 * Drives the fight clock of one match and tells the players how each hero stands. Tick moves
 * casts, lasting effects, respawns and mana forward, then publishes the outcome. StatusOf derives
 * what clients see from the tick counts kept in each hero, and Publish sends it when it is forced
 * or differs from what went out last. All of this works on the caller's hero list, which the cast
 * and hit handlers change between ticks.
 */
#include "server/Combat.h"

#include <algorithm>
#include <cmath>

namespace vornith::server {

namespace {

// A hero's mana pool when the content names none ("bsmp").
constexpr int32_t DEFAULT_MANA_POOL = 100;

}  // namespace

// The content, rules, heroes, bot controller and output are held by reference and must outlive
// this object. A later change of the bot controller is therefore seen at once.
Combat::Combat(const Content& kContent, const MatchRules& kRules, const ModeRules& kMode, GameplayTypes eMode,
               BotsDifficulties eDifficulty, std::vector<MatchHero>& heroes, const int32_t& iBotController,
               MatchOutput& output, uint32_t iSeed)
    : m_kContent(kContent),
      m_kRules(kRules),
      m_kMode(kMode),
      m_eMode(eMode),
      m_kNumbers(kContent.Config()),
      m_iBotLevel(BotSkillLevel(eDifficulty)),
      m_kHeroes(heroes),
      m_iBotController(iBotController),
      m_kOutput(output),
      m_kRng(iSeed),
      m_fGlobalCooldown(static_cast<float>(std::max(kContent.Config().Number("gcd"), 0.0))) {
    for (MatchHero& hero : m_kHeroes) {
        // Publish overwrites Status.Speed with the boosted speed, so the plain one is kept apart.
        // Otherwise a bonus of 0.5 on speed 4 would give 6, then 9.
        hero.Combat.BaseSpeed = hero.Status.Speed;
        hero.Combat.ManaPool = hero.Status.Mana > 0 ? hero.Status.Mana : DEFAULT_MANA_POOL;
        for (const ClassRecord& cls : m_kContent.Classes()) {
            // ReleaseCast counts the releases of this spell towards the activation buffs.
            if (cls.Class == static_cast<int32_t>(hero.Entry.Class) && !cls.StartingLoadout.empty()) {
                hero.Combat.MainSpell = cls.StartingLoadout.begin()->second;
            }
        }
    }
}

int32_t Combat::BotSkillLevel(BotsDifficulties eDifficulty) {
    // Bots play their class's starting spells one level higher per difficulty step, from level 1 when easy.
    return static_cast<int32_t>(eDifficulty) + 1;
}

void Combat::Start(int64_t iTick) {
    for (MatchHero& hero : m_kHeroes) Publish(hero, iTick, true);
}

std::vector<int32_t> Combat::TakeDeaths() {
    std::vector<int32_t> deaths;
    // The swap empties the member, so each death is handed out once.
    deaths.swap(m_kDeaths);
    return deaths;
}

// The pointer goes into the hero list and holds only until heroes are added or removed.
MatchHero* Combat::Find(int32_t iHeroID) {
    for (MatchHero& hero : m_kHeroes) {
        if (hero.Entry.HeroID == iHeroID) return &hero;
    }
    return nullptr;
}

bool Combat::IsAlive(const MatchHero& kHero) { return kHero.Present && !kHero.Combat.Dead && kHero.Status.Hp > 0; }

bool Combat::Controls(int32_t iSender, const MatchHero& kHero) const {
    if (!kHero.IsBot) return kHero.Entry.HeroID == iSender;
    if (m_iBotController > 0) return m_iBotController == iSender;
    // Without a named controller the bots are the lone player's.
    const auto players =
        std::count_if(m_kHeroes.begin(), m_kHeroes.end(), [](const MatchHero& h) { return !h.IsBot && h.Present; });
    // The sender is not compared here, so callers first make sure it is a present player, as
    // OnStartCast and SendToController do.
    return players == 1;
}

int32_t Combat::SkillLevel(const MatchHero& kHero, int32_t iSkill) const {
    if (kHero.IsBot) return m_iBotLevel;
    const auto it = kHero.SkillLevels.find(iSkill);
    // Level 0 means not owned, and CheckCast refuses it.
    return it == kHero.SkillLevels.end() ? 0 : it->second;
}

bool Combat::InReach(const MatchHero& kFrom, const MatchHero& kTo, float fRange) const {
    // Bots are never reported, so their distance is unknown: the benefit of the doubt.
    if (!kFrom.HasPosition || !kTo.HasPosition) return true;
    // Only X and Z count; height does not.
    return std::hypot(kFrom.X - kTo.X, kFrom.Z - kTo.Z) <= fRange;
}

int64_t Combat::Ticks(double fSeconds) const {
    // Negative times become 0 and huge ones are capped. The result is the nearest tick: at 20
    // ticks a second, 1.52 seconds gives 30.
    return static_cast<int64_t>(std::lround(std::clamp(fSeconds, 0.0, 1e6) * TICKS_PER_SECOND));
}

void Combat::Tick(int64_t iTick) {
    // Due casts go off before this tick's effects and expiries. Publishing comes after them all,
    // so clients get the result of the whole tick.
    ReleasePending(iTick);
    TickPeriodic(iTick);
    EndExpired(iTick);
    RespawnDue(iTick);
    const bool wholeSecond = iTick % TICKS_PER_SECOND == 0;
    if (wholeSecond) RegenerateMana();
    for (MatchHero& hero : m_kHeroes) Publish(hero, iTick, wholeSecond);
    const int64_t window = Ticks(m_kRules.HitWindowSeconds);
    // A release exactly as old as the window stays: with a window of 40, one from tick 100 is kept
    // at 140 and dropped at 141.
    std::erase_if(m_kReleases, [&](const Release& r) { return iTick - r.Tick > window; });
}

HeroStatus Combat::StatusOf(const MatchHero& kHero, int64_t iTick) const {
    HeroStatus status = kHero.Status;
    const HeroCombat& c = kHero.Combat;
    status.Statuses = {};
    status.Buffs = {};
    status.MagicBarrier = false;
    status.Speed = c.BaseSpeed;
    if (c.Dead) {
        status.Hp = 0;
        // Whole seconds left, then a negative value once the hero may come back.
        const int64_t left = c.RespawnAt - iTick;
        // The division drops the fraction: at 20 ticks a second, 45 ticks left show 2, 19 show 0,
        // and none left shows -1.
        status.RespawnSeconds = left > 0 ? static_cast<int32_t>(left / TICKS_PER_SECOND) : -1;
        return status;
    }
    status.RespawnSeconds = 0;
    // The end tick is already free: a status until tick 50 shows at 49 but not at 50.
    for (size_t i = 0; i < c.StatusUntil.size(); ++i) status.Statuses[i] = c.StatusUntil[i] > iTick ? 1 : 0;
    // Must follow the loop, which writes this slot too. The clamp keeps the count to one digit.
    status.Statuses[wire::StatusText::ARCANE_CHARGES] = static_cast<uint8_t>(std::clamp(c.ArcaneCharges, 0, 9));
    const bool blazing = c.BlazingUntil > iTick;
    status.Buffs[wire::BuffText::BLAZING_SPEED] = blazing;
    status.Buffs[wire::BuffText::THUNDERBOLT] = c.ThunderboltReady;
    status.Buffs[wire::BuffText::INCINERATE] = c.IncinerateReady;
    status.Buffs[wire::BuffText::ICE_BARRIER] = c.IceBarrier.Absorb > 0;
    status.Buffs[wire::BuffText::HOLY_SHIELD] = c.HolyShield.Absorb > 0;
    status.MagicBarrier = c.MagicBarrier.Absorb > 0;
    if (blazing) status.Speed = c.BaseSpeed * (1.0f + c.BlazingBonus);
    return status;
}

void Combat::Publish(MatchHero& hero, int64_t iTick, bool bForced) {
    const HeroStatus status = StatusOf(hero, iTick);
    // The reach of reported moves follows the speed the client walks at.
    hero.Status.Speed = status.Speed;
    // Most ticks change nothing: the same status makes the same text, which is compared before any packet is made.
    if (!bForced && !hero.Combat.LastStatus.empty() && status == hero.Combat.LastStatusSent) return;
    // Stored even if the text turns out the same, so a difference too small to print costs the
    // text work once, not every tick.
    hero.Combat.LastStatusSent = status;
    m_strStatusText.clear();
    MatchMessages::AppendStatusText(m_strStatusText, status);
    if (!bForced && m_strStatusText == hero.Combat.LastStatus) return;
    hero.Combat.LastStatus = m_strStatusText;
    SendToPlayers(MsgPacket(std::string_view(hero.Combat.LastStatus)));
}

void Combat::PublishChanged(int64_t iTick) {
    for (MatchHero& hero : m_kHeroes) Publish(hero, iTick, false);
}

void Combat::SendToPlayers(const MsgPacket& kPacket, int32_t iExcept) {
    m_kRecipients.clear();
    for (const MatchHero& hero : m_kHeroes) {
        if (!hero.IsBot && hero.Present && hero.Entry.HeroID != iExcept) m_kRecipients.push_back(hero.Entry.HeroID);
    }
    m_kOutput.SendToEach(m_kRecipients, kPacket);
}

void Combat::SendToController(const MatchHero& kHero, const MsgPacket& kPacket) {
    // A player hears about its own hero; news of a bot goes to whoever controls it.
    if (!kHero.IsBot) {
        m_kOutput.SendTo(kHero.Entry.HeroID, kPacket);
        return;
    }
    for (const MatchHero& hero : m_kHeroes) {
        if (!hero.IsBot && hero.Present && Controls(hero.Entry.HeroID, kHero))
            m_kOutput.SendTo(hero.Entry.HeroID, kPacket);
    }
}

}  // namespace vornith::server
