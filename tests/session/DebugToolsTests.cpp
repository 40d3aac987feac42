/*
 * Exercises the debug overlay, the log queue that feeds it and the server buttons of the login
 * menu. Most tests start a client through StartDeveloperClient, find objects by their scene path
 * and press buttons with simulated clicks, then step the world so the effect shows. Text logged to
 * the session's DebugLog waits in a queue until a world step moves it into the overlay's lines.
 * The queue limit, the rounding and the cheat filter are also checked directly, without a client.
 */
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerSimulation.h"
#include "session/DebugLog.h"
#include "session/UIDebug.h"

namespace vornith::sessiontest {
namespace {

namespace ui = engine::ui;
using Servers = GameClient::Servers;

class DebugToolsTest : public SessionTest {
protected:
    // Switch and server are stored before StartClient, because the client settles during its start
    // whether the overlay exists. One step follows, so tests look at a scene that has run a frame.
    void StartDeveloperClient(Servers eServer, bool bDebug = true) {
        m_bDebugEnabled = bDebug;
        m_eServer = eServer;
        StartClient();
        m_pWorld->Step();
    }
    engine::GameObject* Overlay() { return m_pWorld->scene().Find("UIRoot/UIDebug"); }
    DebugLog& Lines() { return m_pManager->TheSession().TheDebugLog(); }
    ui::PressResult Press(const std::string& strPath) { return ui::Click(*m_pWorld, "UIRoot/" + strPath); }
    // A marker that cannot be found counts as not selected, just like one that is switched off. A
    // wrong path therefore shows up only where a test expects true.
    bool Marked(const char* szServer) {
        const engine::GameObject* marker =
            m_pWorld->scene().Find(std::string("UIRoot/UILoginMenu/ServerButtons/Server") + szServer + "/Selected");
        return marker && marker->activeSelf();
    }
};

struct OverlayCase {
    const char* szName;
    Servers eServer;
    bool bDebug;
    // Expected outcome, compared both with the overlay's existence and with DEBUG_ENABLED after
    // the start.
    bool bOverlay;
};

class DebugOverlayPresenceTest : public DebugToolsTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(DebugOverlayPresenceTest, ExistsOnlyInADeveloperBuildAwayFromTheLiveServer) {
    const OverlayCase& kCase = GetParam();
    StartDeveloperClient(kCase.eServer, kCase.bDebug);
    EXPECT_EQ(Overlay() != nullptr, kCase.bOverlay);
    // The flag is read back from the session because the start may change it: with Live and bDebug
    // true it ends up false.
    EXPECT_EQ(m_pManager->TheSession().DEBUG_ENABLED.load(), kCase.bOverlay);
    Lines().Log("plain");
    Lines().Log("tinted", engine::Color(0, 1, 0));
    Lines().LogError("broken");
    engine::Log("from the engine");
    // No world step runs between logging and taking, so the overlay cannot empty the queue first
    // and the whole list can be compared in order.
    const std::vector<std::string> queued = Lines().TakeQueued();
    if (kCase.bOverlay) {
        // Plain and engine lines arrive unchanged. A colour becomes a hex tag, so (0, 1, 0) gives
        // #00FF00, and an error gets red plus its own prefix inside the tag.
        EXPECT_EQ(queued, (std::vector<std::string>{"plain", "<color=#00FF00>tinted</color>",
                                                    "<color=#FF0000>ERROR : broken</color>", "from the engine"}));
    } else {
        EXPECT_TRUE(queued.empty()) << "nothing is kept for an overlay that is not there";
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, DebugOverlayPresenceTest,
                         ::testing::Values(OverlayCase{"LiveTurnsTheSwitchOff", Servers::Live, true, false},
                                           OverlayCase{"DevelopmentKeepsIt", Servers::Development, true, true},
                                           OverlayCase{"NoSwitchNoOverlay", Servers::Local, false, false}),
                         [](const ::testing::TestParamInfo<OverlayCase>& kInfo) { return kInfo.param.szName; });

TEST_F(DebugToolsTest, LinesScrollIntoTheViewOnceAndReachThePlatformLogOnce) {
    StartDeveloperClient(Servers::Development);
    ASSERT_TRUE(Overlay());
    EXPECT_FALSE(Overlay()->Find("DebugView")->activeSelf()) << "it starts hidden";
    ASSERT_EQ(Press("UIDebug/ShowButton"), ui::PressResult::Clicked);
    EXPECT_TRUE(Overlay()->Find("DebugView")->activeSelf());

    auto& overlay = *Overlay()->GetComponent<UIDebug>();
    // Start-up may already have put lines into the view, so the test compares against this count
    // and not against zero.
    const int iLinesBefore = overlay.m_iLines;
    Lines().Log("first line");
    m_pWorld->Step();
    EXPECT_EQ(overlay.m_iLines, iLinesBefore + 1);
    int iEchoes = 0;
    // Text passed to engine::Log also lands in the debug queue, as the presence test shows. An
    // echo that came back that way would be shown and echoed again, so exactly one match is
    // required.
    for (const auto& line : LogLines()) iEchoes += line == "---- first line" ? 1 : 0;
    EXPECT_EQ(iEchoes, 1) << "the echo in the platform log is not queued again";

    // A flood keeps the view at its bound, newest line last.
    for (int i = 0; i < UIDebug::MAX_LINES + 50; ++i) Lines().Log("flood " + std::to_string(i));
    m_pWorld->Step();
    m_pWorld->Step();
    const engine::GameObject* content = Overlay()->Find("DebugView/Logs/Viewport/Content");
    int iShown = 0;
    std::string strLast;
    for (const engine::GameObject* child : content->children()) {
        // Content may hold children other than log lines, so only those named "Line" count toward
        // the bound.
        if (child->name() != "Line") continue;
        ++iShown;
        strLast = child->GetComponent<ui::Text>()->text();
    }
    EXPECT_EQ(iShown, UIDebug::MAX_LINES);
    // The loop variable runs from 0 to MAX_LINES + 49, so that last number must be in the last
    // child.
    EXPECT_EQ(strLast, "flood " + std::to_string(UIDebug::MAX_LINES + 49));

    ASSERT_EQ(Press("UIDebug/DebugView/HideButton"), ui::PressResult::Clicked);
    EXPECT_FALSE(Overlay()->Find("DebugView")->activeSelf());
    EXPECT_TRUE(Overlay()->Find("ShowButton")->activeSelf());
}

TEST_F(DebugToolsTest, TheQueueWithoutAReaderKeepsOnlyTheNewestLines) {
    std::atomic<bool> bEnabled{true};
    DebugLog log(bEnabled);
    for (size_t i = 0; i < DebugLog::MAX_QUEUED_LINES + 20; ++i) log.Log(std::to_string(i));
    const std::vector<std::string> queued = log.TakeQueued();
    ASSERT_EQ(queued.size(), DebugLog::MAX_QUEUED_LINES);
    // The numbers 0 to MAX_QUEUED_LINES + 19 were logged. Dropping the 20 oldest, 0 to 19, leaves
    // "20" at the front.
    EXPECT_EQ(queued.front(), "20");
    // TakeQueued has emptied the queue, so a count of zero here means the error was not added,
    // although the switch is on and plain lines were accepted.
    log.LogError("no overlay");
    EXPECT_EQ(log.QueuedCount(), 0u) << "errors wait for an overlay";
}

TEST_F(DebugToolsTest, FramesPerSecondRoundHalvesToEven) {
    struct Case {
        double dValue;
        int64_t iRounded;
    };
    // Ties go to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4, and both 59.5 and 60.5
    // give 60. The values just beside 29.5 go to the nearest whole number.
    constexpr Case CASES[] = {{2.5, 2}, {3.5, 4}, {59.5, 60}, {60.5, 60}, {29.49, 29}, {29.51, 30}, {0.0, 0}};
    for (const Case& kCase : CASES) EXPECT_EQ(UIDebug::RoundHalfToEven(kCase.dValue), kCase.iRounded) << kCase.dValue;
    EXPECT_EQ(UIDebug::FpsLine(60, 42.5f, 3.2f), "FPS 60 RTT 42 PANG 3");

    StartDeveloperClient(Servers::Development);
    // A little more than one second, so that a full second of frames has been counted before the
    // text is read. Only the start of the text is compared, which leaves the PANG value open.
    StepSeconds(1.1f);
    const std::string shown = Overlay()->Find("DebugView/FPSText")->GetComponent<ui::Text>()->text();
    EXPECT_TRUE(shown.starts_with("FPS 30 RTT 0 PANG ")) << shown;
}

TEST_F(DebugToolsTest, ACheatCannotEndOrSplitItsPacket) {
    EXPECT_EQ(UIDebug::CleanCheat("gold 500"), "gold 500");
    // Braces enclose a packet and underscores separate its fields, so all three characters are
    // dropped and the rest closes up: "gold_5}{00" becomes "gold500".
    EXPECT_EQ(UIDebug::CleanCheat("gold_5}{00"), "gold500");
}

TEST_F(DebugToolsTest, ClearDataWipesThePreferencesAndStartsAgain) {
    StartDeveloperClient(Servers::Development);
    // The key has to exist beforehand, otherwise its absence after the press would prove nothing.
    ASSERT_TRUE(Prefs().HasKey("UDID"));
    ASSERT_EQ(Press("UIDebug/ShowButton"), ui::PressResult::Clicked);
    ASSERT_EQ(Press("UIDebug/DebugView/ClearDataButton"), ui::PressResult::Clicked);
    EXPECT_FALSE(Prefs().HasKey("UDID"));
    // Only the request for a restart is checked; the same world is still running here.
    EXPECT_TRUE(m_pWorld->GetService<engine::Platform>().restartRequested());
}

TEST_F(DebugToolsTest, TheSelectedServerPressedTwiceLeavesNoneSelectedAndTheServerAsItWas) {
    StartDeveloperClient(Servers::Development);
    m_pWorld->Step();
    GameClient& client = *m_pManager->Client();
    // The client runs on Development while Local is marked, so the mark follows the saved choice
    // and not the server in use.
    ASSERT_TRUE(Marked("Local")) << "no saved choice reads as Local";
    struct Step {
        const char* szButton;
        const char* szMarked;  // empty: none
        Servers eServer;
    };
    // The rows build on each other. Pressing Local, already the saved choice, clears its mark and
    // keeps Development, and pressing it again changes nothing. LocalCasa is a new choice, so it
    // is marked and becomes the server; its second press removes only the mark. Local then differs
    // from the last choice and takes effect.
    constexpr Step STEPS[] = {
        {"Local", "", Servers::Development},
        {"Local", "", Servers::Development},
        {"LocalCasa", "LocalCasa", Servers::LocalCasa},
        {"LocalCasa", "", Servers::LocalCasa},
        {"Local", "Local", Servers::Local},
    };
    for (const Step& press : STEPS) {
        SCOPED_TRACE(press.szButton);
        ASSERT_EQ(Press(std::string("UILoginMenu/ServerButtons/Server") + press.szButton), ui::PressResult::Clicked);
        // An empty szMarked equals none of these names, so the same comparison also checks that no
        // button is marked.
        for (const char* szServer : {"Local", "LocalSBS", "LocalCasa", "Development", "Live"})
            EXPECT_EQ(Marked(szServer), std::string_view(szServer) == press.szMarked) << szServer;
        EXPECT_EQ(client.Server.load(), press.eServer);
    }
    EXPECT_EQ(Prefs().GetString("LastServerType"), "Local");
    EXPECT_TRUE(Logged("Server Changed to LocalCasa"));
    EXPECT_TRUE(Logged("HOST = 127.0.0.1"));
}

}  // namespace
}  // namespace vornith::sessiontest
