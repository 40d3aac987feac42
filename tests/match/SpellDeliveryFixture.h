#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "spells/SpellField.h"

namespace vornith::spelltest {

// The spell effects the game ships (content/effects/spells.json) registered in kWorld by hand, and a bare
// template for every impact effect a landing projectile adds. Names already registered are left alone.
void RegisterShippedSpellEffects(engine::World& kWorld);

// The impact effects that landing projectiles add by name.
inline constexpr std::string_view IMPACT_EFFECTS[] = {"FireboltImpact",   "FrostboltImpact", "IceLanceImpact",
                                                      "ShadowboltImpact", "ChaosBoltImpact", "MagicMissileImpact",
                                                      "FlashOfLight",     "FrostBlastImpact"};

struct ReportedHit {
    SkillTypes eSkill;
    int iTarget;
    int iCaster;
    bool operator==(const ReportedHit&) const = default;
};

// A match as the spells see it: a latency the test sets, chance that always answers the middle of its range,
// the walls the test names, and every reported hit kept.
class FakeField : public SpellField {
public:
    explicit FakeField(const GameContent& kContent) : m_kContent(kContent) {}

    Hero* LocalHero() const override { return pLocal; }
    float GetRTT() const override { return fRtt; }
    float RandomRange(float fMin, float fMax) override { return (fMin + fMax) / 2.0f; }
    const Skill* GetSkill(SkillTypes eType) const override;
    bool IsObstacle(const engine::Collider& kCollider) const override;
    void SendSkillHit(SkillTypes eSkill, Hero& kTarget, Hero& kCaster) override {
        kHits.push_back({eSkill, kTarget.HeroID, kCaster.HeroID});
    }

    Hero* pLocal = nullptr;
    float fRtt = 0.0f;
    std::vector<const engine::Collider*> kWalls;
    std::vector<ReportedHit> kHits;

private:
    const GameContent& m_kContent;
};

// A bare world with physics on a 30 fps clock, the shipped spell effects and skill records, and heroes made in
// code: a capsule body on the hero's object, full health, on the team given.
class SpellWorldTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 30.0f;
    static constexpr int LOCAL_ID = 7;

    void SetUp() override;

    // The local player's hero (Blue, id LOCAL_ID) at kAt.
    Hero& MakeLocal(engine::Vector3 kAt);
    Hero& MakeHero(const std::string& strName, int iID, PlayerTeams eTeam, engine::Vector3 kAt, bool bBot = false);
    const Skill& SkillOf(SkillTypes eType) const;
    SpellFieldLink Link() { return {*m_pField, *m_pOwner}; }

    void Frame() { m_pWorld->Step(); }
    void Frames(float fSeconds);
    // Live instances of an effect: active scene roots named after it ("Firebolt" or "Firebolt_3").
    std::vector<engine::GameObject*> Shown(std::string_view strEffect) const;
    engine::GameObject* First(std::string_view strEffect) const;
    // A wall that stops projectiles: a box collider at kAt.
    engine::GameObject& MakeWall(engine::Vector3 kAt, engine::Vector3 kSize);

    std::unique_ptr<engine::World> m_pWorld;
    GameContent m_kContent;
    std::unique_ptr<FakeField> m_pField;
    engine::Component* m_pOwner = nullptr;
};

}  // namespace vornith::spelltest
