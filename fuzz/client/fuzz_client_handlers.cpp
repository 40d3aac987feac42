// Feeds server packets to the session controller's message handlers in a headless client that is in a match. An
// input is packet texts, one per line, as frames would bring them: bytes above 127 read as '?', unknown codes and
// negative ids are dropped, and only codes with a handler reach one. A packet whose field 0 is empty is given this
// client's own id, so that the paths for this client's own packets run. One frame of the world passes after every
// packet, and a blank line lets a second pass, up to a budget of frames per input; past it the packets come back to
// back, as a burst within one frame does, so that an input as long as a whole frame stays quick.
//
// Before each input the client stands in a capture-the-flag match as the server opens one: six heroes on two teams
// (this client's among them, driving the bots), each with its status, two bonuses, the flag at the centre and the
// clock. The client is logged in for real over a loopback connection to a stand-in server that greets it and throws
// away what it writes, so every "connected" check holds; the packets themselves go straight to the handlers. The
// world, its scene and the logged-in client are built once and kept from input to input; only a lost connection or
// login makes them anew.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "audio/AudioManager.h"
#include "data/ContentLoader.h"
#include "data/GameContent.h"
#include "effects/EffectsManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/ui/EventSystem.h"
#include "hero/Hero.h"
#include "match/GameScene.h"
#include "match/Match.h"
#include "net/FrameDecoder.h"
#include "net/GameClient.h"
#include "net/MsgPacket.h"
#include "session/GameManager.h"
#include "session/HandlerTable.h"

namespace {

using vornith::FrameDecoder;
using vornith::GameManager;
using vornith::MsgPacket;
namespace engine = vornith::engine;
using Types = MsgPacket::MsgTypes;
using Handler = void (*)(GameManager&, const MsgPacket&);

constexpr float FRAME = 1.0f / 30.0f;
constexpr int CLIENT_ID = 7;
constexpr auto LOGIN_WAIT = std::chrono::seconds(10);
// A minute of the match per input.
constexpr int FRAME_BUDGET = 1800;

const std::string START = "{a7_gcd-1.5$bshp-1000$hpxlv-50$xprate-100$bsmp-100}";
const std::string CLASS_CONFIRM =
    "{f7_Merlin_C12345_2_eu-1_0_30_g_5_3600_0_7200_1_1-3-12$18-1-0$26-0-5_200:1!201:18!-1:4_"
    "d1:0:fireboltxp:50:0:10:0$d2:1:potionxp:5:1:1:1_0_86400_600_1209600_3_2}";

// What a server sends when it opens a capture-the-flag match of three against three: Merlin (this client, a
// priest) with Anna and a bot on Blue against Bob and two bots on Red, Merlin driving the bots.
const std::string MATCH_OPENING[] = {
    "{l7_42_8_Merlin$7$2$44$0$5|Anna$8$1$44$1$3|Bolt$1001$0$44$2$-1|Bob$9$3$66$0$4|Ash$1002$4$66$1$-1|"
    "Cinder$1003$1$66$2$-1|_3_WarsongValley_7_1}",
    "{w7_00000000_00000_1000_1000_100_5.00_0_0}",
    "{w8_00000000_00000_1000_1000_100_5.00_0_0}",
    "{w1001_00000000_00000_1000_1000_100_5.00_0_0}",
    "{w9_00000000_00000_1000_1000_100_5.00_0_0}",
    "{w1002_00000000_00000_1000_1000_100_5.00_0_0}",
    "{w1003_00000000_00000_1000_1000_100_5.00_0_0}",
    "{q7_0_1_0}",
    "{q7_1_2_1}",
    "{Z0}",
    "{k7_42_420_420_0_0_0_0_0_n_none}",
};

[[noreturn]] void Fail(const char* szWhat, const std::string& strDetail) {
    std::fprintf(stderr, "fuzz_client_handlers: %s: %s\n", szWhat, strDetail.c_str());
    std::abort();
}

// The codes of the session's handler table and their handlers.
const std::map<Types, Handler>& Handlers() {
    static const std::map<Types, Handler> handlers = [] {
        std::map<Types, Handler> rows;
        for (const vornith::HandlerRow& row : vornith::HandlerTable()) rows.emplace(row.Code, row.Handle);
        return rows;
    }();
    return handlers;
}

std::string Frame(std::string_view strText) {
    std::string frame(4, '\0');
    const auto length = static_cast<uint32_t>(strText.size());
    for (int b = 0; b < 4; ++b) frame[static_cast<size_t>(b)] = static_cast<char>((length >> (8 * b)) & 0xFF);
    frame.append(strText);
    return frame;
}

// The stand-in server: on 127.0.0.1, an ephemeral port. Each connection it accepts (the newest replaces the one
// before) is greeted with START, which gives the client its id; whatever the client writes is read and dropped.
class LoopbackServer {
public:
    LoopbackServer() {
        m_iListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (m_iListen < 0 || ::bind(m_iListen, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_iListen, 4) != 0 || ::getsockname(m_iListen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            Fail("cannot listen on the loopback address", std::to_string(errno));
        m_iPort = ntohs(address.sin_port);
        m_kThread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer() {
        m_bStop = true;
        m_kThread.join();
        if (m_iClient >= 0) ::close(m_iClient);
        ::close(m_iListen);
    }

    int Port() const { return m_iPort; }

private:
    void Serve() {
        char buffer[16384];
        while (!m_bStop) {
            pollfd fds[2] = {{m_iListen, POLLIN, 0}, {m_iClient, POLLIN, 0}};
            if (::poll(fds, m_iClient >= 0 ? 2 : 1, 50) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept(m_iListen, nullptr, nullptr);
                if (client < 0) continue;
                if (m_iClient >= 0) ::close(m_iClient);
                m_iClient = client;
                const std::string greeting = Frame(START);
                if (::send(m_iClient, greeting.data(), greeting.size(), MSG_NOSIGNAL) < 0) Fail("cannot greet", "");
                continue;
            }
            if (m_iClient >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) &&
                ::recv(m_iClient, buffer, sizeof(buffer), 0) <= 0) {
                ::close(m_iClient);
                m_iClient = -1;
            }
        }
    }

    int m_iListen = -1;
    int m_iClient = -1;
    int m_iPort = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_kThread;
};

// What lives for the whole run: the profile folder, the content and the stand-in server.
struct Fixture {
    std::filesystem::path Profile;
    vornith::GameContent Content = vornith::ContentLoader::Load(VORNITH_CONTENT_DIR);
    LoopbackServer Server;

    Fixture() {
        const std::filesystem::path shm = "/dev/shm";
        std::string pattern = ((std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                               "vornith-fuzz-XXXXXX")
                                  .string();
        if (!mkdtemp(pattern.data())) Fail("cannot make a profile folder", pattern);
        Profile = pattern;
        // Lines are still formatted, as in the game; they just go nowhere.
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("fuzz", std::make_shared<spdlog::sinks::null_sink_mt>()));
    }

    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(Profile, ignored);
    }
};

// A headless client logged in as client 7, "Merlin", with the shipped scene (arenas, hero template, effects).
class Session {
public:
    explicit Session(const Fixture& kFixture) {
        m_kWorld.time().UseManualClock(FRAME);
        // The screen at the canvases' reference size, so that the session's screens lay out at scale one.
        engine::Screen& screen = m_kWorld.AddService<engine::Screen>();
        screen.width = 1920;
        screen.height = 1080;
        m_kWorld.AddService<engine::Random>().Seed(1234);
        engine::Preferences& prefs = m_kWorld.AddService<engine::Preferences>();
        engine::Platform& platform = m_kWorld.AddService<engine::Platform>(m_kWorld);
        platform.SetNetworkReachable(true);
        platform.SetSpawner([](const std::vector<std::string>&) { return pid_t{0}; });
        m_kWorld.AddService<engine::Input>(m_kWorld);
        m_kWorld.AddService<engine::ui::EventSystem>(m_kWorld);
        m_kWorld.AddService<engine::RenderRegistry>();
        m_kWorld.AddService<engine::ComponentTypes>();
        m_kWorld.AddService<engine::Physics>(m_kWorld);
        m_kWorld.AddService<engine::Routines>(m_kWorld);
        m_kWorld.AddService<engine::Audio>(m_kWorld).LoadClips(VORNITH_CONTENT_DIR, engine::ClipRendering::LengthsOnly);
        m_kWorld.AddService<vornith::AudioManager>(m_kWorld);
        m_kWorld.AddService<vornith::EffectsManager>(m_kWorld);
        vornith::GameScene::Load(m_kWorld, VORNITH_CONTENT_DIR);
        if (!prefs.Open(kFixture.Profile)) Fail("cannot open the preferences", prefs.lastError());
        prefs.DeleteAll();
        // A returning player: the session connects at once.
        prefs.SetString("Nickname", "Merlin");
        prefs.SetInt("FirstLogin", 0);
        prefs.Save();

        vornith::SessionSettings settings;
        settings.Seed = 1234;
        settings.Connection.HostLive = "127.0.0.1";
        settings.Connection.Port = kFixture.Server.Port();
        engine::GameObject* object = m_kWorld.scene().CreateGameObject("GameManager");
        m_pManager = object->AddComponent<GameManager>(kFixture.Content, settings);
        LogIn();
    }

    ~Session() { m_kWorld.scene().DestroyImmediate(&m_pManager->gameObject()); }

    // Still logged in on a live connection, so that a match can start.
    bool Usable() const {
        const vornith::GameClient* client = m_pManager->Client();
        const vornith::Hero* hero = m_pManager->ThePlayerHero();
        return client && client->IsConnected() && client->ID() == CLIENT_ID && hero && hero->IsInitialized();
    }

    // Whatever the last input left, the stage is cleared and the match opened again.
    void OpenMatch() {
        m_iFramesLeft = FRAME_BUDGET;
        vornith::Match& match = m_pManager->TheMatch();
        match.ClearStage();
        match.m_iGameRoomID = -1;
        m_kWorld.time().timeScale = 1.0f;
        for (const std::string& text : MATCH_OPENING) Receive(text);
        if (!m_pManager->ThePlayerHero()->IsPlaying) Fail("the match did not start", MATCH_OPENING[0]);
    }

    void Wait(float fSeconds) {
        for (float t = 0.0f; t < fSeconds && m_iFramesLeft > 0; t += FRAME) Step();
        CheckInvariants();
    }

    void Receive(std::string_view strText) {
        // The frame decoder is what hands the connection its texts.
        const std::string frame = Frame(strText);
        FrameDecoder decoder;
        decoder.Append(frame.data(), frame.size());
        std::string_view text;
        if (decoder.Next(text) != FrameDecoder::Results::Frame) return;

        MsgPacket packet(text);
        if (packet.invalidPacket) return;
        if (packet.GetField(0).empty()) {
            const std::string own = std::to_string(CLIENT_ID);
            packet.Data.insert(0, own);
            packet.m_Fields[0] = own;
        } else if (packet.ClientID() < 0) {
            return;
        }
        const auto handler = Handlers().find(packet.Type);
        if (handler == Handlers().end()) return;
        handler->second(*m_pManager, packet);
        if (m_iFramesLeft > 0) Step();
        CheckInvariants();
    }

private:
    // A frame with the connection kept alive, as a server answering pings would.
    void Step() {
        if (vornith::GameClient* client = m_pManager->Client()) client->ReceivedPang();
        m_kWorld.Step();
        --m_iFramesLeft;
    }

    void LogIn() {
        // START comes over the connection: it is what gives the client its id.
        const auto deadline = std::chrono::steady_clock::now() + LOGIN_WAIT;
        while (m_pManager->Client() == nullptr || m_pManager->Client()->ID() != CLIENT_ID) {
            if (std::chrono::steady_clock::now() > deadline) Fail("no login", "the client never got its id");
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Receive(CLASS_CONFIRM);
        // The main menu as a login that has reached it leaves the screens; the profile message is not needed.
        m_pManager->OnShowMainMenu();
        if (!Usable()) Fail("no login", "the class confirmation did not take");
    }

    void CheckInvariants() const {
        const vornith::Hero* hero = m_pManager->ThePlayerHero();
        if (!hero) Fail("the player's hero is gone", "");
        if (!vornith::IsPlayableClass(hero->HeroClass)) Fail("the hero plays no real class", hero->Nickname);
    }

    engine::World m_kWorld;
    GameManager* m_pManager = nullptr;
    int m_iFramesLeft = FRAME_BUDGET;
};

// Kept from input to input; built again when an input has cost it its connection or its login.
struct Run {
    Fixture kFixture;
    std::unique_ptr<Session> pSession;

    Session& Ready() {
        if (!pSession || !pSession->Usable()) {
            pSession.reset();
            pSession = std::make_unique<Session>(kFixture);
        }
        return *pSession;
    }

    static Run& Instance() {
        static Run run;
        return run;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize) {
    Session& session = Run::Instance().Ready();
    session.OpenMatch();
    const std::string_view input(reinterpret_cast<const char*>(pData), iSize);
    size_t start = 0;
    while (start <= input.size()) {
        const size_t end = std::min(input.find('\n', start), input.size());
        if (end > start)
            session.Receive(input.substr(start, end - start));
        else if (end < input.size())
            session.Wait(1.0f);
        start = end + 1;
    }
    return 0;
}
