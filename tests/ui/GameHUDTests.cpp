/*
 * Drives a match with server packets and reads back what the HUD shows. Most tests start the
 * fixture's match, send status, hit or update packets, step frames where the display needs them,
 * and then compare texts, visibility and bar fills. Nodes are found by their path under
 * UIRoot/UIGameHUD, so renaming a node in the HUD breaks these lookups. Points and targets are
 * read from the HUD object itself, and outgoing requests from the messages the fixture recorded.
 * The radar angle test needs no match and calls the calculation directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LifeFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/PointerSimulation.h"
#include "hero/UIHeroBar.h"
#include "ui/UIGameHUD.h"
#include "ui/UIRadarEntity.h"
#include "ui/UIRespawnMenu.h"

namespace vornith::matchtest {
namespace {

// The life fixture's deathmatch seen through the HUD: Merlin (7, blue), his ally Bob (23) and the enemy bot
// Bot1 (901), three points to win.
class GameHUDTest : public LifeTest {
protected:
    // Each hero is one entry ended by '|', with its fields split by '$', beginning with name and
    // ID. It serves the tests that write their own start packet.
    static constexpr const char* LIFE_ROSTER = "Merlin$7$2$44$0$5|Bob$23$2$44$1$7|Bot1$901$3$66$0$-1|";

    // Dereferenced unchecked, so the UI must already have built its HUD.
    UIGameHUD& Hud() { return *m_pManager->TheUI().GameHUD(); }
    std::string TextAt(std::string_view strPath) {
        const engine::GameObject* node = Node("UIRoot/UIGameHUD/" + std::string(strPath));
        const auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Checks the whole chain of parents, so an active node under a hidden parent counts as hidden.
    bool HudShows(std::string_view strPath) {
        const engine::GameObject* node = Node("UIRoot/UIGameHUD/" + std::string(strPath));
        return node && node->activeInHierarchy();
    }
    // Only the third field varies; it holds the match time in seconds.
    void Clock(int iSeconds) {
        SendPacket(MsgPacket::MsgTypes::GAME_UPDATE, "7_42_" + std::to_string(iSeconds) + "_300_0_0_0_0_0__");
    }
    // The first character of the type's text, by which the fixture picks out sent messages.
    static char Code(MsgPacket::MsgTypes eType) { return MsgPacket::GetType(eType)[0]; }
};

TEST_F(GameHUDTest, TheHudShowsExactlyWhileThePlayerPlays) {
    EXPECT_FALSE(Active("UIRoot/UIGameHUD"));
    StartLifeMatch();
    Frame();
    EXPECT_TRUE(Active("UIRoot/UIGameHUD"));
    EXPECT_EQ(TextAt("Notice"), "Match Started!");
    Hud().ShowNotice(UIGameHUD::MATCH_ENDED_TEXT);
    EXPECT_TRUE(HudShows("Notice"));
    // A tenth of a second past the notice's time, so that rounding in the frame steps cannot leave
    // it showing.
    Frames(UIGameHUD::NOTICE_SECONDS + 0.1f);
    EXPECT_FALSE(HudShows("Notice")) << "the notice gives the arena back";
    TheMatch().LeaveMatch();
    Frame();
    EXPECT_FALSE(Active("UIRoot/UIGameHUD"));
}

TEST_F(GameHUDTest, TheEndOfTheMatchShowsItsNoticeAfterTheSlowMoment) {
    StartLifeMatch();
    SendPacket(MsgPacket::MsgTypes::GAME_UPDATE, "7_42_185_300_1_1_120_45_312_C77777_w");
    // The notice must be absent after 1.3 seconds and present after 1.7, so the delay has to end
    // between the two.
    Frames(1.3f);
    EXPECT_NE(TextAt("Notice"), "Match Ended!") << "still slowed";
    Frames(0.4f);
    EXPECT_EQ(TextAt("Notice"), "Match Ended!");
    EXPECT_TRUE(HudShows("Notice"));
}

TEST_F(GameHUDTest, TheClockShowsMinutesAndTwoDigitSeconds) {
    StartLifeMatch();
    struct Case {
        int Seconds;
        const char* Text;
    };
    // 125 seconds are two minutes and five seconds, shown as "2:05": the seconds are padded to two
    // digits and the minutes are not. The text is read without stepping a frame, so the packet
    // itself must update it.
    for (const Case& c : {Case{0, "0:00"}, Case{59, "0:59"}, Case{125, "2:05"}, Case{600, "10:00"}}) {
        Clock(c.Seconds);
        EXPECT_EQ(TextAt("Clock/GameTimeText"), c.Text) << c.Seconds;
    }
}

TEST_F(GameHUDTest, DeathsScoreOutsideCaptureTheFlagAndCapturesScoreInIt) {
    struct Case {
        const char* Name;
        GameplayTypes Mode;
        int Player, Enemy;
    };
    // In deathmatch the bot's death gives the player's side a point and the player's death gives
    // the enemy one. In capture the flag the same deaths leave both at 0.
    const Case cases[] = {{"deathmatch", GameplayTypes::DEATHMATCH, 1, 1},
                          {"capture the flag", GameplayTypes::WARSONG, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Comparing addresses singles out the first entry. The second round has to leave the
        // running match before it starts its own with the other mode.
        if (&c == cases) {
            StartLifeMatch(static_cast<int>(c.Mode));
        } else {
            TheMatch().LeaveMatch();
            Frame();
            StartMatch("{l7_43_" + std::to_string(static_cast<int>(c.Mode)) + "_" + LIFE_ROSTER + "_3_ArenaRuins_0_0}");
            // Gives all three heroes health in the new match, so that the zeros below are a change
            // from alive to dead.
            for (int id : {CLIENT_ID, ALLY_ID, BOT_ID}) SendStatus(id, "00000000", 1000);
        }
        SendStatus(BOT_ID, "00000000", 0);
        SendStatus(CLIENT_ID, "00000000", 0);
        // A repeat of the death just sent; the enemy's count must stay at one.
        SendStatus(CLIENT_ID, "00000000", 0);
        EXPECT_EQ(Hud().GetPlayerPoints(), c.Player) << "the enemy's death";
        EXPECT_EQ(Hud().GetEnemyPoints(), c.Enemy) << "the player's death, once however often it is repeated";
    }
    // Still in capture the flag: a capture scores for the capturer's side.
    SendPacket(MsgPacket::MsgTypes::FLAG_CAPTURED, "0_" + std::to_string(ALLY_ID));
    // Unlike a repeated death, each capture packet counts, even from the same hero: two by the bot
    // make 2 points, one by the ally makes 1.
    SendPacket(MsgPacket::MsgTypes::FLAG_CAPTURED, "0_" + std::to_string(BOT_ID));
    SendPacket(MsgPacket::MsgTypes::FLAG_CAPTURED, "0_" + std::to_string(BOT_ID));
    EXPECT_EQ(Hud().GetPlayerPoints(), 1);
    EXPECT_EQ(Hud().GetEnemyPoints(), 2);
    EXPECT_TRUE(HudShows("NoticeGlobal"));
    EXPECT_NE(TextAt("NoticeGlobal/NoticeGlobalText").find("Bot1"), std::string::npos);
    Frames(3.1f);
    EXPECT_FALSE(HudShows("NoticeGlobal")) << "the flag notice stays three seconds";
}

TEST_F(GameHUDTest, ThreePointsToWinShowThreePipsAndAFourthPointLightsNoFourth) {
    StartLifeMatch();
    const UIScoreCounter& mine = *Hud().ScoreCounterPlayer;
    // The counter has PIP_COUNT frames but shows only as many as there are points to win, here the
    // first three.
    for (int i = 0; i < UIScoreCounter::PIP_COUNT; ++i) EXPECT_EQ(mine.IsFrameShown(i), i < 3) << i;
    // The respawn between the kills makes each zero a new death, so four rounds give four points.
    // The count goes on to 4 while the pips stop at three.
    for (int i = 0; i < 4; ++i) {
        SendStatus(BOT_ID, "00000000", 0);
        SendPacket(MsgPacket::MsgTypes::RESPAWN, "901_1_0");
    }
    EXPECT_EQ(Hud().GetPlayerPoints(), 4);
    for (const char* pip : {"One", "Two", "Three"})
        EXPECT_TRUE(HudShows(std::string("ScoreCounterPlayer/") + pip + "Parent/" + pip)) << pip;
    EXPECT_FALSE(HudShows("ScoreCounterPlayer/FourParent/Four"));
    EXPECT_FALSE(HudShows("ScoreCounterEnemy/OneParent/One"));
}

TEST_F(GameHUDTest, TheRespawnTimerCountsWholeSecondsAndAsksOnceBelowZero) {
    StartLifeMatch();
    // The last argument is the respawn time: 5 opens the menu with its button still locked, and
    // the -1 sent further down makes the client ask for a respawn.
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 5);
    UIRespawnMenu& menu = *m_pManager->TheUI().RespawnUI();
    ASSERT_TRUE(menu.IsShowing());
    EXPECT_FALSE(menu.RespawnButton->interactable);
    // Part seconds round up, so 2.4 reads as 3. Below zero the text stays at 0 and the menu
    // closes.
    menu.UpdateTimer(2.4f);
    EXPECT_EQ(menu.ResTimerText->text(), "Respawning in 3");
    EXPECT_TRUE(menu.IsShowing());
    menu.UpdateTimer(-0.1f);
    EXPECT_EQ(menu.ResTimerText->text(), "Respawning in 0");
    EXPECT_FALSE(menu.IsShowing());
    SendStatus(CLIENT_ID, "00000000", 0, "00000", -1);
    ASSERT_TRUE(WaitForSent(Code(MsgPacket::MsgTypes::RESPAWN), 1));
    // Leaves time for a second request to go out, so the count would reveal it.
    Frames(0.2f);
    EXPECT_EQ(Sent(Code(MsgPacket::MsgTypes::RESPAWN)).size(), 1u) << "one request, however often the server repeats";
}

TEST_F(GameHUDTest, ALeavingPlayerGoesOfflineWhileABotKeepsItsLastState) {
    StartLifeMatch();
    // 400 of 1000 health fills the bar to 0.4, the value the bot's label must still show after the
    // bot is gone.
    SendStatus(BOT_ID, "00000000", 400);
    Frame();
    UIUserInfoLabel& ally = *Hud().AllyLabels[0];
    UIUserInfoLabel& enemy = *Hud().EnemyLabels[0];
    EXPECT_EQ(ally.NameText->text(), "Bob");
    EXPECT_EQ(ally.HeroIcon->sprite, "class/priest");
    EXPECT_FALSE(Hud().AllyLabels[1]->gameObject().activeSelf()) << "one ally, one label";
    EXPECT_NEAR(enemy.HpBar->fillAmount(), 0.4f, 1e-4f);

    // The two leave in different ways: the ally through a disconnect packet, the bot by being
    // destroyed directly in the match.
    SendPacket(MsgPacket::MsgTypes::DISCONNECT, std::to_string(ALLY_ID));
    TheMatch().DestroyPlayer(BOT_ID);
    Frame();
    Frame();
    struct Case {
        const char* Name;
        UIUserInfoLabel& Label;
        const char* Text;
        const char* Icon;
        float Fill;
    };
    // The ally's label turns to "Offline" with a grey icon and an empty bar. The bot's label keeps
    // its name, icon and fill, and both labels stay visible.
    for (const Case& c : {Case{"ally", ally, "Offline", "class/priest/grey", 0.0f},
                          Case{"bot", enemy, "Bot1", "class/warlock", 0.4f}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(c.Label.gameObject().activeSelf());
        EXPECT_EQ(c.Label.NameText->text(), c.Text);
        EXPECT_EQ(c.Label.HeroIcon->sprite, c.Icon);
        EXPECT_NEAR(c.Label.HpBar->fillAmount(), c.Fill, 1e-4f);
    }
}

TEST_F(GameHUDTest, AHitOnThePlayerFlashesTheScreenEdgesForAThirdOfASecond) {
    StartLifeMatch();
    EXPECT_FALSE(HudShows("DamageEffect"));
    SendHit(BOT_ID, CLIENT_ID, 120, SkillTypes::FIREBOLT, 0, 880, "1000");
    EXPECT_TRUE(HudShows("DamageEffect"));
    // Still lit after 0.27 seconds and dark after 0.37, which brackets a third of a second.
    Frames(0.27f);
    EXPECT_TRUE(HudShows("DamageEffect"));
    Frames(0.1f);
    EXPECT_FALSE(HudShows("DamageEffect"));
    // Attacker and victim are swapped, so now the bot is hurt and the player's screen must stay
    // clear.
    SendHit(CLIENT_ID, BOT_ID, 120, SkillTypes::FIREBOLT, 0, 880);
    EXPECT_FALSE(HudShows("DamageEffect")) << "another hero's hurt is not the player's";
}

TEST_F(GameHUDTest, TheTargetFrameFollowsItsHeroAndClosesWhenItGoes) {
    StartLifeMatch();
    struct Case {
        const char* Name;
        int HeroID;
        bool Enemy;
        std::string_view Sprite;
    };
    // The player's own frame shares the friendly background but has a bar sprite of its own, so
    // the backgrounds alone would not tell player and ally apart.
    const Case cases[] = {{"enemy", BOT_ID, true, UIGameHUD::ENEMY_BAR_SPRITE},
                          {"ally", ALLY_ID, false, UIGameHUD::FRIENDLY_BAR_SPRITE},
                          {"player", CLIENT_ID, false, UIGameHUD::PLAYER_BAR_SPRITE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Hud().ShowTarget(TheMatch().GetHero(c.HeroID));
        EXPECT_TRUE(Hud().IsTargeting());
        EXPECT_EQ(Hud().EnemyBg->activeSelf(), c.Enemy);
        EXPECT_EQ(Hud().FriendlyBg->activeSelf(), !c.Enemy);
        EXPECT_EQ(Hud().TargetHpBar->sprite, c.Sprite);
    }

    Hud().ShowTarget(&Bot());
    // The frame is already open when the health changes, so this checks that it follows its hero:
    // 250 of 1000 gives a fill of 0.25.
    SendStatus(BOT_ID, "00000000", 250);
    Frame();
    EXPECT_EQ(TextAt("TargetObject/TargetNameText"), "Bot1");
    EXPECT_EQ(TextAt("TargetObject/TargetHpBar/TargetHpText"), "250/1000");
    EXPECT_NEAR(Hud().TargetHpBar->fillAmount(), 0.25f, 1e-4f);

    TheMatch().DestroyPlayer(BOT_ID);
    Frame();
    Frame();
    EXPECT_FALSE(Hud().IsTargeting()) << "the target left the match";
    // This flag is true while the target frame is closed, and a new ShowTarget clears it.
    EXPECT_TRUE(Hud().hidn);
    Hud().ShowTarget(&Ally());
    EXPECT_FALSE(Hud().hidn);
    // The frame is open on the ally when he dies; showing him again must close it instead of
    // refreshing it.
    SendStatus(ALLY_ID, "00000000", 0);
    Hud().ShowTarget(&Ally());
    EXPECT_FALSE(Hud().IsTargeting()) << "a dead hero is no target";
}

TEST_F(GameHUDTest, TheHideButtonClearsThePlayersTarget) {
    StartLifeMatch();
    // The player's target and the HUD's target frame are set separately here, and one press has to
    // clear both.
    Player().SetTarget(&Bot());
    Hud().ShowTarget(&Bot());
    Frame();
    EXPECT_EQ(engine::ui::Click(*m_pWorld, "UIRoot/UIGameHUD/TargetObject/HideTargetButton"),
              engine::ui::PressResult::Clicked);
    EXPECT_FALSE(Hud().IsTargeting());
    EXPECT_EQ(Player().GetTarget(), nullptr);
}

TEST_F(GameHUDTest, TheGlobalCooldownFallsByEachFrameOnce) {
    StartLifeMatch();
    Frame();
    SkillSlotShared& shared = TheCombat().SlotShared();
    // The timer is shared by the skill slots. If every slot lowered it, one frame would take off
    // several times its length instead of once.
    shared.GLOBAL_CD_TIMER = 1.0f;
    Frame();
    EXPECT_NEAR(shared.GLOBAL_CD_TIMER, 1.0f - m_pWorld->time().deltaTime, 1e-5f);
}

TEST_F(GameHUDTest, AQuickChatGoesOutAndClosesThePicker) {
    StartLifeMatch();
    Frame();
    EXPECT_FALSE(HudShows("ChatsGroup"));
    EXPECT_EQ(engine::ui::Click(*m_pWorld, "UIRoot/UIGameHUD/ChatButton"), engine::ui::PressResult::Clicked);
    EXPECT_TRUE(HudShows("ChatsGroup"));
    EXPECT_EQ(engine::ui::Click(*m_pWorld, "UIRoot/UIGameHUD/ChatsGroup/Chat_3"), engine::ui::PressResult::Clicked);
    EXPECT_FALSE(HudShows("ChatsGroup"));
    ASSERT_TRUE(WaitForSent(Code(MsgPacket::MsgTypes::CHAT), 1));
    // The message is the chat type's code, the player's ID 7 and the number of the picked entry,
    // 3, wrapped in braces.
    EXPECT_EQ(Sent(Code(MsgPacket::MsgTypes::CHAT)).back(),
              "{" + std::string(MsgPacket::GetType(MsgPacket::MsgTypes::CHAT)) + "7_3}");
}

TEST_F(GameHUDTest, OnlyTheStatusOfHighestPriorityShowsItsIcon) {
    StartLifeMatch();
    // Frozen (index 0) and feared (index 5) at once.
    SendStatus(CLIENT_ID, "10000100", 1000);
    // Both conditions are set, yet only the icon "frozen" may show: the lower index wins here.
    for (std::string_view icon : UIGameHUD::STATUS_ICONS)
        EXPECT_EQ(HudShows("statusEffects/" + std::string(icon)), icon == "frozen") << icon;
    SendStatus(CLIENT_ID, "00000000", 1000);
    for (std::string_view icon : UIGameHUD::STATUS_ICONS) EXPECT_FALSE(HudShows("statusEffects/" + std::string(icon)));
}

TEST_F(GameHUDTest, TheManaBarShowsThePlayersManaAgainstItsPool) {
    StartLifeMatch();
    // The pool is enlarged before the status arrives. With 10 mana of 40 the fill is 0.25;
    // measured against a fixed ten it would be full.
    Player().m_iMpMax = 40;
    SendStatus(CLIENT_ID, "00000000", 1000);
    Frame();
    EXPECT_EQ(TextAt("ManaBar/ManaText"), "10");
    EXPECT_NEAR(Hud().ManaBar->GetValue(), 0.25f, 1e-4f) << "a larger pool than ten does not peg the bar full";
}

TEST_F(GameHUDTest, TheCycleButtonShowsOnlyWithMoreThanOneEnemy) {
    struct Case {
        const char* Roster;
        bool Shown;
    };
    // The first roster has one enemy besides the ally. The second has two enemies, 902 and 901,
    // and no ally.
    const Case cases[] = {{LIFE_ROSTER, false}, {"Merlin$7$2$44$0$5|Bot2$902$1$66$1$-1|Bot1$901$3$66$0$-1|", true}};
    LoginAsMerlin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Roster);
        // Skipped in the first round, where no match is running yet; the second round must leave
        // the first match before starting its own.
        if (TheMatch().IsGameplayStarted()) TheMatch().LeaveMatch();
        Frame();
        StartMatch("{l7_42_7_" + std::string(c.Roster) + "_3_ArenaRuins_0_0}");
        Frame();
        EXPECT_EQ(HudShows("CycleTargetButton"), c.Shown);
    }
}

TEST(RadarAngleTest, PositiveToTheLeftNegativeToTheRight) {
    const engine::Vector3 forward{0, 0, 1};
    struct Case {
        engine::Vector3 To;
        float Degrees;
    };
    // Angles are taken from a viewer at the origin who looks along positive z. Height does not
    // count: the target at (-5, 3, 5) gives 45 degrees, just as it would on the ground.
    for (const Case& c :
         {Case{{0, 0, 5}, 0.0f}, Case{{5, 0, 0}, -90.0f}, Case{{-5, 0, 0}, 90.0f}, Case{{-5, 3, 5}, 45.0f}})
        EXPECT_NEAR(UIRadarEntity::AngleTo(forward, {}, c.To), c.Degrees, 1e-3f) << c.To.x << "," << c.To.z;
}

TEST_F(GameHUDTest, AnArrowPointsAtAFarEnemyAndGoesWithIt) {
    StartLifeMatch();
    engine::GameObject* radar = Hud().Radar.Get();
    ASSERT_EQ(radar->children().size(), 1u) << "one arrow per enemy";
    engine::GameObject* arrow = radar->children()[0]->FindChild("Arrow");
    // The destination moves along with the position, so the bot has no reason to walk off during
    // the frame that follows.
    const auto put = [&](engine::Vector3 kAt) {
        Bot().transform().SetPosition(kAt);
        Bot().m_kDestination = kAt;
        Frame();
    };
    const engine::Vector3 at = Player().transform().position();
    // Three units away the arrow stays hidden and twenty units away it shows, so the switch lies
    // somewhere between.
    put(at + engine::Vector3{3, 0, 0});
    EXPECT_FALSE(arrow->activeSelf()) << "in plain sight";
    put(at + engine::Vector3{20, 0, 0});
    EXPECT_TRUE(arrow->activeSelf());
    SendStatus(BOT_ID, "00000000", 0);
    Frame();
    EXPECT_FALSE(arrow->activeSelf()) << "dead";
    // Death only hides the arrow, while removing the hero has to take the whole entry off the
    // radar.
    TheMatch().DestroyPlayer(BOT_ID);
    Frame();
    Frame();
    EXPECT_TRUE(radar->children().empty());
}

TEST_F(GameHUDTest, TheOverheadBarTrailsItsHealthAndNamesTheSide) {
    StartLifeMatch();
    struct Case {
        const char* Name;
        int HeroID;
        engine::Color Color;
    };
    for (const Case& c :
         {Case{"player", CLIENT_ID, UIHeroBar::PLAYER_TEXT_COLOR}, Case{"ally", ALLY_ID, UIHeroBar::FRIEND_TEXT_COLOR},
          Case{"enemy", BOT_ID, UIHeroBar::ENEMY_TEXT_COLOR}}) {
        const Hero& hero = *TheMatch().GetHero(c.HeroID);
        const engine::Color shown = hero.HeroBar->NameText->color;
        // Only red, green and blue are compared; alpha is left out.
        EXPECT_TRUE(shown.r == c.Color.r && shown.g == c.Color.g && shown.b == c.Color.b) << c.Name;
    }
    // Spaces and tabs at both ends are dropped from the name on the bar.
    Bot().SetName("  Bot1 \t");
    EXPECT_EQ(Bot().HeroBar->ShownName(), "Bot1");

    UIHeroBar& bar = *Bot().HeroBar;
    // The hit starts the flash and the status brings the health to 500 of 1000. The fill drops to
    // 0.5 at once, while the trail starts at 1.0 and loses 0.1 per second, so it stands near 0.9
    // one second later.
    SendHit(CLIENT_ID, BOT_ID, 500, SkillTypes::FIREBOLT, 0, 500);
    SendStatus(BOT_ID, "00000000", 500);
    EXPECT_NEAR(bar.HealthFill(), 0.5f, 1e-4f);
    EXPECT_GT(bar.FlashAlpha(), 0.0f) << "the hit flashes";
    Frames(1.0f);
    EXPECT_NEAR(bar.TrailFill(), 0.9f, 0.01f) << "a tenth of the bar per second";
    EXPECT_EQ(bar.FlashAlpha(), 0.0f);
}

TEST_F(GameHUDTest, TheTargetRingWearsTheColourOfTheTargetsSide) {
    StartLifeMatch();
    struct Case {
        const char* Name;
        int HeroID;
        engine::Color Color;
    };
    for (const Case& c : {Case{"ally", ALLY_ID, Hero::FRIEND_COLOR}, Case{"enemy", BOT_ID, Hero::ENEMY_COLOR}}) {
        const Hero& hero = *TheMatch().GetHero(c.HeroID);
        const auto* ring = hero.TargetedFeedback->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(ring) << c.Name;
        // As with the name colours, alpha is not part of the comparison.
        EXPECT_TRUE(ring->color.r == c.Color.r && ring->color.g == c.Color.g && ring->color.b == c.Color.b) << c.Name;
    }
}

}  // namespace
}  // namespace vornith::matchtest
