/*
 * Checks the lobby's answers to login, ping, cheat and hang-up, and how it ends a client that does
 * not read. Bytes go from a MemoryClient to the lobby when the test polls, and the answers are
 * then taken back as frames. Nothing happens between polls, so counters and stored accounts can be
 * checked directly after a step, without waiting.
 */
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "MemoryClient.h"
#include "ServerTestSupport.h"
#include "server/AccountStore.h"
#include "server/Content.h"
#include "server/Lobby.h"

namespace vornith::server::test {
namespace {

using T = MsgPacket::MsgTypes;

// The lobby with its clients in memory: no socket, no network thread; the test runs the handlers by polling.
class LobbyInMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kOptions = TestOptions(m_kData.Path());
        m_kOptions.DevMode = true;
        m_pContent = std::make_unique<Content>(Content::Load(m_kOptions.ContentDir));
        m_pStore = std::make_unique<AccountStore>(m_kData.Path());
        m_pLobby = std::make_unique<Lobby>(m_kIo, *m_pContent, *m_pStore, m_kOptions, m_kStats, m_kLog);
    }

    void TearDown() override {
        // Shutdown comes before the poll so that the handlers it releases run while the lobby
        // still exists.
        m_pLobby->Shutdown();
        Poll();
    }

    // The greeting is left with the client. A test that counts frames has to take it first, or it
    // turns up in the first Exchange.
    std::shared_ptr<MemoryClient> Connect() {
        auto [stream, client] = MemoryClient::Open(m_kIo.get_executor());
        m_pLobby->Admit(std::move(stream));
        Poll();
        return client;
    }

    void Poll() {
        // Once poll runs out of work the context counts as stopped, and later polls would return
        // without running anything. The restart clears that.
        m_kIo.restart();
        // Runs what is ready and returns without waiting for timers.
        m_kIo.poll();
    }

    std::vector<MsgPacket> Exchange(MemoryClient& client, std::string_view strBytes) {
        client.Send(strBytes);
        Poll();
        std::vector<MsgPacket> packets;
        // Includes all frames not yet taken, not only the answers to these bytes.
        for (const std::string& text : client.TakeFrames()) packets.emplace_back(std::string_view(text));
        return packets;
    }

    // Members are destroyed in reverse order: the lobby goes first, then the store and content it
    // was given, and this folder last, after the database in it is closed.
    TempDir m_kData;
    ServerOptions m_kOptions;
    ServerStats m_kStats;
    spdlog::logger m_kLog{"lobby-test", std::make_shared<spdlog::sinks::null_sink_mt>()};
    asio::io_context m_kIo;
    std::unique_ptr<Content> m_pContent;
    std::unique_ptr<AccountStore> m_pStore;
    std::unique_ptr<Lobby> m_pLobby;
};

TEST_F(LobbyInMemoryTest, WhatOneRequestAnswersLeavesInOneWrite) {
    auto client = Connect();
    client->TakeFrames();
    // Taken after the greeting, so that only the writes caused by the login are counted.
    const size_t before = client->Writes();
    const auto login = Exchange(*client, "{e1_23_a3k0x8m2b7y1c5z_Merlin_WIZARD_C12345}");
    ASSERT_EQ(login.size(), 2u);
    EXPECT_EQ(client->Writes(), before + 1) << "the class confirmation and the profile go out together";
}

TEST_F(LobbyInMemoryTest, AClientLogsInAndPingsWithoutASocket) {
    auto client = Connect();
    const std::vector<std::string> greeting = client->TakeFrames();
    ASSERT_EQ(greeting.size(), 1u);
    EXPECT_TRUE(greeting[0].starts_with("{a1_")) << greeting[0];

    // The id 1 is written out because the first connection to a fresh lobby gets it, as the
    // greeting check confirms.
    const auto login = Exchange(*client, "{e1_23_a3k0x8m2b7y1c5z_Merlin_WIZARD_C12345}");
    ASSERT_EQ(login.size(), 2u);
    EXPECT_EQ(login[0].Type, T::CLASS_CONFIRM);
    EXPECT_EQ(login[0].FieldCount(), 22);
    EXPECT_EQ(login[0].GetField(1), "Merlin");
    EXPECT_EQ(login[1].Type, T::UPDATE_PLAYER_DATA);
    EXPECT_EQ(login[1].FieldCount(), 12);
    EXPECT_EQ(m_kStats.SessionsOnline, 1);

    // The line break between packets is skipped and the open "{b1_" is kept, so there is one
    // answer now. The "35}" sent below completes it to "{b1_35}".
    const auto pang = Exchange(*client, "{b1_0}\n{b1_");
    ASSERT_EQ(pang.size(), 1u);
    EXPECT_EQ(pang[0].ToString(), "{c1}");
    EXPECT_EQ(Exchange(*client, "35}").size(), 1u) << "a packet cut between reads is joined";

    const auto cheat = Exchange(*client, "{71_gold 777}");
    ASSERT_EQ(cheat.size(), 1u);
    EXPECT_EQ(cheat[0].GetField(3), "777");
    // Read straight from the store with the client still logged in, so the change is saved at once
    // and not at logout.
    EXPECT_EQ(m_pStore->FindByIdentity("a3k0x8m2b7y1c5z")->SoftCurrency, 777);
}

TEST_F(LobbyInMemoryTest, AHangUpEndsTheSession) {
    auto client = Connect();
    Exchange(*client, "{e1_23_a3k0x8m2b7y1c5z_Merlin_WIZARD_C12345}");
    ASSERT_EQ(m_kStats.SessionsOnline, 1);
    client->HangUp();
    Poll();
    EXPECT_TRUE(client->ServerClosed());
    EXPECT_EQ(m_kStats.SessionsOnline, 0);
}

// The first profile message overflows the unread answers of a client that does not read, which ends the
// connection and its session inside the send; the second message must not reach for the ended session.
TEST_F(LobbyInMemoryTest, AConnectionEndedByItsFirstProfileMessageDoesNotSendTheSecond) {
    // Changed after the lobby was built, so this test depends on the lobby reading its limits from
    // this object.
    m_kOptions.Limits.MaxPendingWriteBytes = 512;
    auto client = Connect();
    Exchange(*client, "{e1_23_a3k0x8m2b7y1c5z_Merlin_WIZARD_C12345}");
    ASSERT_EQ(m_kStats.SessionsOnline, 1);

    std::string unread;
    // At four bytes each, 60 "{c1}" answers take 240 bytes. That stays below 512, so it is the
    // profile message after them that breaks the limit.
    for (int i = 0; i < 60; ++i) unread += "{b1}";
    // Everything is sent as one piece, so the answers pile up before the client takes any of them.
    const auto answers = Exchange(*client, unread + "{e1_23_a3k0x8m2b7y1c5z_Merlin_WIZARD_C12345}");
    EXPECT_TRUE(client->ServerClosed());
    EXPECT_EQ(m_kStats.ConnectionsSlowReader, 1u);
    EXPECT_EQ(m_kStats.SessionsOnline, 0);
    // Whatever did get out must be ping answers; a profile message here would have been sent past
    // the limit.
    for (const MsgPacket& answer : answers) EXPECT_EQ(answer.Type, T::PANG) << answer.ToString();
}

}  // namespace
}  // namespace vornith::server::test
