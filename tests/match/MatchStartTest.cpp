/*
 * Checks what a match start packet does to the heroes, the scene and the bot control. Each test
 * logs in, sends a start whose roster and trailing fields are chosen for one rule, and compares
 * the result with the spawns and nodes that the fixture placed. Tests with several cases share one
 * login, so they leave the match and step a frame before the next start, because a start during
 * play is ignored.
 */
#include "MatchFixture.h"

namespace vornith::matchtest {
namespace {

using engine::Vector3;
using Types = Hero::PlayerTypes;

// Compares x and z only, so a difference in height goes unnoticed.
void ExpectAt(const Hero& kHero, Vector3 kAt) {
    const Vector3 at = kHero.transform().position();
    EXPECT_NEAR(at.x, kAt.x, 1e-4f) << kHero.Nickname;
    EXPECT_NEAR(at.z, kAt.z, 1e-4f) << kHero.Nickname;
}

// A marker that does not exist counts as hidden, and the state of its parents is not considered.
bool MarkerShown(const Hero& kHero, const char* szMarker) {
    const engine::GameObject* marker = kHero.gameObject().Find(szMarker);
    return marker && marker->activeSelf();
}

TEST_F(MatchTest, MatchStartBuildsExactlyTheRosterOnTheNamedMap) {
    LoginAsMerlin();
    // The 7 after the map name is the id of the client that drives the bots, here the local one,
    // and the final 1 marks a friend match against bots. The roster calls the local hero Impostor
    // to show that this name is not taken over.
    StartMatch("{l7_42_7_Impostor$7$2$44$0$5|Bob$23$2$44$1$7|Bot1$901$3$66$0$-1|Bot2$902$0$66$1$-1|_3_ArenaRuins_7_1}");

    Match& match = TheMatch();
    EXPECT_EQ(match.m_iGameRoomID, 42);
    EXPECT_EQ(match.GetCurrentGameplay(), GameplayTypes::DEATHMATCH);
    EXPECT_EQ(match.GetCurrentMapName(), "ArenaRuins");
    EXPECT_EQ(match.BotsDifficulty, BotsDifficulties::MEDIUM);
    EXPECT_TRUE(match.IsGameplayStarted());
    EXPECT_TRUE(match.GetIsInFriendMatchAgainstBots());
    EXPECT_TRUE(Player().IsBotController);
    EXPECT_TRUE(Logged("I am bot controller!!"));

    EXPECT_TRUE(Active("Enviroment"));
    EXPECT_TRUE(Active("Enviroment/ArenaRuins"));
    EXPECT_FALSE(Active("Enviroment/ArenaFlags"));
    EXPECT_EQ(match.GetCurrentEnvTransform(), Node("Enviroment/ArenaRuins"));
    EXPECT_EQ(match.GetCurrentEnvMaxDistanceTransform(), Node("Enviroment/ArenaRuins/MaxDistance"));
    EXPECT_TRUE(Active("IngameCamera"));
    EXPECT_FALSE(Active("OffgameCamera"));
    EXPECT_FALSE(Active("OffgameEnv"));
    EXPECT_FALSE(Active("TargetMarker"));
    EXPECT_FALSE(Active("CenterFlag"));

    EXPECT_TRUE(Player().gameObject().activeSelf());
    EXPECT_EQ(Player().Nickname, "Merlin") << "the local hero keeps the session's name";
    EXPECT_EQ(Player().GetTeam(), PlayerTeams::Blue);
    EXPECT_EQ(Player().PlayerLevel, 5);
    EXPECT_EQ(Player().PlayerType, Types::Player);
    // The 100 is the maximum that LoginAsMerlin set, not a value from the start packet.
    EXPECT_EQ(Player().Hp(), 100);
    ExpectAt(Player(), {1.25f, 0, -3.5f});
    EXPECT_EQ(match.GetHero(CLIENT_ID), &Player());

    struct Expected {
        const char* Nickname;
        int HeroID;
        HeroClasses Class;
        PlayerTeams Team;
        Types Type;
        bool Bot;
        Vector3 At;
    };
    // The other heroes in roster order, without the local one. Team and start position select the
    // spawn: Bob is Blue with position 1 and stands on Blue/1 at (2, 0, 1).
    const Expected expected[] = {
        {"Bob", 23, HeroClasses::PRIEST, PlayerTeams::Blue, Types::FriendlyPlayer, false, {2, 0, 1}},
        {"Bot1", 901, HeroClasses::WARLOCK, PlayerTeams::Red, Types::Enemy, true, {-1, 0, -1}},
        // No Red/1 on this map: the fallback spawn.
        {"Bot2", 902, HeroClasses::SHAMAN, PlayerTeams::Red, Types::Enemy, true, {1.25f, 0, -3.5f}},
    };
    const std::vector<Hero*> heroes = Heroes();
    // Must be fatal, since the loop below indexes expected by the position in heroes.
    ASSERT_EQ(heroes.size(), std::size(expected));
    for (size_t i = 0; i < heroes.size(); ++i) {
        const Hero& hero = *heroes[i];
        const Expected& e = expected[i];
        EXPECT_EQ(hero.Nickname, e.Nickname);
        EXPECT_EQ(hero.HeroID, e.HeroID);
        EXPECT_EQ(hero.HeroClass, e.Class) << e.Nickname;
        EXPECT_EQ(hero.GetTeam(), e.Team) << e.Nickname;
        EXPECT_EQ(hero.PlayerType, e.Type) << e.Nickname;
        EXPECT_EQ(hero.IsBot, e.Bot) << e.Nickname;
        EXPECT_TRUE(hero.IsPlaying) << e.Nickname;
        EXPECT_TRUE(hero.IsInitialized()) << e.Nickname;
        EXPECT_EQ(hero.gameObject().name(), "User_" + std::to_string(e.HeroID));
        EXPECT_EQ(MarkerShown(hero, "PlayerMarker_Friendly"), e.Type == Types::FriendlyPlayer) << e.Nickname;
        EXPECT_EQ(MarkerShown(hero, "PlayerMarker_Enemy"), e.Type == Types::Enemy) << e.Nickname;
        EXPECT_FALSE(MarkerShown(hero, "PlayerLight")) << "only the local hero is lit";
        ExpectAt(hero, e.At);
        EXPECT_EQ(match.GetHero(e.HeroID), &hero);
    }
    // The local hero is on Blue as well but is not listed among its own allies.
    EXPECT_EQ(match.GetAlliedHeroes(), (std::vector<Hero*>{heroes[0]}));
    EXPECT_EQ(match.GetEnemyHeroes(), (std::vector<Hero*>{heroes[1], heroes[2]}));
    EXPECT_EQ(match.GetRandomOpponent(), heroes[1]);
    EXPECT_EQ(match.GetTeammateOf(*heroes[1]), heroes[2]);
    EXPECT_EQ(match.GetHero(555), nullptr);
}

TEST_F(MatchTest, PlayerTypesFollowTheLocalTeamWhereverTheLocalEntryStandsAndTeamlessModesUseBareSpawns) {
    struct Case {
        const char* Start;
        Types First, Second;
        Vector3 FirstAt, SecondAt, PlayerAt;
    };
    // In the first case Merlin is Red with position 1, and in the second teamless with position 2.
    // The map has neither spawn, so both times he lands on the fallback at (1.25, 0, -3.5). Bob
    // takes Red/0 and Ann Blue/1 in the first case, while the teamless heroes use the bare spawns
    // 0 and 1.
    const Case cases[] = {
        // The local entry last: the others are sorted once it is known.
        {"{l7_42_7_Bob$23$2$66$0$7|Ann$24$1$44$1$3|Merlin$7$2$66$1$5|_3_ArenaRuins_0_0}",
         Types::FriendlyPlayer,
         Types::Enemy,
         {-1, 0, -1},
         {2, 0, 1},
         {1.25f, 0, -3.5f}},
        // Without teams nobody is an ally, equal "teams" of -1 included.
        {"{l7_43_9_Ann$23$1$-1$0$3|Bob$24$1$-1$1$3|Merlin$7$2$-1$2$5|_3_ArenaRuins_0_0}",
         Types::Enemy,
         Types::Enemy,
         {5, 0, 5},
         {6, 0, 6},
         {1.25f, 0, -3.5f}},
    };
    LoginAsMerlin();
    for (const Case& c : cases) {
        StartMatch(c.Start);
        const std::vector<Hero*> heroes = Heroes();
        ASSERT_EQ(heroes.size(), 2u) << c.Start;
        EXPECT_EQ(heroes[0]->PlayerType, c.First) << c.Start;
        EXPECT_EQ(heroes[1]->PlayerType, c.Second) << c.Start;
        ExpectAt(*heroes[0], c.FirstAt);
        ExpectAt(*heroes[1], c.SecondAt);
        ExpectAt(Player(), c.PlayerAt);
        // Ends this match so that the next case's start is accepted and StartMatch really waits
        // for it.
        TheMatch().LeaveMatch();
        Frame();
        EXPECT_TRUE(TheMatch().Heroes().empty());
        EXPECT_FALSE(Player().IsPlaying);
    }
}

TEST_F(MatchTest, TheLocalTeamsFlagBaseAlwaysLooksBlue) {
    struct Case {
        const char* Start;
        bool BlueBaseLooksBlue;
    };
    // Merlin is Blue (44) in the first case, so the blue base keeps its look. In the second he is
    // Red (66), and the looks swap: the red base shows Blue and the blue base shows Red.
    const Case cases[] = {{"{l7_42_8_Merlin$7$2$44$0$5|Bot$901$1$66$0$-1|_3_ArenaFlags_0_0}", true},
                          {"{l7_43_8_Merlin$7$2$66$0$5|Bot$901$1$44$0$-1|_3_ArenaFlags_0_0}", false}};
    LoginAsMerlin();
    for (const Case& c : cases) {
        StartMatch(c.Start);
        EXPECT_EQ(Active("Enviroment/ArenaFlags/FlagBase_Blue/flagbase/Blue"), c.BlueBaseLooksBlue) << c.Start;
        EXPECT_EQ(Active("Enviroment/ArenaFlags/FlagBase_Blue/flagbase/Red"), !c.BlueBaseLooksBlue) << c.Start;
        EXPECT_EQ(Active("Enviroment/ArenaFlags/FlagBase_Red/flagbase/Blue"), !c.BlueBaseLooksBlue) << c.Start;
        EXPECT_EQ(Active("Enviroment/ArenaFlags/FlagBase_Red/flagbase/Red"), c.BlueBaseLooksBlue) << c.Start;
        EXPECT_FALSE(TheMatch().GetIsInFriendMatchAgainstBots());
        EXPECT_FALSE(Player().IsBotController);
        TheMatch().LeaveMatch();
        Frame();
    }
}

TEST_F(MatchTest, AMalformedRosterBuildsTheHeroesBeforeTheFaultAndStillStartsTheMatch) {
    LoginAsMerlin();
    // The class of Bot1 is "x", which is no number. Bot2 is well formed but comes after the fault
    // and is dropped, so Bob is the only hero besides the local one.
    StartMatch("{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$44$1$7|Bot1$901$x$66$0$-1|Bot2$902$0$66$1$-1|_3_ArenaRuins_0_0}");
    const std::vector<Hero*> heroes = Heroes();
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes[0]->Nickname, "Bob");
    EXPECT_TRUE(Logged("malformed match roster"));
    EXPECT_TRUE(TheMatch().IsGameplayStarted());
    EXPECT_TRUE(Active("IngameCamera"));
}

TEST_F(MatchTest, AStartWhileAlreadyPlayingIsIgnored) {
    LoginAsMerlin();
    StartMatch("{l7_42_7_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
    // Sent directly because StartMatch's condition already holds during play and would not wait.
    // Room, map and number of heroes all differ from the running match, so the checks after Sync
    // would show if this packet had been applied.
    m_pPeer->SendFrame("{l7_50_9_Merlin$7$2$-1$0$5|X$30$1$-1$1$2|Y$31$1$-1$1$2|_3_ArenaFlags_0_0}");
    Sync();
    EXPECT_EQ(TheMatch().m_iGameRoomID, 42);
    EXPECT_EQ(Heroes().size(), 1u);
    EXPECT_TRUE(Active("Enviroment/ArenaRuins"));
}

TEST_F(MatchTest, ABotDrivingTeammateWhoLeavesHandsTheBotsToThisClientButAnOpponentDoesNot) {
    struct Case {
        const char* Start;
        const char* Leave;
        bool TakesOver;
    };
    // The number after the map name makes Bob (23) or Eve (30) the bot controller. Bob shares Blue
    // with the local hero, so his going hands over the bots whether he disconnects or leaves. Eve
    // is on Red, so her leaving does not.
    const Case cases[] = {
        {"{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$44$1$7|Bot1$901$3$66$0$-1|_3_ArenaRuins_23_0}", "{d23}", true},
        {"{l7_43_7_Merlin$7$2$44$0$5|Bob$23$2$44$1$7|Bot1$901$3$66$0$-1|_3_ArenaRuins_23_0}", "{i23}", true},
        {"{l7_44_7_Merlin$7$2$44$0$5|Eve$30$2$66$1$7|Bot1$901$3$44$1$-1|_3_ArenaRuins_30_0}", "{i30}", false},
    };
    LoginAsMerlin();
    for (const Case& c : cases) {
        StartMatch(c.Start);
        ASSERT_EQ(Heroes().size(), 2u);
        EXPECT_TRUE(Heroes()[0]->IsBotController) << c.Start;
        // Checked in every case, so a takeover left over from the previous match cannot pass for a
        // new one.
        EXPECT_FALSE(Player().IsBotController);
        EXPECT_TRUE(Logged(Heroes()[0]->Nickname + " is the bot controller!"));
        // The size is tested before the first entry is read, and the entry itself must be non-null
        // because the following checks dereference it.
        ASSERT_TRUE(SendAndStepUntil(c.Leave, [&] { return Heroes().size() == 1 && Heroes()[0]; })) << c.Leave;
        Frame();
        EXPECT_EQ(Heroes()[0]->Nickname, "Bot1");
        EXPECT_EQ(Player().IsBotController, c.TakesOver) << c.Start << " " << c.Leave;
        EXPECT_TRUE(Player().IsPlaying);
        TheMatch().LeaveMatch();
        Frame();
    }
    EXPECT_TRUE(Logged("setting bots to me because my teammate disconnected!"));
}

}  // namespace
}  // namespace vornith::matchtest
