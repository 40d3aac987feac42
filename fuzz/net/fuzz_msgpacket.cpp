// Feeds arbitrary bytes to the packet parser, every field reader, the number readers and the frame decoder,
// and checks the fast parser against the plain statement of the parsing rules.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "net/FrameDecoder.h"
#include "net/MsgPacket.h"
#include "net/WireText.h"

namespace {

using vornith::FrameDecoder;
using vornith::MsgPacket;
namespace wire = vornith::wire;

// Aborting ends the process, which libFuzzer records as a crash together with the input; unlike
// assert, it also works in builds with NDEBUG.
void Check(bool bCondition) {
    if (!bCondition) std::abort();
}

// The parsing rules step by step, without any shortcut.
struct Reference {
    // Once set, the other members mean nothing, and FuzzPacket compares none of them.
    bool Invalid = false;
    MsgPacket::MsgTypes Type{};
    std::string Data;
    std::vector<std::string> Fields;
};

// The code is read at its raw position, after whatever the first character is, while the payload
// comes from the text with every brace removed. So {w7_0} gives code w, Data 7_0 and the fields 7
// and 0.
Reference ParseReference(std::string_view strPacket) {
    Reference out;
    std::string text;
    for (char c : strPacket) {
        if (c != '{' && c != '}') text.push_back(c);
    }
    if (strPacket.size() < 2) {
        out.Invalid = true;
        return out;
    }
    std::string code(1, strPacket[1]);
    if (code == ":") {
        if (strPacket.size() < 3) {
            out.Invalid = true;
            return out;
        }
        code = std::string(strPacket.substr(1, 2));
        // A colon opens a two-character code: one character goes here, the other with the
        // substr(1) below that serves both code lengths.
        if (!text.empty()) text.erase(0, 1);
    }
    if (!MsgPacket::TryGetType(code, out.Type)) {
        out.Invalid = true;
        return out;
    }
    out.Data = text.empty() ? std::string() : text.substr(1);
    // A trailing delimiter goes together with the character before it: 7_ab_ becomes 7_a, and a
    // lone _ becomes empty.
    if (!out.Data.empty() && out.Data.back() == '_') out.Data.resize(out.Data.size() >= 2 ? out.Data.size() - 2 : 0);
    std::string field;
    for (char c : out.Data) {
        if (c == '_') {
            out.Fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    // The last field has no delimiter after it, so it is added here; empty Data therefore still
    // gives one empty field.
    out.Fields.push_back(field);
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Optional blanks, at most one sign ('+' or '-'), digits, optional blanks; and within 32 bits.
bool ReferenceInt(std::string_view s, int32_t& iValue) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Blanks alone or a sign alone are not a number.
    if (s.empty()) return false;
    int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        // Stopping here keeps a long run of digits from overflowing the 64-bit value. 2147483648
        // itself must pass, since with a minus it is the lowest int32_t; without one, the range
        // check below refuses it.
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    iValue = static_cast<int32_t>(value);
    return true;
}

void CheckFieldReaders(const MsgPacket& kPacket) {
    // Runs one index past either end, where a field must read as empty and its number as 0.
    for (int i = -1; i <= kPacket.FieldCount(); ++i) {
        const std::string& field = kPacket.GetField(i);
        const bool inRange = i >= 0 && i < kPacket.FieldCount();
        Check(inRange || field.empty());

        int32_t expected = 0;
        const int32_t parsedInt = kPacket.GetInt(i);
        Check(parsedInt == (ReferenceInt(field, expected) ? expected : 0));
        // Only positive numbers are true: 0, -1 and text that is no number all read as false.
        Check(kPacket.GetBool(i) == (parsedInt > 0));

        const float parsedFloat = kPacket.GetFloat(i);
        Check(std::isfinite(parsedFloat));
        if (parsedFloat != 0.0f) {
            // A number that was read can be written back and read again.
            float again = 0.0f;
            Check(wire::ParseFloat(wire::FormatDecimal(parsedFloat), again));
            // The fixed part allows for rounding to two decimals, the relative part for the
            // precision of large floats.
            Check(std::fabs(again - parsedFloat) <= 0.005f + std::fabs(parsedFloat) * 1e-6f);
        }
    }
    Check(kPacket.ClientID() == kPacket.GetInt(0));
}

void FuzzPacket(std::string_view strText) {
    const MsgPacket packet(strText);
    const Reference reference = ParseReference(strText);
    Check(packet.invalidPacket == reference.Invalid);
    // Both parsers agree that the packet is invalid, so there is nothing left to compare.
    if (packet.invalidPacket) return;
    Check(packet.Type == reference.Type);
    Check(packet.Data == reference.Data);
    Check(packet.m_Fields == reference.Fields);
    Check(packet.Data.find_first_of("{}") == std::string::npos);
    CheckFieldReaders(packet);

    // What we write, we read back the same, unless the payload ends with the delimiter.
    const std::string text = packet.ToString();
    // Data can still end with the delimiter after parsing: 1_2_ is cut to 1_, and reading that
    // back would cut it again, to nothing.
    if (packet.Data.empty() || packet.Data.back() != '_') {
        const MsgPacket again{std::string_view(text)};
        Check(!again.invalidPacket && again.Type == packet.Type && again.Data == packet.Data);
    }

    // Outgoing packets keep every field, including a trailing empty one.
    const MsgPacket outgoing(packet.Type, std::string(strText));
    std::string joined;
    // Joining must restore the raw input, braces included, so this constructor may strip nothing.
    for (size_t i = 0; i < outgoing.m_Fields.size(); ++i) joined += (i ? "_" : "") + outgoing.m_Fields[i];
    Check(joined == strText);
}

void FuzzNumbersAndSplit(std::string_view strText) {
    int32_t value = 0;
    int32_t expected = 0;
    const bool parsed = wire::ParseInt(strText, value);
    Check(parsed == ReferenceInt(strText, expected));
    // The value counts only when parsing succeeded.
    Check(!parsed || value == expected);

    float number = 0.0f;
    if (wire::ParseFloat(strText, number)) Check(std::isfinite(number));

    for (char delimiter : {'$', '-', ':', '=', '!', '|'}) {
        const std::vector<std::string_view> parts = wire::Split(strText, delimiter);
        std::string joined;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i) joined.push_back(delimiter);
            joined.append(parts[i]);
        }
        // Joining restores the text only if empty parts are kept: a$$b must split into a, an empty
        // part and b.
        Check(joined == strText);
    }
}

// The bytes as a server stream, cut into reads whose sizes the input also chooses.
void FuzzFrames(const uint8_t* pData, size_t iSize) {
    if (iSize == 0) return;
    // The first byte only sets the read size, from 1 to 16 (37 gives 6), and the stream starts at
    // the second. Such short reads split length prefixes as well as texts.
    const size_t step = 1 + pData[0] % 16;
    FrameDecoder decoder;
    size_t consumed = 0;
    for (size_t at = 1; at < iSize; at += step) {
        const size_t count = std::min(step, iSize - at);
        decoder.Append(reinterpret_cast<const char*>(pData + at), count);
        std::string_view text;
        FrameDecoder::Results result;
        // One read can complete several short frames, so the decoder is drained before the next
        // read.
        while ((result = decoder.Next(text)) == FrameDecoder::Results::Frame) {
            Check(text.size() <= static_cast<size_t>(FrameDecoder::MAX_FRAME_LENGTH));
            for (char c : text) Check(static_cast<unsigned char>(c) <= 127);
            // Each frame takes its four-byte length prefix as well as its text.
            consumed += 4 + text.size();
            FuzzPacket(text);
        }
        if (result == FrameDecoder::Results::BadLength) {
            Check(decoder.BadLengthValue() < 0 || decoder.BadLengthValue() > FrameDecoder::MAX_FRAME_LENGTH);
            // A bad length ends the stream with bytes unread, so the totals below would not hold.
            return;
        }
    }
    Check(consumed <= iSize - 1);
    // Leftover bytes must show as a partial frame: of 9 stream bytes, a frame with a 3-character
    // text takes 7 and leaves 2.
    Check(decoder.HasPartialFrame() == (consumed < iSize - 1));
}

}  // namespace

// The same bytes serve as a bare packet, as number and list text, and as a framed stream, so one
// input exercises all three.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize) {
    const std::string_view text(reinterpret_cast<const char*>(pData), iSize);
    FuzzPacket(text);
    FuzzNumbersAndSplit(text);
    FuzzFrames(pData, iSize);
    return 0;
}
