// Plays up to three clients against the lobby, with a real account database under it and the answers in memory.
// Before the input, clients 1 and 2 have logged in and asked for capture the flag, and the match has started: the
// two of them on one side with the first driving the bots, against two bots. An input is what the clients send:
// each '\n' ends one read of the connection, a 0xFF byte (never part of a valid packet) hands over to the next
// client, which connects on its first turn (the third as a newcomer), and a 0xFE byte lets a second of match ticks
// pass. Every answer must be a packet that the client reads back exactly as written, addressed to its receiver (or
// naming the hero a match message is about), with the field count of its type.
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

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
#include <vector>

#include "MemoryClient.h"
#include "net/MsgPacket.h"
#include "server/AccountStore.h"
#include "server/Arena.h"
#include "server/Content.h"
#include "server/Lobby.h"
#include "server/MatchTypes.h"
#include "server/TextRules.h"

namespace {

using vornith::MsgPacket;
using T = MsgPacket::MsgTypes;
namespace server = vornith::server;
namespace text = vornith::server::text;

constexpr size_t kMaxClients = 3;
constexpr char kNextClient = '\xff';
constexpr char kTicks = '\xfe';
constexpr auto TICK = std::chrono::microseconds(1'000'000 / server::TICKS_PER_SECOND);

// The two players of the opening match, as their clients log in and ask for it.
const std::string OPENING[2][2] = {
    {"{e1_23_a3k0x8m2b7y1c5z_Merlin_PRIEST_C12345}", "{g1_WARSONG_Merlin_PRIEST_000}"},
    {"{e2_23_q7w9e2r4t6y8u1i3_Anna_WIZARD_C54321}", "{g2_WARSONG_Anna_WIZARD_000}"},
};

[[noreturn]] void Fail(const std::string& strWhat, std::string_view strText) {
    std::fprintf(stderr, "fuzz_server_intake: %s: \"%.*s\"\n", strWhat.c_str(), static_cast<int>(strText.size()),
                 strText.data());
    std::abort();
}

// Everything that lives for the whole run: the content and a scratch folder for the database.
struct Fixture {
    server::Content Content = server::Content::Load(VORNITH_CONTENT_DIR);
    server::ServerOptions Options;
    std::filesystem::path DataDir;
    spdlog::logger Log{"fuzz", std::make_shared<spdlog::sinks::null_sink_mt>()};

    Fixture() {
        const std::filesystem::path shm = "/dev/shm";
        std::string pattern = ((std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                               "vornith-fuzz-XXXXXX")
                                  .string();
        if (!mkdtemp(pattern.data())) Fail("cannot make a data folder", pattern);
        DataDir = pattern;
        Options.DataDir = DataDir;
        Options.DevMode = true;
        // Small enough that a burst of answers inside one read reaches the slow-reader end. Packets keep the
        // server's own bound, which the inputs reach.
        Options.Limits.MaxPendingWriteBytes = 2048;
        // Short fights, so that a few hits reach deaths, respawns and the score.
        Options.Rules.Match.HeroHealth = 60;
        Log.set_level(spdlog::level::debug);
    }

    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(DataDir, ignored);
    }

    // A fresh database for every input, so that an input always does the same.
    void ClearDatabase() const {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code ignored;
            std::filesystem::remove(DataDir / (std::string(server::AccountStore::DATABASE_FILE) + suffix), ignored);
        }
    }

    static Fixture& Instance() {
        static Fixture fixture;
        return fixture;
    }
};

const std::map<T, int>& FieldCounts() {
    static const std::map<T, int> counts = {
        {T::PANG, 1},
        {T::CLASS_CONFIRM, 22},
        {T::UPDATE_PLAYER_DATA, 12},
        {T::USERS_ONLINE_INFO, 5},
        {T::CLIENT_VERSION_REJECT, 1},
        {T::CLIENT_BANNED, 1},
        {T::WAITING_FOR_MATCH, 3},
        {T::MATCH_START, 8},
        {T::GAME_UPDATE, 11},
        {T::STATUS_UPDATE, 9},
        {T::MOVE, 4},
        {T::MATCH_LEFT, 1},
        {T::DISCONNECT, 1},
        {T::START_CAST, 6},
        {T::END_CAST, 10},
        {T::STOP_CAST, 1},
        {T::SKILL_HIT, 9},
        {T::RESTORE_HP, 3},
        {T::USER_DIED, 2},
        {T::RESPAWN, 3},
        {T::BONUS_SPAWNED, 4},
        {T::BONUS_COLLECTED, 4},
        {T::FLAG_TAKEN, 2},
        {T::FLAG_CAPTURED, 2},
        {T::FLAG_DROPPED, 2},
        {T::FLAG_RESPAWN, 1},
    };
    return counts;
}

// Match messages about a hero: field 0 names that hero, never the receiver for another's move, departure or stopped
// cast, and is never negative (the client drops such packets).
bool IsAboutAHero(T eType) {
    return eType == T::STATUS_UPDATE || eType == T::MOVE || eType == T::MATCH_LEFT || eType == T::DISCONNECT ||
           eType == T::START_CAST || eType == T::END_CAST || eType == T::STOP_CAST || eType == T::SKILL_HIT ||
           eType == T::RESTORE_HP || eType == T::USER_DIED || eType == T::RESPAWN || eType == T::BONUS_COLLECTED ||
           eType == T::FLAG_TAKEN || eType == T::FLAG_CAPTURED || eType == T::FLAG_DROPPED;
}

// Match messages about no one in particular: field 0 is 0.
bool IsAboutTheRoom(T eType) { return eType == T::BONUS_SPAWNED || eType == T::FLAG_RESPAWN; }

// Told only to the others: the receiver's own client does these itself.
bool IsForOthers(T eType) {
    return eType == T::MOVE || eType == T::MATCH_LEFT || eType == T::DISCONNECT || eType == T::STOP_CAST;
}

void CheckAnswer(int32_t iClientID, const std::string& strText) {
    for (char c : strText) {
        if (static_cast<unsigned char>(c) > 127) Fail("answer byte above 127", strText);
    }
    const MsgPacket packet{std::string_view(strText)};
    if (packet.invalidPacket) Fail("answer does not parse", strText);
    if (packet.ToString() != strText) Fail("answer reads back differently", strText);
    if (IsAboutAHero(packet.Type)) {
        if (packet.ClientID() < 0 || packet.GetField(0) != std::to_string(packet.ClientID())) {
            Fail("match message about no hero", strText);
        }
        if (IsForOthers(packet.Type) && packet.ClientID() == iClientID) {
            Fail("client told of its own move, departure or stopped cast", strText);
        }
    } else if (IsAboutTheRoom(packet.Type)) {
        if (packet.GetField(0) != "0") Fail("room message with a field 0 other than 0", strText);
    } else if (packet.ClientID() != iClientID || packet.GetField(0) != std::to_string(iClientID)) {
        Fail("answer for client " + std::to_string(iClientID) + " names another", strText);
    }
    if (packet.Type == T::START) {
        if (packet.FieldCount() > 2) Fail("START with more than two fields", strText);
        return;
    }
    const auto expected = FieldCounts().find(packet.Type);
    if (expected == FieldCounts().end()) Fail("unexpected answer", strText);
    if (packet.FieldCount() != expected->second) Fail("answer with a wrong field count", strText);
}

// Stored nicknames are what the cleaning leaves: never a separator, never more than the bound.
void CheckStoredAccounts(server::AccountStore& store) {
    for (const server::AccountSummary& account : store.ListAccounts()) {
        if (account.Nickname.empty() || text::CleanNickname(account.Nickname) != account.Nickname) {
            Fail("stored nickname is not clean", account.Nickname);
        }
        if (!text::IsValidIdentity(account.UDID)) Fail("stored identity is not valid", account.UDID);
    }
}

struct Client {
    int32_t ID = 0;
    std::shared_ptr<server::test::MemoryClient> pEnd;
};

class Run {
public:
    explicit Run(Fixture& fixture)
        : m_kStore(fixture.DataDir),
          m_kLobby(m_kIo, fixture.Content, m_kStore, fixture.Options, m_kStats, fixture.Log),
          m_tFillWait(fixture.Options.Rules.Match.FillWait) {}

    void Play(std::string_view strInput) {
        OpenMatch();
        size_t current = 0;
        size_t start = 0;
        for (size_t i = 0; i <= strInput.size(); ++i) {
            const bool atEnd = i == strInput.size();
            if (!atEnd && strInput[i] != '\n' && strInput[i] != kNextClient && strInput[i] != kTicks) continue;
            const size_t end = atEnd || strInput[i] != '\n' ? i : i + 1;
            if (end > start) Send(current, strInput.substr(start, end - start));
            start = i + 1;
            if (!atEnd && strInput[i] == kTicks) Ticks(server::TICKS_PER_SECOND);
            if (!atEnd && strInput[i] == kNextClient) {
                current = (current + 1) % kMaxClients;
                if (current >= m_kClients.size()) current = Connect();
            }
        }
        Finish();
    }

private:
    // Both players log in and ask for the match; once the wait for others is over, bots fill it.
    void OpenMatch() {
        for (const auto& player : OPENING) {
            const size_t client = Connect();
            for (const std::string& text : player) Send(client, text);
        }
        // From when they asked, however long the logins took.
        m_tNow = std::chrono::steady_clock::now() + m_tFillWait;
        Ticks(1);
        for (int32_t id : {1, 2}) {
            if (m_kLobby.Matches().ModeOf(id) != vornith::GameplayTypes::WARSONG)
                Fail("the opening match did not start for client " + std::to_string(id), "");
        }
    }

    // The match clock steps as the arena's timer would step it, on a clock of the run's own.
    void Ticks(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            m_tNow += TICK;
            m_kLobby.Matches().Tick(m_tNow);
            Poll();
        }
    }

    size_t Connect() {
        auto [stream, end] = server::test::MemoryClient::Open(m_kIo.get_executor());
        m_kLobby.Admit(std::move(stream));
        m_kClients.push_back({static_cast<int32_t>(m_kClients.size() + 1), end});
        Poll();
        return m_kClients.size() - 1;
    }

    void Send(size_t iClient, std::string_view strBytes) {
        if (m_kClients[iClient].pEnd->ServerClosed()) return;
        m_kClients[iClient].pEnd->Send(strBytes);
        Poll();
    }

    void Poll() {
        m_kIo.restart();
        m_kIo.poll();
        for (const Client& client : m_kClients) {
            for (const std::string& answer : client.pEnd->TakeFrames()) CheckAnswer(client.ID, answer);
        }
    }

    // The first client hangs up, the server shuts down with the others still there.
    void Finish() {
        m_kClients[0].pEnd->HangUp();
        Poll();
        m_kLobby.Shutdown();
        Poll();
        for (const Client& client : m_kClients) {
            if (!client.pEnd->ServerClosed()) Fail("a connection outlived the shutdown", std::to_string(client.ID));
        }
        if (m_kStats.SessionsOnline != 0)
            Fail("sessions online after the shutdown", std::to_string(m_kStats.SessionsOnline));
        CheckStoredAccounts(m_kStore);
    }

    asio::io_context m_kIo;
    server::ServerStats m_kStats;
    server::AccountStore m_kStore;
    server::Lobby m_kLobby;
    std::vector<Client> m_kClients;
    std::chrono::steady_clock::time_point m_tNow;
    std::chrono::steady_clock::duration m_tFillWait;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize) {
    Fixture& fixture = Fixture::Instance();
    fixture.ClearDatabase();
    Run run(fixture);
    run.Play(std::string_view(reinterpret_cast<const char*>(pData), iSize));
    return 0;
}
