/*
 * Covers starting and stopping a whole server, including the ways a start can fail. The first test
 * follows one server from stopped to running and back with a client logged in. The second provokes
 * one failure after another, keeping the first server alive so that its port stays taken.
 */
#include <fstream>
#include <thread>

#include "ServerTestSupport.h"
#include "server/ContentError.h"

namespace vornith::server::test {
namespace {

TEST(ServerLifecycleTest, StartsOnAnEphemeralPortAndStopsFromAnotherThread) {
    TempDir data;
    Server server(TestOptions(data.Path()));
    EXPECT_EQ(server.Port(), 0);
    // Joining at once means Start has returned before the checks, and that the thread which
    // started the server is gone when another one stops it.
    std::thread([&] { server.Start(); }).join();
    ASSERT_TRUE(server.IsRunning());
    EXPECT_NE(server.Port(), 0);
    RawClient client(server.Port());
    ASSERT_TRUE(Login(client, "lifecycle1"));
    std::thread([&] { server.Stop(); }).join();
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(server.Port(), 0);
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_EQ(server.Stats().SessionsOnline, 0);
    // Stopping a stopped server must do nothing, so callers need not track its state.
    server.Stop();
}

TEST(ServerLifecycleTest, StartFailuresAreClearAndLeaveTheServerStopped) {
    TempDir data;
    Server first(TestOptions(data.Path()));
    first.Start();
    EXPECT_THROW(first.Start(), std::runtime_error) << "already running";

    // Its own data folder leaves the port as the one thing the two servers compete for.
    TempDir otherData;
    ServerOptions samePort = TestOptions(otherData.Path());
    samePort.Port = first.Port();
    Server second(samePort);
    try {
        second.Start();
        // Reached when Start does not throw; FAIL records the failure and returns from the test.
        FAIL() << "the port is taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot listen on 127.0.0.1:" + std::to_string(first.Port())),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(second.IsRunning());

    ServerOptions badContent = TestOptions(otherData.Path());
    badContent.ContentDir = otherData.Path() / "missing";
    EXPECT_THROW(Server(badContent).Start(), ContentError);

    ServerOptions badAddress = TestOptions(otherData.Path());
    // A host name instead of a numeric address must be refused.
    badAddress.BindAddress = "localhost";
    EXPECT_THROW(Server(badAddress).Start(), std::runtime_error);

    ServerOptions fileAsData = TestOptions(otherData.Path() / "file");
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // Start tries to use its path as a folder.
    std::ofstream(otherData.Path() / "file") << "not a folder";
    EXPECT_THROW(Server(fileAsData).Start(), std::runtime_error);
}

}  // namespace
}  // namespace vornith::server::test
