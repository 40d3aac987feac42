// Plays up to three clients against the lobby, with a real account database under it and the answers in memory.
// An input is what the clients send: each '\n' ends one read of the connection, and a 0xFF byte (never part of a
// valid packet) hands over to the next client, which connects on its first turn. Every answer must be a packet
// that the client reads back exactly as written, addressed to its receiver, with the field count of its type.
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
#include <vector>

#include "MemoryClient.h"
#include "net/MsgPacket.h"
#include "server/AccountStore.h"
#include "server/Content.h"
#include "server/Lobby.h"
#include "server/TextRules.h"

namespace {

using vornith::MsgPacket;
using T = MsgPacket::MsgTypes;
namespace server = vornith::server;
namespace text = vornith::server::text;

constexpr size_t kMaxClients = 3;
constexpr char kNextClient = '\xff';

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
        // Small enough that a burst of answers inside one read reaches the slow-reader end.
        Options.Limits.MaxPendingWriteBytes = 2048;
        Options.Limits.MaxPacketBytes = 1024;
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
    };
    return counts;
}

// Match messages about a hero: field 0 names that hero, never the receiver for another's move, departure or stopped
// cast, and is never negative (the client drops such packets).
bool IsAboutAHero(T eType) {
    return eType == T::STATUS_UPDATE || eType == T::MOVE || eType == T::MATCH_LEFT || eType == T::DISCONNECT ||
           eType == T::START_CAST || eType == T::END_CAST || eType == T::STOP_CAST || eType == T::SKILL_HIT ||
           eType == T::RESTORE_HP || eType == T::USER_DIED || eType == T::RESPAWN;
}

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
          m_kLobby(m_kIo, fixture.Content, m_kStore, fixture.Options, m_kStats, fixture.Log) {}

    void Play(std::string_view strInput) {
        size_t current = Connect();
        size_t start = 0;
        for (size_t i = 0; i <= strInput.size(); ++i) {
            const bool atEnd = i == strInput.size();
            if (!atEnd && strInput[i] != '\n' && strInput[i] != kNextClient) continue;
            const size_t end = atEnd || strInput[i] == kNextClient ? i : i + 1;
            if (end > start) Send(current, strInput.substr(start, end - start));
            start = i + 1;
            if (!atEnd && strInput[i] == kNextClient) {
                current = (current + 1) % kMaxClients;
                if (current >= m_kClients.size()) current = Connect();
            }
        }
        Finish();
    }

private:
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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize) {
    Fixture& fixture = Fixture::Instance();
    fixture.ClearDatabase();
    Run run(fixture);
    run.Play(std::string_view(reinterpret_cast<const char*>(pData), iSize));
    return 0;
}
