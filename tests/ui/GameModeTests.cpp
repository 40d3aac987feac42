/*
 * Checks the panel where the player picks a game mode: the order of its buttons, how locked,
 * coming-soon and open modes look and react, the drifting count of players online, and closing the
 * panel. Tests call Begin first, prepare configuration and profile where they matter, and then use
 * Open to show the panel over the main menu. Buttons are found by their mode name in the node tree
 * and are pressed or updated directly.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "data/GameData.h"
#include "session/Session.h"
#include "ui/UIGameMode.h"
#include "ui/UIGameRoomButton.h"

namespace vornith::uitest {
namespace {

class GameModeTest : public MenuTest {
protected:
    // The profile is marked as received before the main menu appears, and one frame runs so that
    // the panel is up when the test goes on.
    void Open() {
        m_pManager->Profile().playerDataReceived = true;
        Screens().ShowMenu<UIMain>();
        Screens().ShowPanel<UIGameMode>();
        m_pWorld->Step();
    }
    // The node and its component are used unchecked, so the name must be one of the modes in the
    // container.
    UIGameRoomButton& Room(const std::string& strMode) {
        return *Node("UIGameMode/Panel/ModesContainer/" + strMode)->GetComponent<UIGameRoomButton>();
    }
};

TEST_F(GameModeTest, TheButtonsTakeTheFiveModesInOrder) {
    Begin();
    const std::vector<UIGameRoomButton*> rooms = Screens().GetUI<UIGameMode>()->RoomButtons();
    ASSERT_EQ(rooms.size(), std::size(UIGameMode::MODES));
    for (size_t i = 0; i < rooms.size(); ++i) {
        ASSERT_NE(rooms[i]->Data, nullptr);
        EXPECT_EQ(rooms[i]->Data->GameplayType, UIGameMode::MODES[i]);
        // The starting count lies in a half-open range: the minimum can occur, the maximum cannot.
        EXPECT_GE(rooms[i]->m_iRand, rooms[i]->Data->PopulationMin);
        EXPECT_LT(rooms[i]->m_iRand, rooms[i]->Data->PopulationMax);
    }
}

TEST_F(GameModeTest, LockedComingSoonAndOpenModesShowAndAnswerAPress) {
    Begin();
    // Duels now need level 3 and the player has level 2, which gives the locked case.
    m_pManager->Data().AddToConfig("duelul", 3);
    m_pManager->Profile().Player().PlayerLevel = 2;
    // A local copy is changed, so the shared tier data keeps its own flag.
    TierData soon = m_pManager->Data().GetTierData(GameplayTypes::BRAWL);
    soon.IsComingSoon = true;
    Open();
    Room("BRAWL").Setup(soon);
    using Press = UIGameRoomButton::PressResults;
    struct Case {
        const char* Mode;
        std::string Title;
        std::string Desc;
        std::string Icon;
        bool Grey;
        bool Online;
        Press Result;
        std::string Popup;
    };
    const TierData& practice = m_pManager->Data().GetTierData(GameplayTypes::PRACTICE);
    // Practice comes last because its press is accepted, which starts the search for a match and
    // closes the panel the other cases need.
    const Case cases[] = {
        {"DUEL", "Locked", "Requires level <color=cyan>3</color> to unlock", "ui/lock", true, false, Press::Locked,
         "Requires Player Level 3"},
        {"BRAWL", "Coming soon!", "", "ui/lock", true, false, Press::ComingSoon, "Coming soon!"},
        {"PRACTICE", practice.LocalizedTitle, practice.LocalizedDesc, practice.TierIcon, false, true, Press::Requested,
         "<popup hidden>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        UIGameRoomButton& room = Room(c.Mode);
        EXPECT_EQ(room.TitleText->text(), c.Title);
        EXPECT_EQ(room.DescText->text(), c.Desc);
        EXPECT_EQ(room.Icon->sprite, c.Icon);
        EXPECT_EQ(room.Snip->greyscale, c.Grey);
        EXPECT_EQ(room.Snip->color, c.Grey ? room.Data->SnipDisabledColor : room.Data->SnipEnabledColor);
        EXPECT_EQ(room.StripeBg->color, c.Grey ? room.Data->DisabledStripeColor : room.Data->StripeColor);
        EXPECT_EQ(room.UsersOnlineText->gameObject().activeSelf(), c.Online);
        EXPECT_EQ(room.Ranked->activeSelf(), c.Online && room.Data->IsRanked);
        // Hidden before every press, so a popup left by the previous case cannot pass for this
        // one's answer.
        Screens().WaitingPopup->gameObject().SetActive(false);
        EXPECT_EQ(room.OnPress(), c.Result);
        EXPECT_EQ(WaitingPopupText(), c.Popup);
    }
    EXPECT_TRUE(Logged("OnRequestClick PRACTICE"));
    EXPECT_TRUE(Menu().IsFindingMatchActive());
    EXPECT_FALSE(Active("UIGameMode"));
}

TEST_F(GameModeTest, TheOnlineCountDriftsAboveItsMinimumAndOnlyFromThree) {
    Begin();
    Open();
    m_pManager->TheSession().USERS_ONLINE_DUEL = 7;
    TierData tier = m_pManager->Data().GetTierData(GameplayTypes::PRACTICE);
    struct Case {
        int Min;
        int Start;
        bool Drifts;
    };
    // Starting at 5 the count must move without dropping below its minimum of 5. Starting at 2,
    // below three, it must stay put.
    for (const Case& c : {Case{5, 5, true}, Case{0, 2, false}}) {
        SCOPED_TRACE(c.Start);
        tier.PopulationMin = c.Min;
        UIGameRoomButton& room = Room("PRACTICE");
        room.Setup(tier);
        room.m_iRand = c.Start;
        bool bMoved = false;
        // The drift is random, so many rounds are run to make a movement all but certain and to
        // test the lower bound often.
        for (int i = 0; i < 2000; ++i) {
            // Taken before the update because the text shows the count from before the drift, plus
            // the 7 users set on the session: 5 reads as 12.
            const int iShown = room.m_iRand;
            // Sets the button's timer by hand, so the update is due without waiting.
            room.uptime = 1.0f;
            room.Update();
            ASSERT_EQ(room.UsersOnlineText->text(), "Players online : " + std::to_string(iShown + 7));
            ASSERT_GE(room.m_iRand, c.Min);
            bMoved = bMoved || room.m_iRand != c.Start;
        }
        EXPECT_EQ(bMoved, c.Drifts);
    }
}

TEST_F(GameModeTest, CloseAndBackCloseThePanel) {
    Begin();
    for (const bool bBack : {false, true}) {
        Open();
        ASSERT_TRUE(Active("UIGameMode"));
        if (bBack)
            Back();
        else
            Press("UIGameMode/Panel/CloseButton");
        EXPECT_FALSE(Active("UIGameMode")) << (bBack ? "back" : "close");
        // Going back must close only this panel and not also open the main menu's quit dialog.
        EXPECT_FALSE(Active("UIMain/QuitMenu"));
    }
}

}  // namespace
}  // namespace vornith::uitest
