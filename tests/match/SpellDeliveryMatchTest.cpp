#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "SpellDeliveryFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentTypes.h"
#include "spells/SpellComponents.h"

namespace vornith::matchtest {
namespace {

// Merlin (7, Blue) against Bob (23, Red) and the bot Bot1 (901, Red), in a match whose bot controller is the id
// the test names (0 for none); every hero has a body and full health, and the shipped spell effects show.
class DeliveryMatchTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        if (!m_pWorld->HasService<engine::Physics>()) m_pWorld->AddService<engine::Physics>(*m_pWorld);
        if (!m_pWorld->HasService<engine::ComponentTypes>()) m_pWorld->AddService<engine::ComponentTypes>();
        auto& types = m_pWorld->GetService<engine::ComponentTypes>();
        if (!types.Find("SpellProjectile")) RegisterSpellComponents(types);
        spelltest::RegisterShippedSpellEffects(*m_pWorld);
        LoginAsMerlin();
    }

    void Start(int iBotController) {
        StartMatch("{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$66$1$7|Bot1$901$3$66$0$-1|_3_ArenaRuins_" +
                   std::to_string(iBotController) + "_0}");
        Place(Player(), {0, 0, 0});
        Place(Other(23), {0, 0, 8});
        Place(Other(901), {6, 0, 0});
        Frame();
    }
    Hero& Other(int iID) { return *TheMatch().GetHero(iID); }
    void Place(Hero& kHero, engine::Vector3 kAt) {
        kHero.transform().SetPosition(kAt);
        kHero.m_kDestination = kAt;
        kHero.SetHpMax(100);
        kHero.ForceSetHp(100);
        if (!kHero.gameObject().GetComponent<engine::CapsuleCollider>()) {
            auto* body = kHero.gameObject().AddComponent<engine::CapsuleCollider>();
            body->center = {0, 1, 0};
            body->radius = 0.45f;
            body->height = 2.0f;
        }
    }
    const Skill& SkillOf(SkillTypes eType) { return *TheMatch().TheCombat().GetSkill(eType); }
    // Frames until the client's queued writes are out.
    std::vector<std::string> SentHits() {
        Frames(0.2f);
        Sync();
        return Sent('v');
    }
    std::vector<engine::GameObject*> Shown(std::string_view strEffect) {
        std::vector<engine::GameObject*> shown;
        for (engine::GameObject* root : m_pWorld->scene().Roots())
            if ((root->name() == strEffect || root->name().starts_with(std::string(strEffect) + "_")) &&
                root->activeInHierarchy())
                shown.push_back(root);
        return shown;
    }
};

// The bot controller's client alone reports the bots' hits; without one, this client does.
TEST_F(DeliveryMatchTest, ABotsHitGoesOutFromTheBotControllerOrWithoutOneFromThisClient) {
    struct Case {
        const char* szController;
        int iController;
        std::vector<std::string> kSent;
    };
    const Case cases[] = {{"none", 0, {"{v7_901_7_0}", "{v7_7_23_1}"}},
                          {"this client", 7, {"{v7_901_7_0}", "{v7_7_23_1}"}},
                          {"Bob's client", 23, {"{v7_7_23_1}"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szController);
        TearDown();
        SetUp();
        Start(c.iController);
        Combat& combat = TheMatch().TheCombat();
        combat.SendSkillHit(SkillTypes::FIREBOLT, Player(), Other(901));
        combat.SendSkillHit(SkillTypes::FROSTBOLT, Other(23), Player());
        EXPECT_EQ(SentHits(), c.kSent);
    }
}

TEST_F(DeliveryMatchTest, TheLocalHerosReleaseFliesToItsTargetAndReportsTheHit) {
    Start(0);
    Player().CastSkill(SkillOf(SkillTypes::FIREBOLT), &Other(23), true, "0.00$0.00$0.00", "0");
    ASSERT_EQ(Shown("Firebolt").size(), 1u);
    EXPECT_EQ(Shown("Firebolt")[0]->transform().position(), (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(Player().m_pTarget.Get(), &Other(23));
    Frames(1.5f);
    EXPECT_TRUE(Shown("Firebolt").empty());
    EXPECT_EQ(SentHits(), (std::vector<std::string>{"{v7_7_23_0}"}));
}

// A release that needs a living target spawns nothing without one.
TEST_F(DeliveryMatchTest, ARequiredTargetMissingOrDeadStopsTheRelease) {
    Start(0);
    Player().CastSkill(SkillOf(SkillTypes::FROSTBOLT), nullptr, true, "0.00$0.00$0.00", "0");
    EXPECT_TRUE(Logged("no target FROSTBOLT"));
    Other(23).ForceSetHp(0);
    Player().CastSkill(SkillOf(SkillTypes::FROSTBOLT), &Other(23), true, "0.00$0.00$0.00", "0");
    EXPECT_TRUE(Logged("target is dead FROSTBOLT"));
    EXPECT_TRUE(Shown("Frostbolt").empty());
    EXPECT_EQ(Player().m_pTarget.Get(), nullptr);
}

// A bot's cast carries the placeholder: its projectiles start above the bot, its ground spells land around its
// target, and its aimed bolts fly at the local hero; this client reports the bot's hits.
TEST_F(DeliveryMatchTest, ABotsCastIsPlacedFromTheBotAndAimedAtTheLocalHero) {
    Start(0);
    Hero& bot = Other(901);
    bot.m_pTarget = &Player();
    bot.CastSkill(SkillOf(SkillTypes::SHADOWBOLT), &Player(), true, "bxx", "bxx");
    ASSERT_EQ(Shown("Shadowbolt").size(), 1u);
    EXPECT_EQ(Shown("Shadowbolt")[0]->transform().position(), (engine::Vector3{6, 1, 0}));

    bot.CastSkill(SkillOf(SkillTypes::RING_OF_FROST), nullptr, false, "bxx", "bxx");
    ASSERT_EQ(Shown("RingOfFrost").size(), 1u);
    const engine::Vector3 ring = Shown("RingOfFrost")[0]->transform().position();
    EXPECT_LE(std::abs(ring.x), 1.8f);
    EXPECT_LE(std::abs(ring.z), 1.8f);

    bot.CastSkill(SkillOf(SkillTypes::BOLT_OF_LIGHT), &Player(), false, "bxx", "bxx");
    ASSERT_EQ(Shown("BoltOfLight").size(), 1u);
    engine::GameObject* bolt = Shown("BoltOfLight")[0];
    Frames(0.2f);
    EXPECT_LT(bolt->transform().position().x, 5.0f) << "toward the local hero at x 0";
    EXPECT_NEAR(bolt->transform().position().z, 0.0f, 1e-3f);

    Frames(1.5f);
    const std::vector<std::string> hits = SentHits();
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "{v7_901_7_18}"), 1) << "the shadowbolt";
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "{v7_901_7_36}"), 1) << "the bolt of light";
}

// The server's outcome: the own caster's wait ends, and a hit on a hero nobody knows goes no further.
TEST_F(DeliveryMatchTest, AnIncomingHitEndsTheOwnCastersWaitEvenForAnUnknownHero) {
    Start(0);
    Combat& combat = TheMatch().TheCombat();
    combat.m_kSlotShared.WaitingForServer = true;
    m_pPeer->SendFrame("{v7_7_999_120_0_0_8.00_350_0100}");
    Sync();
    EXPECT_FALSE(combat.m_kSlotShared.WaitingForServer);
    EXPECT_TRUE(Logged("fCooldown = 8.000000 caster 7 hit 999 skill 0"));
    combat.m_kSlotShared.WaitingForServer = true;
    m_pPeer->SendFrame("{v7_23_7_120_0_0_0.00_350_0100}");
    Sync();
    EXPECT_TRUE(combat.m_kSlotShared.WaitingForServer) << "another caster's hit";
}

}  // namespace
}  // namespace vornith::matchtest
