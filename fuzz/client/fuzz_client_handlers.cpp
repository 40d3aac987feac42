// Feeds server packets to the session controller's message handlers in a headless client. An input is packet texts,
// one per line, as frames would bring them: bytes above 127 read as '?', unknown codes and negative ids are dropped,
// and only codes with a handler reach one. The client is never connected, so its own id stays -1, which no frame
// can carry; a packet whose field 0 is empty is given that id, so that the paths for this client's own packets run.
// One frame of the world passes after every packet, and a blank line lets a second pass. Each input starts from a
// fresh world (with the shipped scene: arenas and hero template), profile and controller.
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/ContentLoader.h"
#include "data/GameContent.h"
#include "data/PlayerData.h"
#include "effects/EffectsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/ui/EventSystem.h"
#include "hero/Hero.h"
#include "match/GameScene.h"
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

constexpr float kFrame = 1.0f / 30.0f;

[[noreturn]] void Fail(const char* szWhat, const std::string& strDetail) {
    std::fprintf(stderr, "fuzz_client_handlers: %s: %s\n", szWhat, strDetail.c_str());
    std::abort();
}

}  // namespace

namespace {

// The codes of the session's handler table and their handlers.
const std::map<Types, Handler>& Handlers() {
    static const std::map<Types, Handler> handlers = [] {
        std::map<Types, Handler> rows;
        for (const vornith::HandlerRow& row : vornith::HandlerTable()) rows.emplace(row.Code, row.Handle);
        return rows;
    }();
    return handlers;
}

// What lives for the whole run: the profile folder and the content, which is the same for every input and would
// be most of an input's time if it were read each time.
struct Fixture {
    std::filesystem::path Profile;
    vornith::GameContent Content = vornith::ContentLoader::Load(VORNITH_CONTENT_DIR);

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

    static Fixture& Instance() {
        static Fixture fixture;
        return fixture;
    }
};

class Session {
public:
    explicit Session(const Fixture& kFixture) {
        m_kWorld.time().UseManualClock(kFrame);
        // The screen at the canvases' reference size, so that the session's screens lay out at scale one.
        engine::Screen& screen = m_kWorld.AddService<engine::Screen>();
        screen.width = 1920;
        screen.height = 1080;
        engine::Preferences& prefs = m_kWorld.AddService<engine::Preferences>();
        engine::Platform& platform = m_kWorld.AddService<engine::Platform>(m_kWorld);
        platform.SetNetworkReachable(true);
        platform.SetSpawner([](const std::vector<std::string>&) { return pid_t{0}; });
        m_kWorld.AddService<engine::ui::EventSystem>(m_kWorld);
        m_kWorld.AddService<engine::RenderRegistry>();
        m_kWorld.AddService<engine::ComponentTypes>();
        m_kWorld.AddService<engine::Physics>(m_kWorld);
        m_kWorld.AddService<engine::Routines>(m_kWorld);
        m_kWorld.AddService<vornith::EffectsManager>(m_kWorld);
        // The shipped arenas and hero template, so that match messages build heroes on a real map.
        vornith::GameScene::Load(m_kWorld, VORNITH_CONTENT_DIR);
        if (!prefs.Open(kFixture.Profile)) Fail("cannot open the preferences", prefs.lastError());
        prefs.DeleteAll();
        prefs.Save();

        vornith::SessionSettings settings;
        settings.Seed = 1234;
        // No server address at all: the reconnect timer finds nothing to connect to, so nothing leaves the process.
        settings.Connection.HostLive.clear();
        engine::GameObject* object = m_kWorld.scene().CreateGameObject("GameManager");
        m_pManager = object->AddComponent<GameManager>(kFixture.Content, settings);
        m_kWorld.Step();
        if (!m_pManager->Client()) Fail("the session did not start", "");
    }

    ~Session() { m_kWorld.scene().DestroyImmediate(&m_pManager->gameObject()); }

    void Wait(float fSeconds) {
        for (float t = 0.0f; t < fSeconds; t += kFrame) m_kWorld.Step();
        CheckInvariants();
    }

    void Receive(std::string_view strText) {
        // The frame decoder is what hands the connection its texts.
        std::string frame(4, '\0');
        const auto length = static_cast<uint32_t>(strText.size());
        for (int b = 0; b < 4; ++b) frame[static_cast<size_t>(b)] = static_cast<char>((length >> (8 * b)) & 0xFF);
        frame.append(strText);
        FrameDecoder decoder;
        decoder.Append(frame.data(), frame.size());
        std::string_view text;
        if (decoder.Next(text) != FrameDecoder::Results::Frame) return;

        MsgPacket packet(text);
        if (packet.invalidPacket) return;
        if (packet.GetField(0).empty()) {
            const std::string own = std::to_string(m_pManager->Client()->ID());
            packet.Data.insert(0, own);
            packet.m_Fields[0] = own;
        } else if (packet.ClientID() < 0) {
            return;
        }
        const auto handler = Handlers().find(packet.Type);
        if (handler == Handlers().end()) return;
        handler->second(*m_pManager, packet);
        m_kWorld.Step();
        CheckInvariants();
    }

private:
    void CheckInvariants() const {
        const vornith::Hero* hero = m_pManager->ThePlayerHero();
        if (!hero) Fail("the player's hero is gone", "");
        if (!vornith::IsPlayableClass(hero->HeroClass)) Fail("the hero plays no real class", hero->Nickname);
    }

    engine::World m_kWorld;
    GameManager* m_pManager = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize) {
    const Fixture& fixture = Fixture::Instance();
    Session session(fixture);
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
