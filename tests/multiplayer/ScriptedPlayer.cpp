#include "ScriptedPlayer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "spells/UISkillSlot.h"

namespace vornith::multiplayertest {

namespace {

// Within the reach the bots cast from.
constexpr float CASTING_DISTANCE = 6.0f;
constexpr float CLOSE_IN_DISTANCE = 3.0f;
// A goal this near is reached.
constexpr float ARRIVED = 0.5f;
// A goal that moves less than this keeps its route; the legs ahead still lead near it.
constexpr float REPLAN = 1.0f;
constexpr float CAST_EVERY = 0.4f;
// The server refuses a respawn asked too early; the player asks again.
constexpr float RESPAWN_ASK_EVERY = 0.5f;
// The spell slots; the sixth holds no skill in a match.
constexpr int CAST_SLOTS = 5;

}  // namespace

void ScriptedPlayer::Act() {
    Match& match = sessiontest::TheMatch(*m_pClient);
    Hero* hero = m_pClient->Manager().ThePlayerHero();
    if (!hero || !match.IsGameplayStarted() || match.IsGameEnded() || !hero->IsPlaying) return;
    const float now = m_pClient->World().time().time;
    if (hero->IsDead()) {
        if (now < m_fNextRespawnAsk) return;
        m_fNextRespawnAsk = now + RESPAWN_ASK_EVERY;
        match.TheCombat().SendRespawnRequest();
        return;
    }
    if (Idle || hero->IsCasting() || hero->IsCastBarActive()) return;
    Walk(*hero);
    if (now < m_fNextCast) return;
    m_fNextCast = now + CAST_EVERY;
    Cast(*hero);
}

void ScriptedPlayer::Walk(Hero& kHero) {
    const engine::Vector3 at = kHero.transform().position();
    engine::Vector3 goal = at;
    if (!FlagGoal(kHero, goal)) {
        const Hero* enemy = NearestEnemy(kHero);
        if (!enemy) return;
        const engine::Vector3 there = enemy->transform().position();
        const float fDistance = engine::Vector3::Distance(at, there);
        // Out of sight, it closes in until nothing stands between.
        const float fKeep = Hero::CanSeeTarget(kHero, enemy) ? CASTING_DISTANCE : CLOSE_IN_DISTANCE;
        if (fDistance <= fKeep) return;
        goal = at + (there - at) * ((fDistance - fKeep) / fDistance);
    }
    // Every walk order breaks the cast in progress, so a way already set is not ordered again; it goes round the
    // obstacles by the map's waypoints, as a player would.
    if (m_kWalk.Planned() && engine::Vector3::Distance(goal, m_kWalk.Goal()) < REPLAN) {
        m_kWalk.Step(kHero);
        return;
    }
    m_kWalk.Head(kHero, goal);
}

void ScriptedPlayer::Cast(Hero& kHero) {
    Hero* enemy = NearestEnemy(kHero);
    if (!enemy || engine::Vector3::Distance(kHero.transform().position(), enemy->transform().position()) >
                      CASTING_DISTANCE + ARRIVED)
        return;
    kHero.SetTarget(enemy);
    // Spells aimed at the ground wait for a pointer this player does not give.
    Match& match = sessiontest::TheMatch(*m_pClient);
    std::vector<int> ready;
    for (int i = 0; i < CAST_SLOTS; ++i) {
        const UISkillSlot& slot = match.TheCombat().SkillSlot(i);
        const Skill* skill = slot.GetSkill();
        if (skill && skill->SkillshotType == Skill::SkillShotTypes::None && !slot.IsInCooldown()) ready.push_back(i);
    }
    if (ready.empty()) return;
    match.PressSkillSlot(ready[std::uniform_int_distribution<size_t>(0, ready.size() - 1)(m_kRandom)]);
}

Hero* ScriptedPlayer::NearestEnemy(const Hero& kHero) const {
    Hero* nearest = nullptr;
    float fBest = 0.0f;
    for (const engine::Handle<Hero>& handle : sessiontest::TheMatch(*m_pClient).Heroes()) {
        Hero* other = handle.Get();
        if (!other || !other->IsPlaying || other->IsDead() || !Hero::IsEnemyOf(kHero, *other)) continue;
        const float fDistance = engine::Vector3::Distance(kHero.transform().position(), other->transform().position());
        if (nearest && fDistance >= fBest) continue;
        nearest = other;
        fBest = fDistance;
    }
    return nearest;
}

bool ScriptedPlayer::FlagGoal(const Hero& kHero, engine::Vector3& kGoal) const {
    const Match& match = sessiontest::TheMatch(*m_pClient);
    if (!SeeksFlag || match.GetCurrentGameplay() != GameplayTypes::WARSONG) return false;
    const engine::GameObject* target = nullptr;
    if (kHero.HasFlag) {
        target = match.GetFlagBase(kHero.GetTeam());
    } else if (const engine::GameObject* flag = match.GetCenterFlag(); flag && flag->activeSelf()) {
        target = flag;
    }
    if (!target) return false;
    kGoal = target->transform().position();
    return true;
}

}  // namespace vornith::multiplayertest
