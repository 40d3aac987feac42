// Packets per second through the client's inbound path (frame decode, parse, queue under the lock,
// dispatch to a listener) and through ToString, for a movement update and for a full profile message.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <vector>

#include "net/FrameDecoder.h"
#include "net/MsgPacket.h"
#include "net/NetClock.h"
#include "net/PacketReceiver.h"
#include "net/WireText.h"

namespace {

using vornith::FrameDecoder;
using vornith::MsgPacket;
using vornith::PacketReceiver;

// One Append hands the decoder this many frames at once, and one Dispatch follows them.
constexpr int kFramesPerRead = 256;

const std::string kMove = "{o17_12.50$0.00$3.25_90.00_1}";

// A CLASS_CONFIRM as a seasoned player receives it: every skill's cards, a full loadout, six deals.
std::string ClassConfirm() {
    std::string cards;
    for (int skill = 0; skill < 90; ++skill) {
        if (skill) cards += '$';
        // Skill 17 gives "17-9-119" and skill 18 gives "18-1-6", so the numbers vary in length as
        // well as value.
        cards += std::to_string(skill) + "-" + std::to_string(1 + skill % 9) + "-" + std::to_string(skill * 7 % 120);
    }
    std::string equipped;
    for (int heroClass = 0; heroClass < 5; ++heroClass) {
        for (int slot = 0; slot < 6; ++slot) {
            // Tests the whole string rather than the slot, because the 30 entries of all five
            // classes form one list with no separator in front. Class 2, slot 3 gives "203:39".
            if (!equipped.empty()) equipped += '!';
            equipped += std::to_string(slot + 100 * heroClass) + ":" + std::to_string(heroClass * 18 + slot);
        }
    }
    std::string deals;
    for (int deal = 0; deal < 6; ++deal) {
        if (deal) deals += '$';
        // Deal 1 gives "1001:1:skill_card_pack_1:500:1:20:0".
        deals += std::to_string(1000 + deal) + ":" + std::to_string(deal) + ":skill_card_pack_" + std::to_string(deal) +
                 ":" + std::to_string(250 * (deal + 1)) + ":" + std::to_string(deal % 2) + ":" +
                 std::to_string(10 * (deal + 1)) + ":0";
    }
    return "{f17_Guest-4821_f3a9c2d1e5b7a8c4_1_vornith-eu-1_0_100_g_35_43200_0_3600_2_" + cards + "_" + equipped +
           "_" + deals + "_16_21600_900_1209600_7_6}";
}

// Puts a four-byte length before each copy of the text, lowest byte first. The length leaves out
// the prefix itself: the 29 characters of kMove get the bytes 1D 00 00 00, so a frame takes 33
// bytes and a read of 256 frames 8448.
std::string Frames(const std::string& strText, int iCount) {
    std::string out;
    const auto length = static_cast<uint32_t>(strText.size());
    for (int i = 0; i < iCount; ++i) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((length >> shift) & 0xFF));
        out += strText;
    }
    return out;
}

void InboundPath(benchmark::State& state, const std::string& strText) {
    // Logging is switched off so that writing log lines doesn't enter the timing.
    spdlog::set_level(spdlog::level::off);
    vornith::SystemNetClock clock;
    PacketReceiver receiver(clock);
    int64_t handled = 0;
    // The listeners add to a sum that is used after the loop, so their work can't be optimised
    // away.
    receiver.AddListener(MsgPacket::GetType(MsgPacket::MsgTypes::MOVE), [&](const MsgPacket& kPacket) {
        handled += kPacket.ClientID();
    });
    receiver.AddListener(MsgPacket::GetType(MsgPacket::MsgTypes::CLASS_CONFIRM), [&](const MsgPacket& kPacket) {
        handled += kPacket.ClientID();
    });
    const std::string stream = Frames(strText, kFramesPerRead);
    // The reader holds its connection's lock while it processes a frame.
    std::mutex connectionLock;
    FrameDecoder decoder;
    for (auto _ : state) {
        // The decoder lives across rounds. The stream ends exactly at a frame's end, so a round
        // that drains it leaves no partial frame for the next.
        decoder.Append(stream.data(), stream.size());
        std::string_view text;
        while (decoder.Next(text) == FrameDecoder::Results::Frame) {
            // Taken anew for each frame, and no other thread competes for it: the timing holds the
            // cost of a free lock, not of waiting.
            std::lock_guard lock(connectionLock);
            receiver.ProcessText(text);
        }
        // Runs after the whole read and outside the lock, so the listeners never run while it is
        // held.
        receiver.Dispatch();
    }
    benchmark::DoNotOptimize(handled);
    // One item is one frame, so the reported rate is packets per second, not reads.
    state.SetItemsProcessed(state.iterations() * kFramesPerRead);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}

void ParseOnly(benchmark::State& state, const std::string& strText) {
    for (auto _ : state) {
        // Built and destroyed every round, so the cost of freeing the fields counts too.
        MsgPacket packet{std::string_view(strText)};
        benchmark::DoNotOptimize(packet.m_Fields.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void ToString(benchmark::State& state, const std::string& strText) {
    const MsgPacket packet{std::string_view(strText)};
    for (auto _ : state) {
        // Makes a new string each round, unlike AppendTo below; the difference between the two
        // shows what reusing the buffer saves.
        std::string text = packet.ToString();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The write path appends into one reused buffer.
void AppendTo(benchmark::State& state, const std::string& strText) {
    const MsgPacket packet{std::string_view(strText)};
    std::string buffer;
    for (auto _ : state) {
        // Clearing drops the text but in practice keeps the memory, so only the first rounds have
        // to grow the buffer.
        buffer.clear();
        packet.AppendTo(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Builds a MOVE the way the hero's sync does, then writes its text.
void BuildAndWriteMove(benchmark::State& state) {
    std::string buffer;
    std::string payload;
    for (auto _ : state) {
        // The values and their order are those of kMove. The message type goes to the constructor
        // separately, so the payload starts at the 17.
        payload = "17_";
        vornith::wire::AppendDecimal(payload, 12.5f);
        payload += '$';
        vornith::wire::AppendDecimal(payload, 0.0f);
        payload += '$';
        vornith::wire::AppendDecimal(payload, 3.25f);
        payload += '_';
        vornith::wire::AppendDecimal(payload, 90.0f);
        payload += "_1";
        const MsgPacket packet(MsgPacket::MsgTypes::MOVE, payload);
        buffer.clear();
        packet.AppendTo(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Built once before main runs, so assembling the long text is in no benchmark's time.
const std::string kClassConfirm = ClassConfirm();

}  // namespace

BENCHMARK_CAPTURE(InboundPath, Move, kMove);
BENCHMARK_CAPTURE(InboundPath, ClassConfirm, kClassConfirm);
BENCHMARK_CAPTURE(ParseOnly, Move, kMove);
BENCHMARK_CAPTURE(ParseOnly, ClassConfirm, kClassConfirm);
BENCHMARK_CAPTURE(ToString, Move, kMove);
BENCHMARK_CAPTURE(ToString, ClassConfirm, kClassConfirm);
BENCHMARK_CAPTURE(AppendTo, Move, kMove);
BENCHMARK_CAPTURE(AppendTo, ClassConfirm, kClassConfirm);
BENCHMARK(BuildAndWriteMove);

BENCHMARK_MAIN();
