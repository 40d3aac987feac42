/*
 * Feeds status updates and packets into a started test match and checks what the heroes, effects,
 * HUD and camera make of them. Each test calls StartLifeMatch before it touches a hero, then
 * drives the match and reads the outcome back through helpers such as Shown and Effects. A status
 * is a string of eight digits: flags for frozen, stunned, polymorph, silenced, rooted, feared and
 * invisible, then the number of arcane charges. State carries over from one step to the next
 * within a test, so the order of the sends matters.
 */
#include <functional>
#include <string>

#include "LifeFixture.h"
#include "camera/CameraManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"

namespace vornith::matchtest {
namespace {

using engine::Vector3;

const Vector3 FAR_AWAY{40, 0, 40};

// A hero in the middle of a cast, walking somewhere far.
void BusyHero(Hero& kHero) {
    // Both marks are set straight on the hero, so no cast or walk has to be played out before a
    // status can interrupt it.
    kHero.m_fStartCastTime = 5.0f;
    kHero.m_kDestination = FAR_AWAY;
}

// Comparing x alone is enough, and exactly: the value is assigned, not computed, so it stays equal
// until something else writes the destination.
bool StillWalking(const Hero& kHero) { return kHero.m_kDestination.x == FAR_AWAY.x; }

std::string TextOf(const engine::GameObject* pObject) {
    const auto* text = pObject ? pObject->GetComponent<engine::Text3D>() : nullptr;
    return text ? text->text : "<none>";
}

TEST_F(LifeTest, EachStatusShowsItsVisualAndStopsWhatItStops) {
    StartLifeMatch();
    struct Case {
        const char* Status;
        const char* Visual;
        // A pointer to a member function lets the loop ask each case its own question.
        bool (Hero::*Holds)() const;
        bool StopsCasting, StopsMoving;
    };
    const Case cases[] = {
        {"10000000", "FrozenBlock", &Hero::IsFrozen, true, true},
        {"01000000", "StunnedStatus", &Hero::IsStunned, true, true},
        {"00100000", "PolymorphStatus", &Hero::IsPolymorph, true, false},
        {"00010000", "SilencedStatus", &Hero::IsSilenced, true, false},
        {"00001000", "RootedStatus", &Hero::IsRooted, false, true},
        {"00000100", "FearedStatus", &Hero::IsFeared, true, false},
    };
    Hero& bot = Bot();
    for (const Case& c : cases) {
        // The hero is made busy again each round, since the status before may have ended its cast
        // or its walk.
        BusyHero(bot);
        bot.UpdateStatus(1000, 1000, 10, 5.0f, c.Status);
        EXPECT_TRUE((bot.*c.Holds)()) << c.Status;
        EXPECT_TRUE(Shown(bot, c.Visual)) << c.Status;
        // Equality checks both directions: rooted must leave the cast running, while silenced must
        // end it and leave the destination alone.
        EXPECT_EQ(!bot.IsCasting(), c.StopsCasting) << c.Status;
        EXPECT_EQ(!StillWalking(bot), c.StopsMoving) << c.Status;
        EXPECT_TRUE(bot.IsDead() == false) << c.Status;

        // Clearing the status also prepares the next round, which starts with no flag left over.
        bot.UpdateStatus(1000, 1000, 10, 5.0f, "00000000");
        EXPECT_FALSE((bot.*c.Holds)()) << c.Status;
        EXPECT_FALSE(Shown(bot, c.Visual)) << c.Status;
        EXPECT_TRUE(Shown(bot, "HeroContainer")) << c.Status << ": the model is back once the status is gone";
    }

    bot.UpdateStatus(1000, 1000, 10, 5.0f, "00100000");
    EXPECT_FALSE(Shown(bot, "HeroContainer")) << "the sheep stands in for the model";
    // This goes from polymorph straight to frozen, with no cleared status in between.
    bot.UpdateStatus(1000, 1000, 10, 5.0f, "10000000");
    EXPECT_FALSE(bot.Anim && bot.Anim->enabled()) << "a frozen hero's animation stops";
}

TEST_F(LifeTest, InvisibilityHidesOthersAndLeavesTheOwnHeroAShimmer) {
    StartLifeMatch();
    // Without a target set first, the check for an empty target below would pass whatever the
    // status did.
    Player().m_pTarget = &Bot();
    SendStatus(BOT_ID, "00000010", 1000);
    EXPECT_TRUE(Bot().IsInvisible());
    EXPECT_FALSE(Shown(Bot(), "HeroContainer"));
    EXPECT_FALSE(Shown(Bot(), "UIObjects"));
    EXPECT_FALSE(Shown(Bot(), "InvisibleStatus")) << "only the own hero shows the shimmer";
    EXPECT_FALSE(Player().m_pTarget) << "nobody keeps targeting a hero that vanished";

    SendStatus(CLIENT_ID, "00000010", 1000);
    EXPECT_TRUE(Shown(Player(), "InvisibleStatus"));
    EXPECT_FALSE(Shown(Player(), "HeroContainer"));
    EXPECT_TRUE(Shown(Player(), "PlayerMarker")) << "the player still sees where it stands";

    // Only the growth from here on counts. The first all-zero status ends the invisibility and
    // adds one puff; the second finds nothing to end and adds none.
    const size_t iPuffs = Effects("Invisibility").size();
    SendStatus(BOT_ID, "00000000", 1000);
    SendStatus(BOT_ID, "00000000", 1000);
    EXPECT_EQ(Effects("Invisibility").size(), iPuffs + 1) << "the end of invisibility shows once";
    EXPECT_TRUE(Shown(Bot(), "HeroContainer"));
    EXPECT_TRUE(Shown(Bot(), "UIObjects"));

    SendStatus(BOT_ID, "00100000", 1000);
    SendStatus(BOT_ID, "00000000", 1000);
    EXPECT_EQ(Effects("Invisibility").size(), iPuffs + 1) << "a polymorph hides the model without the puff";
}

TEST_F(LifeTest, TheHudShowsOnlyTheStatusIconOfHighestPriority) {
    StartLifeMatch();
    // One string carries several things: the first digit freezes, the sixth fears and the final 3
    // is the number of charges.
    SendStatus(CLIENT_ID, "10000103", 1000);
    EXPECT_TRUE(Player().IsFrozen());
    EXPECT_TRUE(Player().IsFeared());
    EXPECT_EQ(Player().arcane_charges, 3);
    EXPECT_EQ(TheCombat().StatusIcon(), "frozen");
    EXPECT_TRUE(Shown(Player(), "UIObjects/ArcaneCharges"));
    // With 3 charges, pips 0, 1 and 2 show and the higher ones stay hidden.
    for (int i = 0; i < Hero::MAX_ARCANE_CHARGES; ++i)
        EXPECT_EQ(Shown(Player(), "UIObjects/ArcaneCharges/Pip_" + std::to_string(i)), i < 3) << i;

    // Each case with two flags pits neighbours in the ranking against each other, which chains to
    // stunned, feared, polymorph, rooted, silenced. Digit order does not decide: "00100100" sets
    // polymorph and feared, and feared wins although its digit comes later.
    const std::pair<const char*, const char*> cases[] = {
        {"01000100", "stunned"}, {"00100100", "feared"},   {"00101000", "polymorph"},
        {"00011000", "rooted"},  {"00010000", "silenced"}, {"00000000", ""},
    };
    for (const auto& [status, icon] : cases) {
        SendStatus(CLIENT_ID, status, 1000);
        EXPECT_EQ(TheCombat().StatusIcon(), icon) << status;
    }
    EXPECT_FALSE(Shown(Player(), "UIObjects/ArcaneCharges")) << "no charges, no counter";

    // The player's icon is empty by now, so a stun leaking over from the bot would show up as
    // "stunned".
    SendStatus(BOT_ID, "01000000", 1000);
    EXPECT_EQ(TheCombat().StatusIcon(), "") << "other heroes' statuses are not the player's icons";
}

TEST_F(LifeTest, ShieldsAndBlazingSpeedLastUntilAStatusUpdateNoLongerCarriesThem) {
    StartLifeMatch();
    // The magic barrier and the holy shield are sent twice, to show that a renewal does not add a
    // second visual.
    SendHit(BOT_ID, BOT_ID, 0, SkillTypes::MAGIC_BARRIER, 0, 1000);
    SendHit(BOT_ID, BOT_ID, 0, SkillTypes::MAGIC_BARRIER, 0, 1000);
    SendHit(BOT_ID, BOT_ID, 0, SkillTypes::ICE_BARRIER, 0, 1000);
    SendHit(BOT_ID, BOT_ID, 0, SkillTypes::HOLY_SHIELD, 0, 1000);
    SendHit(BOT_ID, BOT_ID, 0, SkillTypes::HOLY_SHIELD, 0, 1000);
    SendHit(BOT_ID, BOT_ID, 0, SkillTypes::BLAZING_SPEED, 0, 1000);
    for (const char* effect : {"MagicBarrier", "IceBarrier", "HolyShield"}) {
        // The size is asserted because the next line reads element 0.
        ASSERT_EQ(Effects(effect).size(), 1u) << effect << ": one visual however often it is renewed";
        EXPECT_EQ(Effects(effect)[0]->parent(), &Bot().gameObject()) << effect << " follows its hero";
    }
    EXPECT_TRUE(Shown(Bot(), "BlazingSpeedFx"));

    // The five-digit string carries the shields and the last argument the blazing speed; with
    // "10011" and 1 everything stays.
    SendStatus(BOT_ID, "00000000", 1000, "10011", 0, 1);
    for (const char* effect : {"MagicBarrier", "IceBarrier", "HolyShield"}) EXPECT_EQ(Effects(effect).size(), 1u);
    EXPECT_TRUE(Shown(Bot(), "BlazingSpeedFx"));

    // Clearing the first digit takes the magic barrier away while the ice barrier stays, and the
    // final 0 ends the blazing speed.
    SendStatus(BOT_ID, "00000000", 1000, "00011", 0, 0);
    EXPECT_TRUE(Effects("MagicBarrier").empty());
    EXPECT_EQ(Effects("IceBarrier").size(), 1u);
    EXPECT_FALSE(Shown(Bot(), "BlazingSpeedFx"));
    SendStatus(BOT_ID, "00000000", 1000, "00000", 0, 0);
    EXPECT_TRUE(Effects("IceBarrier").empty());
    EXPECT_TRUE(Effects("HolyShield").empty());
}

TEST_F(LifeTest, TheHealthBarFollowsHealthInLengthColourAndNumber) {
    StartLifeMatch();
    struct Case {
        int Hp;
        float Fill;
        const char* Text;
    };
    // Health has to fall from case to case, because the colour check compares each bar with the
    // one before. 500 of 1000 gives a fill of 0.5.
    const Case cases[] = {{1000, 1.0f, "1000"}, {500, 0.5f, "500"}, {100, 0.1f, "100"}, {0, 0.0f, ""}};
    engine::MeshRenderer* previous = nullptr;
    engine::Color lastColor;
    for (const Case& c : cases) {
        SendStatus(BOT_ID, "00000000", c.Hp);
        const engine::GameObject* fill = Bot().BarPart("HealthBar/Fill");
        ASSERT_TRUE(fill);
        EXPECT_NEAR(fill->transform().localScale.x, c.Fill, 1e-4f) << c.Hp;
        EXPECT_EQ(TextOf(Bot().BarPart("HealthBar/HpText")), c.Text) << c.Hp;
        auto* bar = fill->FindChild("Bar")->GetComponent<engine::MeshRenderer>();
        // The first case has no earlier colour to compare with. The small margin lets green stay
        // equal but not rise.
        if (previous) {
            EXPECT_LT(bar->color.g, lastColor.g + 1e-4f) << c.Hp << ": greener when fuller";
        }
        previous = bar;
        lastColor = bar->color;
    }
    EXPECT_GT(lastColor.r, lastColor.g) << "an empty bar is red";
    EXPECT_FALSE(Shown(Bot(), "UIObjects/HealthBar")) << "the dead show no bar";
}

TEST_F(LifeTest, DamageShowsItsNumberShakesTheCameraAndHealingShowsAPlus) {
    StartLifeMatch();
    CameraManager* camera = m_pManager->TheCameraManager();
    ASSERT_TRUE(camera);

    SendHit(BOT_ID, CLIENT_ID, 120, SkillTypes::FIREBOLT, 0, 880);
    EXPECT_EQ(Player().Hp(), 880);
    ASSERT_EQ(Effects("DamageText").size(), 1u);
    EXPECT_EQ(TextOf(Effects("DamageText")[0]), "120");
    EXPECT_NEAR(camera->noiseTarget, 0.09f, 1e-6f);
    Frames(0.5f);

    // The flag set in "0100" makes this hit critical, so its number appears as CriticalText; 880
    // less 200 leaves 680.
    SendHit(BOT_ID, CLIENT_ID, 200, SkillTypes::FIREBOLT, 0, 680, "0100");
    ASSERT_EQ(Effects("CriticalText").size(), 1u);
    EXPECT_EQ(TextOf(Effects("CriticalText")[0]), "200");
    // Any height from 0.5 to 0.8 above the hero passes, with a little room for float rounding.
    const float fHeight = Effects("CriticalText")[0]->transform().position().y - Player().transform().position().y;
    EXPECT_GE(fHeight, 0.5f - 1e-4f);
    EXPECT_LE(fHeight, 0.8f + 1e-4f);
    EXPECT_NEAR(camera->noiseTarget, 0.12f, 1e-6f);
    Frames(0.5f);

    SendHit(CLIENT_ID, BOT_ID, 50, SkillTypes::FIREBOLT, 0, 950);
    EXPECT_NEAR(camera->noiseTarget, 0.055f, 1e-6f) << "another hero's hurt shakes less";

    // The packet names hero 7, the player, and 50 points: 680 + 50 = 730. The 5000 that follows is
    // held at 1000 but still shows a text, which makes two in the last check.
    SendPacket(MsgPacket::MsgTypes::RESTORE_HP, "0_7_50");
    EXPECT_EQ(Player().Hp(), 730);
    ASSERT_EQ(Effects("HealText").size(), 1u);
    EXPECT_EQ(TextOf(Effects("HealText")[0]), "+50");
    SendPacket(MsgPacket::MsgTypes::RESTORE_HP, "0_7_5000");
    EXPECT_EQ(Player().Hp(), 1000) << "healing stops at the maximum";
    SendPacket(MsgPacket::MsgTypes::RESTORE_HP, "0_4242_50");
    EXPECT_EQ(Effects("HealText").size(), 2u) << "healing for nobody in the match shows nowhere";
}

TEST_F(LifeTest, EveryWayOfDyingCountsTheDeathOnce) {
    struct Case {
        const char* Name;
        std::function<void()> Kill;
    };
    // The lambdas run only when the loop calls Kill, so they can be built before the match starts.
    const Case cases[] = {
        {"status update", [this] { SendStatus(BOT_ID, "00000000", 0); }},
        {"skill hit", [this] { SendHit(ALLY_ID, BOT_ID, 300, SkillTypes::FIREBOLT, 0, 0); }},
        {"user died", [this] { SendPacket(MsgPacket::MsgTypes::USER_DIED, "0_901"); }},
    };
    StartLifeMatch();
    for (const Case& c : cases) {
        // The respawn brings the bot back from the death of the round before.
        SendPacket(MsgPacket::MsgTypes::RESPAWN, "901_1_0");
        SendStatus(BOT_ID, "11000100", 1000);
        // Deaths add up over the rounds, so each round compares with the count just before its own
        // kill.
        const int iDeaths = Bot().GetDeaths();
        c.Kill();
        Hero& bot = Bot();
        EXPECT_FALSE(bot.IsFrozen() || bot.IsStunned() || bot.IsFeared()) << c.Name << ": death clears statuses";
        // The same death is reported twice more, by packet and by a status with 0 health, and the
        // count must still rise by only one.
        SendPacket(MsgPacket::MsgTypes::USER_DIED, "0_901");
        SendStatus(BOT_ID, "00000000", 0);
        EXPECT_TRUE(bot.IsDead()) << c.Name;
        EXPECT_EQ(bot.GetDeaths(), iDeaths + 1) << c.Name;
        EXPECT_TRUE(bot.pointsCounted) << c.Name;
        EXPECT_TRUE(Shown(bot, "Grave")) << c.Name;
        EXPECT_FALSE(Shown(bot, "HeroContainer")) << c.Name;
        EXPECT_FALSE(Shown(bot, "UIObjects/HealthBar")) << c.Name;
    }
    EXPECT_TRUE(Logged("user died Bot1"));
    EXPECT_FALSE(MenuShowing()) << "another hero's death opens no menu";
}

TEST_F(LifeTest, BubblesShowOverTheSpeakerAndTheOwnOnesGoToTheServer) {
    StartLifeMatch();
    // "23_2" names the ally and bubble 2, so only the second of the four variants may be active.
    SendPacket(MsgPacket::MsgTypes::CHAT, "23_2");
    std::vector<engine::GameObject*> bubbles = Effects("ChatBaloon");
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0]->parent(), &Ally().gameObject());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(bubbles[0]->Find("ChatBaloons/ChatBaloon_" + std::to_string(i))->activeSelf(), i == 2) << i;
    SendPacket(MsgPacket::MsgTypes::CHAT, "23_3");
    EXPECT_EQ(Effects("ChatBaloon").size(), 1u) << "a second bubble within 2 s is dropped";
    SendPacket(MsgPacket::MsgTypes::CHAT, "7_3");
    SendPacket(MsgPacket::MsgTypes::CHAT, "4242_3");
    EXPECT_EQ(Effects("ChatBaloon").size(), 1u) << "the own echo and strangers show nothing";

    // The own bubble comes from Chat itself, since the server's echo shows nothing. The two
    // bubbles counted below are the ally's and this one.
    Player().Chat(1);
    ASSERT_TRUE(WaitForSent('p', 1));
    EXPECT_EQ(Sent('p')[0], "{p7_1}");
    EXPECT_EQ(Effects("ChatBaloon").size(), 2u);
    EXPECT_EQ(Achievements(), std::vector<std::string>{"achievement_lolwut"});

    // This waits past the 2 s in which a further bubble is dropped. The player is then dead with a
    // fresh fire bolt timer, so the single Chat(3) adds three entries, one of them a repeat.
    Frames(2.2f);
    SendStatus(CLIENT_ID, "00000000", 0);
    Player().castingFireBoltForAchiTimer = m_pWorld->time().time;
    Player().Chat(3);
    const std::vector<std::string> expected = {"achievement_lolwut", "achievement_terrific", "achievement_lolwut",
                                               "achievement_the_talking_dead"};
    EXPECT_EQ(Achievements(), expected);
}

TEST_F(LifeTest, NothingChangesOnceTheMatchHasEnded) {
    StartLifeMatch();
    // In a running match the sends below would change health, status or effects; 1000 health and
    // no effects show that they were ignored.
    TheMatch().gameEnded = true;
    SendStatus(BOT_ID, "10000000", 400);
    SendHit(CLIENT_ID, BOT_ID, 300, SkillTypes::FIREBOLT, 0, 100);
    SendPacket(MsgPacket::MsgTypes::RESTORE_HP, "0_901_50");
    EXPECT_EQ(Bot().Hp(), 1000);
    EXPECT_FALSE(Bot().IsFrozen());
    EXPECT_TRUE(Effects("DamageText").empty());
    EXPECT_TRUE(Effects("HealText").empty());
    EXPECT_EQ(Player().GetKills(), 0);
}

}  // namespace
}  // namespace vornith::matchtest
