/*
 * Plays the bonus pick-ups and the carried flag against a test peer in the server's place. A test
 * sends packet text, steps frames until the client has reacted, moves heroes into trigger zones
 * and compares the packets the client writes back. Touching a zone produces a report, while the
 * outcome waits for the server's packet, so the state is checked both between report and answer
 * and after the answer. Start has to run first in a test, because it logs in, brings the heroes
 * into the match and gives them the bodies that the zones detect.
 */
#include "MatchFixture.h"
#include "effects/EffectsLoader.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Text3D.h"
#include "engine/scene/ComponentTypes.h"
#include "match/GameComponents.h"
#include "spells/SpellComponents.h"

namespace vornith::matchtest {
namespace {

using engine::Vector3;

// Bars separate the heroes and dollar signs their values. Bot1 carries 66 here, like Bob; in
// WARSONG_START it carries 44, like Merlin, which makes the Blue base at z = -12 its own.
constexpr const char* DEATHMATCH_START =
    "{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$66$0$7|Bot1$901$3$66$0$-1|_3_ArenaRuins_7_1}";
constexpr const char* WARSONG_START =
    "{l7_42_8_Merlin$7$2$44$0$5|Bob$23$2$66$0$7|Bot1$901$3$44$0$-1|_3_ArenaFlags_7_1}";

// The match fixture's arena with what bonuses and flags need: physics, the shipped effects, bonus points on
// ArenaRuins at (4, 0, 0) and (-4, 0, 0), the centre flag's trigger at the origin, and the flag bases' triggers
// of ArenaFlags, Blue at (0, 0, -12) and Red at (0, 0, 12). Every hero gets a body the triggers meet.
class ObjectivesTest : public MatchTest {
protected:
    void BuildScene() override {
        m_pWorld->AddService<engine::Physics>(*m_pWorld);
        // Reuses the registry when the world already has one, so that both registrations below
        // fill the same instance the rest of the world reads.
        engine::ComponentTypes& types = m_pWorld->HasService<engine::ComponentTypes>()
                                            ? m_pWorld->GetService<engine::ComponentTypes>()
                                            : m_pWorld->AddService<engine::ComponentTypes>();
        RegisterGameComponents(types);
        RegisterSpellComponents(types);
        EffectsLoader::Load(*m_pWorld, VORNITH_CONTENT_DIR);
        MatchTest::BuildScene();
        engine::Scene& scene = m_pWorld->scene();
        // Node looks an object up by its path, so this has to come after the base class has built
        // the arena.
        engine::GameObject* points = Node("Enviroment/ArenaRuins/BonusPositions");
        for (int i = 0; i < 2; ++i)
            scene.CreateGameObject("BonusPos_" + std::to_string(i), points)
                ->transform()
                .SetPosition({i == 0 ? 4.0f : -4.0f, 0, 0});
        AddFlagZones();
    }
    void Start(const char* szPacket) {
        LoginAsMerlin();
        StartMatch(szPacket);
        // The heroes exist only once the start packet is handled, so their bodies are added here
        // and not in BuildScene. All of them wait at (0, 0, -6), six units from the centre flag
        // and from the Blue base, so that a touch happens when a test asks for it.
        for (Hero* hero : AllHeroes()) {
            auto* body = hero->gameObject().AddComponent<engine::CapsuleCollider>();
            // With the centre at 1 and a height of 2 the capsule reaches from y = 0 to y = 2 above
            // the hero's own position.
            body->center = {0, 1, 0};
            body->radius = 0.45f;
            body->height = 2.0f;
            hero->SetHpMax(100);
            hero->ForceSetHp(100);
            hero->transform().SetPosition({0, 0, -6});
        }
        Frame();
    }
    // Heroes() leaves out the local hero, so Merlin is appended; Start and HeroNamed rely on that
    // to reach him too.
    std::vector<Hero*> AllHeroes() {
        std::vector<Hero*> heroes = Heroes();
        heroes.push_back(&Player());
        return heroes;
    }
    // Puts the hero there and lets the triggers see it.
    void Walk(Hero& kHero, Vector3 kAt) {
        // This is a jump, not a walk: zones between the old place and the new one are not crossed.
        kHero.transform().SetPosition(kAt);
        Frame();
        Frame();
    }
    // Throws on an unknown nickname, so callers can use the reference without a check.
    Hero& HeroNamed(const char* szName) {
        for (Hero* hero : AllHeroes())
            if (hero->Nickname == szName) return *hero;
        throw std::logic_error("no such hero");
    }
    Objectives& TheObjectives() { return TheMatch().TheObjectives(); }
    // Null for an id that is not in the map, which lets the tests wait on it both for a spawn and
    // for a removal.
    Bonus* BonusOf(int iID) {
        const auto it = TheObjectives().m_kBonuses.find(iID);
        return it == TheObjectives().m_kBonuses.end() ? nullptr : it->second.Get();
    }
    // The live effects of that name, as roots of the scene.
    std::vector<engine::GameObject*> Effects(std::string_view strName) {
        // Matching by prefix accepts any suffix on an effect's name. The BonusPos_ points also
        // begin with "Bonus", but they hang below the arena and so are not counted among the
        // roots.
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* root : m_pWorld->scene().Roots())
            if (root->name().starts_with(strName) && root->activeInHierarchy()) found.push_back(root);
        return found;
    }
    std::string TextOf(engine::GameObject* pEffect) {
        const auto* text = pEffect ? pEffect->GetComponent<engine::Text3D>() : nullptr;
        return text ? text->text : std::string();
    }
};

TEST_F(ObjectivesTest, BonusSpawnedPlacesOneBonusPerIdAtItsPointShowingItsKind) {
    Start(DEATHMATCH_START);
    // The packet's last three values are kind, id and point: kind 1 is POWER, the id is 5, and
    // point 1 lies at x = -4.
    ASSERT_TRUE(SendAndStepUntil("{q0_1_5_1}", [&] { return BonusOf(5) != nullptr; }));
    Bonus* bonus = BonusOf(5);
    EXPECT_EQ(bonus->BonusType, BonusTypes::POWER);
    EXPECT_EQ(bonus->BonusPos, 1);
    EXPECT_EQ(bonus->transform().position().x, -4.0f);
    EXPECT_TRUE(Logged("OnBonusSpawned --> bonus_type = 1 bonus_pos = 1 bonus_id = 5"));
    EXPECT_TRUE(bonus->gameObject().Find("Icons/POWER")->activeSelf());
    EXPECT_FALSE(bonus->gameObject().Find("Icons/HEAL")->activeSelf());

    // The first packet repeats id 5 with another kind and point, and the second names point 9
    // where the scene has only 0 and 1. Sync comes before the checks so that both have been
    // handled.
    m_pPeer->SendFrame("{q0_0_5_0}");
    m_pPeer->SendFrame("{q0_0_6_9}");
    Sync();
    EXPECT_EQ(TheObjectives().m_kBonuses.size(), 1u) << "a known id is ignored, a missing point places nothing";
    EXPECT_EQ(BonusOf(5), bonus);
    EXPECT_TRUE(Logged("BonusPos_9 child not found!"));
    EXPECT_EQ(Effects("Bonus").size(), 1u);
}

TEST_F(ObjectivesTest, TheLocalHeroAndBotsReportEveryTouchOfABonusButRemotePlayersDoNot) {
    Start(DEATHMATCH_START);
    ASSERT_TRUE(SendAndStepUntil("{q0_0_3_0}", [&] { return BonusOf(3) != nullptr; }));

    // Bob goes first: had his touch been reported, an extra entry would stand at the head of the
    // exact list compared at the end.
    Walk(HeroNamed("Bob"), {4, 0, 0});
    Walk(HeroNamed("Bob"), {0, 0, 6});
    Walk(Player(), {4, 0, 0});
    ASSERT_TRUE(WaitForSent('r', 1));
    EXPECT_TRUE(Logged("sending bonus collected ! bonus_id = 3"));
    // Stepping off the bonus ends the first touch, so that coming back counts as a second one.
    Walk(Player(), {0, 0, -6});
    Walk(Player(), {4, 0, 0.2f});
    ASSERT_TRUE(WaitForSent('r', 2));
    Walk(Player(), {0, 0, -6});
    Walk(HeroNamed("Bot1"), {4, 0, 0});
    ASSERT_TRUE(WaitForSent('r', 3));
    EXPECT_EQ(Sent('r'), (std::vector<std::string>{"{r7_3}", "{r7_3}", "{r901_3}"}))
        << "the hero's own id goes first, a bot's included; nothing for Bob";
    EXPECT_NE(BonusOf(3), nullptr) << "the bonus stays until the server answers";
}

TEST_F(ObjectivesTest, BonusCollectedShowsThePickUpOnTheHeroAndTakesTheBonusAway) {
    Start(DEATHMATCH_START);
    m_pPeer->SendFrame("{q0_0_1_0}");
    m_pPeer->SendFrame("{q0_1_2_1}");
    Sync();
    // At 40 of 100 there is room for the heal, so a client that applied the 25 by itself would
    // show 65.
    Player().ForceSetHp(40);

    ASSERT_TRUE(SendAndStepUntil("{r7_7_1_25}", [&] { return BonusOf(1) == nullptr; }));
    EXPECT_TRUE(Logged("OnBonusCollected --> who collected = 7 bonus_id = 1"));
    std::vector<engine::GameObject*> healed = Effects("HealText");
    ASSERT_EQ(healed.size(), 1u);
    EXPECT_EQ(TextOf(healed[0]), "+25");
    // Effects searches the roots of the scene; this searches the hero's children, where an effect
    // that must move with him belongs.
    const auto attached = [&](std::string_view strName) {
        for (engine::GameObject* child : Player().gameObject().children())
            if (child->name().starts_with(strName)) return true;
        return false;
    };
    EXPECT_TRUE(attached("Heal")) << "the heal goes with the hero";
    EXPECT_EQ(Player().Hp(), 40) << "health waits for the server's status";

    // Bonus 2 was spawned as kind 1, so Bob's pick-up shows the power text, which carries no
    // amount.
    ASSERT_TRUE(SendAndStepUntil("{r23_23_2_0}", [&] { return BonusOf(2) == nullptr; }));
    std::vector<engine::GameObject*> powered = Effects("PoweredUpText");
    ASSERT_EQ(powered.size(), 1u);
    EXPECT_EQ(TextOf(powered[0]), "Power Up!");
    EXPECT_EQ(Effects("Bonus").size(), 0u) << "both bonuses are gone";

    m_pPeer->SendFrame("{r7_7_2_0}");
    Sync();
    EXPECT_TRUE(Logged("BONUS NOT FOUND!!!!!!!!!!!!!!!!!!!!!!"));
    EXPECT_EQ(Effects("PoweredUpText").size(), 1u) << "nothing else happens";
}

TEST_F(ObjectivesTest, TheStageClearTakesEveryBonus) {
    Start(DEATHMATCH_START);
    ASSERT_TRUE(SendAndStepUntil("{q0_0_1_0}", [&] { return BonusOf(1) != nullptr; }));
    TheMatch().LeaveMatch();
    Frame();
    // The map and the scene are checked separately, since an emptied map alone would not prove
    // that the objects left the arena.
    EXPECT_TRUE(TheObjectives().m_kBonuses.empty());
    EXPECT_TRUE(Effects("Bonus").empty());
}

TEST_F(ObjectivesTest, TheFlagIsShownTakenCarriedAndCapturedOnlyAtTheCarriersOwnBase) {
    Start(WARSONG_START);
    EXPECT_FALSE(Active("CenterFlag")) << "hidden until the server shows it";
    ASSERT_TRUE(SendAndStepUntil("{Z0}", [&] { return Active("CenterFlag"); }));
    EXPECT_TRUE(Logged("OnFlagRespawn !!!!"));

    Walk(HeroNamed("Bob"), {0, 0, 0});
    EXPECT_TRUE(Active("CenterFlag")) << "a remote player's touch is its own client's to report";
    Walk(HeroNamed("Bob"), {6, 0, 6});
    Walk(Player(), {0, 0, 0});
    ASSERT_TRUE(WaitForSent('X', 1));
    EXPECT_EQ(Sent('X'), std::vector<std::string>{"{X7_7}"});
    EXPECT_TRUE(Logged("SendFlagTaken"));
    EXPECT_FALSE(Active("CenterFlag")) << "hidden at once";
    EXPECT_FALSE(Player().HasFlag) << "carried only once the server says so";

    ASSERT_TRUE(SendAndStepUntil("{X7_7}", [&] { return Player().HasFlag; }));
    EXPECT_TRUE(Logged("OnFlagTaken --> who? Merlin"));
    // The visit to the Red base comes first, so a wrong capture there would add a second entry to
    // the list of W packets. Merlin's own base is the Blue one at z = -12.
    Walk(Player(), {0, 0, 12});
    Walk(Player(), {0, 0, -12});
    ASSERT_TRUE(WaitForSent('W', 1));
    EXPECT_EQ(Sent('W'), std::vector<std::string>{"{W7_7}"}) << "the enemy's base does not capture";
    EXPECT_TRUE(Player().HasFlag) << "nothing changes before the server answers";

    ASSERT_TRUE(SendAndStepUntil("{W7_7}", [&] { return !Player().HasFlag; }));
    EXPECT_TRUE(Logged("OnFlagCaptured --> who? Merlin"));
    std::vector<engine::GameObject*> fx = Effects("FlagCaptureFx");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->transform().position().z, -12.0f) << "over the capturer's base";
    EXPECT_EQ(fx[0]->transform().position().y, 0.5f);
    EXPECT_FALSE(Active("CenterFlag"));
}

TEST_F(ObjectivesTest, OtherHeroesTakeAndLoseTheFlagAsTheServerSaysAndUnknownHeroesChangeNothing) {
    Start(WARSONG_START);
    Hero& bob = HeroNamed("Bob");
    // The flag is shown first, so that Bob's taking it has something to hide.
    m_pPeer->SendFrame("{Z0}");
    ASSERT_TRUE(SendAndStepUntil("{X23_23}", [&] { return bob.HasFlag; }));
    EXPECT_FALSE(Active("CenterFlag"));
    ASSERT_TRUE(SendAndStepUntil("{Y23_23}", [&] { return !bob.HasFlag; }));
    EXPECT_TRUE(Logged("OnFlagDropped --> who? Bob"));
    EXPECT_FALSE(Active("CenterFlag")) << "the centre flag stays hidden";

    m_pPeer->SendFrame("{X555_555}");
    m_pPeer->SendFrame("{W555_555}");
    Sync();
    for (Hero* hero : AllHeroes()) EXPECT_FALSE(hero->HasFlag) << hero->Nickname;
    EXPECT_FALSE(Logged("OnFlagCaptured --> who? "));

    // A carrier bot of this client captures at the base of its team; a dead carrier reports nothing.
    Hero& bot = HeroNamed("Bot1");
    ASSERT_TRUE(SendAndStepUntil("{X901_901}", [&] { return bot.HasFlag; }));
    // The bot enters its base dead, leaves, is revived and enters again, which makes the second
    // visit a new touch. One W packet in total shows that the dead visit sent nothing.
    bot.ForceSetHp(0);
    Walk(bot, {0, 0, -12});
    Walk(bot, {0, 0, -6});
    bot.ForceSetHp(100);
    Walk(bot, {0, 0, -12});
    ASSERT_TRUE(WaitForSent('W', 1));
    // The first value is this client's id and the second the carrier's, unlike the bonus report,
    // which puts the bot's id first.
    EXPECT_EQ(Sent('W'), std::vector<std::string>{"{W7_901}"});
}

TEST_F(ObjectivesTest, NoFlagReportGoesOutWithoutAConnection) {
    Start(WARSONG_START);
    m_pPeer->CloseClient();
    // The session learns of the closed connection only while frames run, so the reports wait until
    // it says so. The log is the evidence here, because a successful report writes these lines.
    ASSERT_TRUE(StepUntil([&] { return !m_pManager->TheSession().IsConnected(); }));
    TheObjectives().SendFlagTaken(7);
    TheObjectives().SendFlagCaptured(7);
    EXPECT_FALSE(Logged("SendFlagTaken"));
    EXPECT_FALSE(Logged("SendFlagCaptured"));
}

}  // namespace
}  // namespace vornith::matchtest
