/*
 * Checks when queued output leaves a connection and in how many writes, using two connections over
 * MemoryClient streams that share one Outbox. Client 1 sends, the Room answers or relays, and the
 * test reads what reached each client. Nothing runs until the test drives the io_context, so it
 * can look at the state between steps. The hold given to Open decides whether relays wait for an
 * hour, a millisecond or not at all.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "MemoryClient.h"
#include "server/Connection.h"
#include "server/Outbox.h"

namespace vornith::server::test {
namespace {

using namespace std::chrono_literals;
using T = MsgPacket::MsgTypes;

// Two connections in memory, 1 and 2, and an owner that plays a room: a PING is answered to its sender, a MOVE is
// relayed to the other connection.
class OutboxTest : public ::testing::Test {
protected:
    class Room : public ConnectionOwner {
    public:
        explicit Room(OutboxTest& test) : m_kTest(test) {}
        // The answer carries the data of the PING, so a frame such as {c1_3} shows which request
        // it belongs to.
        void OnPacket(Connection& connection, const MsgPacket& packet) override {
            if (packet.Type == T::PING) connection.Send(MsgPacket(T::PANG, packet.Data));
            if (packet.Type != T::MOVE) return;
            for (const auto& other : m_kTest.m_kConnections) {
                if (other.get() != &connection) other->Send(MsgPacket(T::MOVE, packet.Data));
            }
        }
        void OnClosed(Connection&) override {}

    private:
        OutboxTest& m_kTest;
    };

    void Open(std::chrono::microseconds kHold) {
        m_pOutbox = std::make_unique<Outbox>(m_kIo.get_executor(), kHold);
        for (int32_t id : {1, 2}) {
            auto [stream, client] = MemoryClient::Open(m_kIo.get_executor());
            m_kConnections.push_back(
                std::make_shared<Connection>(std::move(stream), id, m_kLimits, m_kStats, m_kRoom, *m_pOutbox, m_kLog));
            m_kConnections.back()->Start(MsgPacket(T::START, std::to_string(id)));
            m_kClients.push_back(client);
        }
        Poll();
        // Drops the START frames so that tests see their own output only. The write counter is not
        // reset, which is why tests compare it with an earlier value.
        for (const auto& client : m_kClients) client->TakeFrames();
    }

    void TearDown() override {
        for (const auto& connection : m_kConnections) connection->Close();
        // Runs the completions that Close posted while the room and the outbox still exist.
        Poll();
    }

    void Poll() {
        // An io_context that ran out of work stays stopped, and poll would then return at once.
        // Poll runs what is ready without waiting, so a timer that is not yet due does not fire.
        m_kIo.restart();
        m_kIo.poll();
    }

    MemoryClient& Client(int32_t iID) { return *m_kClients[static_cast<size_t>(iID - 1)]; }

    ConnectionLimits m_kLimits;
    ServerStats m_kStats;
    spdlog::logger m_kLog{"outbox-test", std::make_shared<spdlog::sinks::null_sink_mt>()};
    asio::io_context m_kIo;
    Room m_kRoom{*this};
    std::unique_ptr<Outbox> m_pOutbox;
    std::vector<std::shared_ptr<Connection>> m_kConnections;
    std::vector<std::shared_ptr<MemoryClient>> m_kClients;
};

using Frames = std::vector<std::string>;

TEST_F(OutboxTest, AnswersLeaveWithTheReadBurstAndTakeWhatWasHeldAlongInOrder) {
    // With an hour's hold no timer can release the relays, so they can leave client 2's connection
    // just because its own answer does.
    Open(std::chrono::hours(1));
    Client(1).Send("{o1_1}{o1_2}{b1_3}");
    Poll();
    EXPECT_EQ(Client(1).TakeFrames(), Frames{"{c1_3}"});
    EXPECT_EQ(Client(2).TakeFrames(), Frames{}) << "relays wait for the round";

    const size_t writes = Client(2).Writes();
    Client(2).Send("{b2_9}");
    Poll();
    EXPECT_EQ(Client(2).TakeFrames(), (Frames{"{o1_1}", "{o1_2}", "{c2_9}"}));
    // Two held relays and the answer share a single write.
    EXPECT_EQ(Client(2).Writes(), writes + 1);
}

TEST_F(OutboxTest, HeldOutputLeavesOnItsOwnOnceTheHoldHasPassed) {
    Open(1ms);
    Client(1).Send("{o1_1}{o1_2}{o1_3}");
    // Send has only posted the read completion by now, so this count is taken before any relay can
    // be written.
    const size_t writes = Client(2).Writes();
    Frames got;
    m_kIo.restart();
    // Gives up after 100 rounds of at most 50 ms, about 5 seconds, instead of hanging if the
    // frames never come.
    for (int i = 0; i < 100 && got.size() < 3; ++i) {
        m_kIo.run_one_for(50ms);
        for (std::string& frame : Client(2).TakeFrames()) got.push_back(std::move(frame));
    }
    EXPECT_EQ(got, (Frames{"{o1_1}", "{o1_2}", "{o1_3}"}));
    EXPECT_EQ(Client(2).Writes(), writes + 1) << "one round, one write";
}

TEST_F(OutboxTest, OutputQueuedWhileAWriteIsUnderWayFollowsIt) {
    Open(0us);
    Client(2).StopReading();
    Client(1).Send("{o1_1}");
    Poll();
    Client(1).Send("{o1_2}{o1_3}");
    Poll();
    EXPECT_EQ(Client(2).TakeFrames(), Frames{});
    // A stalled write is not counted until it completes, so the first relay is still missing here
    // and the total grows by 2.
    const size_t writes = Client(2).Writes();
    Client(2).ResumeReading();
    Poll();
    EXPECT_EQ(Client(2).TakeFrames(), (Frames{"{o1_1}", "{o1_2}", "{o1_3}"}));
    EXPECT_EQ(Client(2).Writes(), writes + 2) << "the stalled write, then what waited behind it";
}

// Every relay here is an 11-byte frame; the first one's write stalls, the rest wait behind it.
TEST_F(OutboxTest, AClientThatStopsReadingEndsOnceItsUnsentOutputPassesTheBound) {
    m_kLimits.MaxPendingWriteBytes = 200;
    Open(0us);
    Client(2).StopReading();
    // Starting at 10 keeps the numbers at two digits: {o1_10} is 7 characters plus 4 length bytes,
    // 11 in all. These 18 frames make 198 bytes, under the bound of 200; the next one makes 209.
    for (int i = 10; i < 28; ++i) {
        Client(1).Send("{o1_" + std::to_string(i) + "}");
        // Polling after each send lets the first relay go out and stall alone, with the others
        // queued behind it.
        Poll();
    }
    EXPECT_FALSE(Client(2).ServerClosed()) << "198 bytes unsent";
    Client(1).Send("{o1_28}");
    Poll();
    EXPECT_TRUE(Client(2).ServerClosed()) << "209 bytes unsent, 11 of them in the stalled write";
    EXPECT_EQ(m_kStats.ConnectionsSlowReader, 1u);
    EXPECT_FALSE(Client(1).ServerClosed());
}

}  // namespace
}  // namespace vornith::server::test
