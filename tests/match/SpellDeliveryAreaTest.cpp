#include <algorithm>
#include <vector>

#include "SpellDeliveryFixture.h"
#include "engine/core/Scene.h"
#include "spells/SpellAOE.h"
#include "spells/SpellBolt.h"
#include "spells/SpellSpawner.h"

namespace vornith::spelltest {
namespace {

// The local hero at the centre of the field with heroes around it: two enemies and an ally within 3 units, a dead
// enemy, and an enemy outside every area.
class AreaTest : public SpellWorldTest {
protected:
    void SetUp() override {
        SpellWorldTest::SetUp();
        m_pCaster = &MakeLocal({0, 0, 0});
        m_pNear = &MakeHero("Bob", 23, PlayerTeams::Red, {2, 0, 0});
        m_pBehind = &MakeHero("Cid", 25, PlayerTeams::Red, {0, 0, -2.5f});
        MakeHero("Ann", 24, PlayerTeams::Blue, {-2, 0, 0});
        MakeHero("Dot", 26, PlayerTeams::Red, {1, 0, 1}).ForceSetHp(0);
        m_pFar = &MakeHero("Eve", 27, PlayerTeams::Red, {12, 0, 0});
        // Colliders stand where they were placed from the first physics step on.
        Frame();
    }
    // The hit heroes' ids, in id order.
    std::vector<int> HitIDs() const {
        std::vector<int> ids;
        for (const ReportedHit& hit : m_pField->kHits) ids.push_back(hit.iTarget);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    Hero* m_pCaster = nullptr;
    Hero* m_pNear = nullptr;
    Hero* m_pBehind = nullptr;
    Hero* m_pFar = nullptr;
};

TEST_F(AreaTest, AOneShotAreaReportsEveryLivingEnemyInsideOnce) {
    SpellSpawner(*m_pField, *m_pOwner).Spawn(*m_pCaster, SkillOf(SkillTypes::FROST_NOVA), nullptr, {}, {});
    Frames(1.0f);
    EXPECT_EQ(HitIDs(), (std::vector<int>{23, 25}));
    for (const ReportedHit& hit : m_pField->kHits) EXPECT_EQ(hit.eSkill, SkillTypes::FROST_NOVA);
}

// A skillshot area lies where it was aimed, not around its caster.
TEST_F(AreaTest, ASkillshotAreaTestsAroundItsAimedPoint) {
    SpellSpawner(*m_pField, *m_pOwner).Spawn(*m_pCaster, SkillOf(SkillTypes::UNSTABLE_CHARGE), nullptr, {11, 0, 0}, {});
    EXPECT_EQ(HitIDs(), (std::vector<int>{27}));
}

TEST_F(AreaTest, TheIceBarriersBurstIsAFrostNovaAroundItsOwnerReportedByItsClient) {
    struct Case {
        const char* szOwner;
        bool bBot;
        std::vector<int> kHit;
    };
    const Case cases[] = {
        {"the local hero", false, {23, 25}}, {"a bot", true, {LOCAL_ID, 24}}, {"a remote player", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szOwner);
        m_pField->kHits.clear();
        Hero& owner = c.bBot ? *m_pFar : c.kHit.empty() ? *m_pBehind : *m_pCaster;
        owner.IsBot = c.bBot;
        // The bot stands between the local hero and its ally.
        if (c.bBot) owner.transform().SetPosition({-2, 0, 2});
        Frame();
        SpellSpawner(*m_pField, *m_pOwner).AddFrostNovaBurst(owner);
        EXPECT_FALSE(Shown("FrostNova").empty());
        EXPECT_EQ(HitIDs(), c.kHit);
        for (const ReportedHit& h : m_pField->kHits) EXPECT_EQ(h.eSkill, SkillTypes::FROST_NOVA);
    }
}

// A lasting area waits a second, then hits each enemy in it once however long it stays, and one that walks in.
TEST_F(AreaTest, ALastingAreaHitsEachEnemyOnceAfterItsDelay) {
    SpellSpawner(*m_pField, *m_pOwner).Spawn(*m_pCaster, SkillOf(SkillTypes::RING_OF_FROST), nullptr, {}, {});
    Frames(0.9f);
    EXPECT_TRUE(m_pField->kHits.empty()) << "not active yet";
    Frames(0.3f);
    EXPECT_EQ(HitIDs(), (std::vector<int>{23, 25}));
    m_pFar->transform().SetPosition({1, 0, -1});
    Frames(2.0f);
    EXPECT_EQ(HitIDs(), (std::vector<int>{23, 25, 27}));
    for (const ReportedHit& hit : m_pField->kHits) EXPECT_EQ(hit.eSkill, SkillTypes::RING_OF_FROST);
}

TEST_F(AreaTest, AnAreaOfARemotePlayerIsReportedByNobody) {
    m_pNear->PlayerType = Hero::PlayerTypes::Enemy;
    SpellSpawner spawner(*m_pField, *m_pOwner);
    spawner.Spawn(*m_pNear, SkillOf(SkillTypes::FROST_NOVA), nullptr, {}, {});
    spawner.Spawn(*m_pNear, SkillOf(SkillTypes::RING_OF_FROST), nullptr, m_pNear->transform().position(), {});
    Frames(2.0f);
    EXPECT_TRUE(m_pField->kHits.empty());
}

// The bolts that show a decided hit: Incinerate burns on at the hero, Thunderbolt is gone as it strikes.
TEST_F(AreaTest, BoltsFlyToTheHitHeroAtTheirSpeed) {
    SpellSpawner spawner(*m_pField, *m_pOwner);
    spawner.LaunchBolt(SkillTypes::INCINERATE, *m_pCaster, *m_pFar);
    spawner.LaunchBolt(SkillTypes::THUNDERBOLT, *m_pCaster, *m_pFar);
    spawner.LaunchBolt(SkillTypes::FIREBOLT, *m_pCaster, *m_pFar);
    engine::GameObject* incinerate = First("Incinerate");
    engine::GameObject* thunderbolt = First("Thunderbolt");
    ASSERT_NE(incinerate, nullptr);
    ASSERT_NE(thunderbolt, nullptr);
    EXPECT_EQ(incinerate->transform().position(), (engine::Vector3{0, 1, 0}));
    Frames(0.1f);
    EXPECT_NEAR(incinerate->transform().position().x, Incinerate::BOLT_SPEED * 0.1f, 1e-3f);
    EXPECT_NEAR(thunderbolt->transform().position().x, Thunderbolt::BOLT_SPEED * 0.1f, 1e-3f);
    Frames(0.1f);
    EXPECT_FALSE(thunderbolt->activeSelf()) << "12 units at 75 per second";
    Frames(0.6f);
    m_pFar->transform().SetPosition({12, 0, 3});
    Frame();
    EXPECT_TRUE(incinerate->activeSelf());
    EXPECT_EQ(incinerate->transform().position(), (engine::Vector3{12, 1, 3})) << "it follows the hero";
    m_pWorld->scene().Destroy(&m_pFar->gameObject());
    Frames(0.1f);
    EXPECT_FALSE(incinerate->activeSelf()) << "without its hero";
}

}  // namespace
}  // namespace vornith::spelltest
