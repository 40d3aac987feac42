// The client's paths with a real socket and its own connection thread, measured in wall time since several
// threads take part. Inbound: a local peer writes frames as fast as it can, the main thread dispatches.
// Outbound: the main thread writes MOVEs at once and a local peer reads them; only the main thread's time
// in Send counts, which is what a frame pays.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/GameClient.h"

namespace {

using vornith::GameClient;
using vornith::MsgPacket;

constexpr int FRAMES_PER_BURST = 4096;
constexpr int PACKETS_PER_BURST = 1024;
const std::string MOVE_TEXT = "{o17_12.50$0.00$3.25_90.00_1}";

std::string Frame(const std::string& strText) {
    std::string out;
    const auto length = static_cast<uint32_t>(strText.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((length >> shift) & 0xFF));
    return out + strText;
}

void LoopbackMove(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    vornith::ConnectionSettings settings;
    settings.Port = acceptor.local_endpoint().port();
    GameClient client(settings, GameClient::Servers::Local, std::make_shared<vornith::SystemNetClock>());
    int64_t handled = 0;
    client.AddListener(MsgPacket::MsgTypes::MOVE, [&](const MsgPacket&) { ++handled; });
    client.Connect();
    asio::ip::tcp::socket peer(io);
    acceptor.accept(peer);
    while (!client.IsConnected()) std::this_thread::yield();

    std::string burst;
    for (int i = 0; i < FRAMES_PER_BURST; ++i) burst += Frame(MOVE_TEXT);

    for (auto _ : state) {
        const int64_t target = handled + FRAMES_PER_BURST;
        std::thread writer([&] { asio::write(peer, asio::buffer(burst)); });
        // Frames come about every millisecond, far more often than a real frame loop.
        while (handled < target) {
            client.Update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * FRAMES_PER_BURST);
    asio::error_code ignored;
    peer.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
}

void LoopbackWriteMove(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    vornith::ConnectionSettings settings;
    settings.Port = acceptor.local_endpoint().port();
    GameClient client(settings, GameClient::Servers::Local, std::make_shared<vornith::SystemNetClock>());
    client.Connect();
    asio::ip::tcp::socket peer(io);
    acceptor.accept(peer);
    while (!client.IsConnected()) std::this_thread::yield();

    std::atomic<int64_t> received{0};
    std::thread reader([&] {
        std::vector<char> buffer(64 * 1024);
        asio::error_code ec;
        while (!ec) received.fetch_add(static_cast<int64_t>(peer.read_some(asio::buffer(buffer), ec)));
    });
    const MsgPacket move{std::string_view(MOVE_TEXT)};
    int64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < PACKETS_PER_BURST; ++i) client.Send(move);
        sent += PACKETS_PER_BURST * static_cast<int64_t>(MOVE_TEXT.size());
        // Only the writes count: the next burst starts once the peer has everything.
        state.PauseTiming();
        while (received.load() < sent) std::this_thread::yield();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PACKETS_PER_BURST);
    client.Disconnect("bench done", true, false);
    reader.join();
}

}  // namespace

BENCHMARK(LoopbackMove)->UseRealTime();
BENCHMARK(LoopbackWriteMove)->UseRealTime();
