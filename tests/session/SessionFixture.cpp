/*
 * Builds and tears down one headless client for each session test and gives the tests ways to
 * drive it. SetUp makes the profile folder, the peer and a world with its services, but no
 * controller, so a test can seed preferences and set flags before StartClient reads them. From
 * then on frames run when a test steps the world, while the connection works in real time on its
 * own thread. Log lines gathered on the way are what many tests check.
 */
#include "SessionFixture.h"

#include <unistd.h>

#include <limits>

#include "data/ContentLoader.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "hero/Hero.h"

namespace vornith::sessiontest {

void SessionTest::SetUp() {
    // The process id and test name keep runs side by side out of each other's folder. A
    // parameterised test's name contains a slash, which create_directories turns into a nested
    // folder.
    m_kProfile =
        std::filesystem::temp_directory_path() / ("vornith-session-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_kProfile);
    std::filesystem::create_directories(m_kProfile);

    m_pPeer = std::make_unique<nettest::LoopbackPeer>();

    m_iLogListener = engine::AddLogListener([this](engine::LogLevel, std::string_view line) {
        // Lines can be logged from the connection's thread while the test reads the list.
        std::lock_guard guard(m_kLogLock);
        m_kLog.emplace_back(line);
    });

    m_pWorld = std::make_unique<engine::World>();
    m_pWorld->time().UseManualClock(FRAME);
    // The screen at the canvases' reference size, so that the session's screens lay out at scale one.
    engine::Screen& screen = m_pWorld->AddService<engine::Screen>();
    screen.width = 1920;
    screen.height = 1080;
    m_pWorld->AddService<engine::Platform>(*m_pWorld).SetNetworkReachable(true);
    m_pWorld->AddService<engine::ui::EventSystem>(*m_pWorld);
    m_pWorld->AddService<engine::Routines>(*m_pWorld);
}

// The controller goes before the world it lives in. The listener is removed after the client,
// world and peer, so what they log while closing is still collected.
void SessionTest::TearDown() {
    StopClient();
    m_pWorld.reset();
    m_pPeer.reset();
    engine::RemoveLogListener(m_iLogListener);
    std::filesystem::remove_all(m_kProfile);
}

// The first call adds the service and opens the profile; later calls return the same one, so
// values a test seeds are those the controller finds.
engine::Preferences& SessionTest::Prefs() {
    if (!m_pWorld->HasService<engine::Preferences>()) {
        EXPECT_TRUE(m_pWorld->AddService<engine::Preferences>().Open(m_kProfile));
    }
    return m_pWorld->GetService<engine::Preferences>();
}

// The flags are copied into the settings here; changing a member such as m_bBotSession afterwards
// has no effect on the running controller.
void SessionTest::StartClient() {
    Prefs();
    SessionSettings settings;
    settings.Seed = 1234;
    settings.BotSession = m_bBotSession;
    settings.BotSessionReconnects = m_bBotSessionReconnects;
    settings.DebugEnabled = m_bDebugEnabled;
    settings.Server = m_eServer;
    m_pClock = std::make_shared<SteerableClock>(m_pWorld->time());
    settings.Clock = m_pClock;
    settings.Connection.HostLive = "127.0.0.1";
    settings.Connection.Port = m_pPeer->Port();
    // Hundreds of frames pass here in the time the connection's thread takes to wake once.
    settings.Connection.MaxWriteStallSecs = std::numeric_limits<float>::infinity();
    engine::GameObject* object = m_pWorld->scene().CreateGameObject("GameManager");
    m_pManager = object->AddComponent<GameManager>(ContentLoader::Load(VORNITH_CONTENT_DIR), settings);
}

void SessionTest::StopClient() {
    // Makes a second call harmless: TearDown calls this even when a test has stopped the client or
    // never started one.
    if (!m_pManager) return;
    m_pWorld->scene().DestroyImmediate(&m_pManager->gameObject());
    m_pManager = nullptr;
}

bool SessionTest::StepUntil(const std::function<bool()>& pred, std::chrono::milliseconds kLimit) {
    // Frames at the pace of the manual clock: the connection's reader waits in real time, and the login screen's
    // wait is in game time, so a faster clock would see logins hang that do not.
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + kLimit;
    auto next = start;
    while (std::chrono::steady_clock::now() < deadline) {
        m_pWorld->Step();
        if (pred()) return true;
        // The next time is counted from the last planned one, not from now, so a slow frame is
        // made up by shorter sleeps after it.
        next += std::chrono::microseconds(static_cast<int64_t>(FRAME * 1e6f));
        std::this_thread::sleep_until(next);
    }
    return false;
}

// Runs frames without sleeping: six seconds of game time are about 180 frames and take far less
// real time, so replies from the peer may not arrive in between. Use StepUntil to wait for those.
void SessionTest::StepSeconds(float fSeconds) {
    for (float t = 0; t < fSeconds; t += FRAME) m_pWorld->Step();
}

// A failed ASSERT leaves this function only; the calling test carries on. The START sent for
// client 7 is {a7_gcd-1.5$xprate-100}, and the client answers with a text that begins with {e.
void SessionTest::AcceptAndLogin(int iClientID, const std::string& strConfig) {
    ASSERT_TRUE(m_pPeer->Accept());
    m_pPeer->SendFrame("{a" + std::to_string(iClientID) + "_" + strConfig + "}");
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& text : m_pPeer->Received())
            if (text.starts_with("{e")) return true;
        return false;
    })) << "no CLASS_SELECT after START";
}

void SessionTest::LoginReturningPlayer() {
    // Must be stored before the controller starts; otherwise it waits for the reconnect timer, and
    // the Accept in AcceptAndLogin finds no connection.
    Prefs().SetInt("FirstLogin", 0);
    StartClient();
    m_pWorld->Step();
    AcceptAndLogin(7);
}

void SessionTest::ConfirmClass(const std::string& strClassConfirm) {
    m_pPeer->SendFrame(strClassConfirm);
    ASSERT_TRUE(StepUntil([&] { return m_pManager->ThePlayerHero()->IsInitialized(); }));
}

std::vector<std::string> SessionTest::LogLines() {
    // Hands out a copy, so callers can loop over it without the lock while new lines arrive.
    std::lock_guard guard(m_kLogLock);
    return m_kLog;
}

bool SessionTest::Logged(const std::string& strLine) {
    for (const auto& line : LogLines())
        if (line.find(strLine) != std::string::npos) return true;
    return false;
}

}  // namespace vornith::sessiontest
