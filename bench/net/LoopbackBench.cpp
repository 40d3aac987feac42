// The same inbound path with a real socket and the client's own reader thread: a local peer writes frames
// as fast as it can, the main thread dispatches. Measured in wall time, since two threads take part.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "net/GameClient.h"

namespace {

using vornith::GameClient;
using vornith::MsgPacket;

constexpr int kFramesPerBurst = 4096;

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
    for (int i = 0; i < kFramesPerBurst; ++i) burst += Frame("{o17_12.50$0.00$3.25_90.00_1}");

    for (auto _ : state) {
        const int64_t target = handled + kFramesPerBurst;
        std::thread writer([&] { asio::write(peer, asio::buffer(burst)); });
        // Frames come about every millisecond, far more often than a real frame loop.
        while (handled < target) {
            client.Update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerBurst);
    asio::error_code ignored;
    peer.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
}

}  // namespace

BENCHMARK(LoopbackMove)->UseRealTime();
