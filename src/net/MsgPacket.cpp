/*
 * Converts between protocol messages and their wire text. MSG_TYPES holds the codes and write
 * paths, and Maps() indexes it by code for parsing and by type for writing. Incoming text has its
 * code looked up, its braces and code removed, its tail trimmed and the rest split into m_Fields,
 * which the typed getters read. Outgoing text goes through AppendFrame, from either a built packet
 * or a raw payload, and both routes trim alike. A failed parse only sets invalidPacket and leaves
 * Type at START, so check the flag first.
 */
#include "net/MsgPacket.h"

#include <algorithm>
#include <array>

#include "net/WireText.h"

namespace vornith {

namespace {

using T = MsgPacket::MsgTypes;
using P = MsgPacket::WritePaths;

// Each code must be unique and fit one of the two shapes TypeMaps indexes; with a duplicate, the
// later row would win the lookup. The maps keep pointers to these rows.
const std::vector<MsgPacket::MsgTypeInfo> MSG_TYPES = {
    {T::START, "a", P::Queued},
    {T::PING, "b", P::AtOnce},
    {T::PANG, "c", P::Queued},
    {T::DISCONNECT, "d", P::Queued},
    {T::CLASS_SELECT, "e", P::Queued},
    {T::CLASS_CONFIRM, "f", P::Queued},
    {T::MATCH_REQUEST, "g", P::Queued},
    {T::MATCH_LEAVE, "h", P::Queued},
    {T::MATCH_LEFT, "i", P::Queued},
    {T::MATCH_START, "l", P::Queued},
    {T::WAITING_FOR_MATCH, "m", P::Queued},
    {T::USER_JOINED_MATCH, "n", P::Queued},
    {T::MOVE, "o", P::AtOnce},
    {T::CHAT, "p", P::AtOnce},
    {T::BONUS_SPAWNED, "q", P::Queued},
    {T::BONUS_COLLECTED, "r", P::Queued},
    {T::START_CAST, "s", P::Queued},
    {T::STOP_CAST, "t", P::Queued},
    {T::END_CAST, "u", P::Queued},
    {T::SKILL_HIT, "v", P::Queued},
    {T::RESPAWN, "z", P::Queued},
    {T::RESTORE_HP, "y", P::Queued},
    {T::STATUS_UPDATE, "w", P::Queued},
    {T::GAME_UPDATE, "k", P::Queued},
    {T::UPDATE_PLAYER_DATA, "j", P::Queued},
    {T::MONITOR_DATA, "x", P::Queued},
    {T::CLIENT_VERSION_REJECT, "A", P::Queued},
    {T::SKILL_UPGRADE, "B", P::Queued},
    {T::CLIENT_BANNED, "D", P::Queued},
    {T::AWAY_NOTICE, "E", P::Queued},
    {T::AWAY_NOTICE_END, "F", P::Queued},
    {T::SOFT_PURCHASE, "G", P::Queued},
    {T::WATCH_ACHIEVEMENTS, "H", P::Queued},
    {T::FREE_GOLD, "I", P::Queued},
    {T::USERS_ONLINE_INFO, "L", P::AtOnce},
    {T::BOT_RANGE, "M", P::AtOnce},
    {T::FRIEND_STATUS, "N", P::AtOnce},
    {T::FRIEND_MATCH_REQUEST, "O", P::Queued},
    {T::NICKNAME_CHANGE, "P", P::AtOnce},
    {T::FRIEND_MATCH_REQUEST_DECLINE, "Q", P::Queued},
    {T::FRIEND_MATCH_REQUEST_ACCEPT, "R", P::Queued},
    {T::QUEST_COMPLETE, "S", P::Queued},
    {T::QUEST_REFRESH, "T", P::AtOnce},
    {T::QUEST_SPECIAL_REWARD, "U", P::Queued},
    {T::LEADERBOARDS, "V", P::AtOnce},
    {T::FLAG_RESPAWN, "Z", P::Queued},
    {T::FLAG_TAKEN, "X", P::Queued},
    {T::FLAG_DROPPED, "Y", P::Queued},
    {T::FLAG_CAPTURED, "W", P::Queued},
    {T::GPSTOKEN, "J", P::Queued},
    {T::ANALYTICS, "K", P::AtOnce},
    {T::DOUBLE_GOLD, "0", P::Queued},
    {T::FRIEND_REMOVE, "1", P::Queued},
    {T::GENERAL_CHAT, "2", P::AtOnce},
    {T::PROGRESSIVE_REWARD, "3", P::Queued},
    {T::PROGRESSIVE_REWARD_REFRESH, "4", P::Queued},
    {T::TIMED_CHEST_UNLOCK, "5", P::Queued},
    {T::TIMED_CHEST_OPEN, "6", P::Queued},
    {T::DEBUG_CHEAT, "7", P::Queued},
    {T::SKILL_EQUIP, "8", P::Queued},
    {T::USER_DIED, "9", P::Queued},
    {T::DEAL_PURCHASE, ":a", P::Queued},
    {T::DEALS_REFRESH, ":b", P::AtOnce},
    {T::TIMED_CHEST_SPEEDUP, ":c", P::Queued},
    {T::SEASON_REWARD, ":d", P::AtOnce},
};

// m_kTypesMap / m_kTypesCharsMap: built once, on first use, kept for the process.
// Codes are one character, or ':' and one character, so the code-to-type map is two byte-indexed tables.
struct TypeMaps {
    std::array<const MsgPacket::MsgTypeInfo*, 256> m_kTypesMap{};
    std::array<const MsgPacket::MsgTypeInfo*, 256> m_kColonTypesMap{};
    std::array<const MsgPacket::MsgTypeInfo*, MsgPacket::TYPE_COUNT> m_kTypesCharsMap{};

    TypeMaps() {
        for (const auto& info : MSG_TYPES) {
            const std::string_view code = info.Value;
            if (code.size() == 1) {
                m_kTypesMap[static_cast<unsigned char>(code[0])] = &info;
            } else {
                // Only the second character is the index, so ":a" (DEAL_PURCHASE) and "a" (START)
                // need separate tables.
                m_kColonTypesMap[static_cast<unsigned char>(code[1])] = &info;
            }
            m_kTypesCharsMap[static_cast<size_t>(info.Type)] = &info;
        }
    }

    const MsgPacket::MsgTypeInfo* Find(std::string_view strCode) const {
        if (strCode.size() == 1) return m_kTypesMap[static_cast<unsigned char>(strCode[0])];
        if (strCode.size() == 2 && strCode[0] == ':') return m_kColonTypesMap[static_cast<unsigned char>(strCode[1])];
        return nullptr;
    }
};

const TypeMaps& Maps() {
    // A function-local static is initialised once even when several threads make the first call.
    // That call must come after MSG_TYPES is built, so not from another file's static initialiser.
    static const TypeMaps maps;
    return maps;
}

const MsgPacket::MsgTypeInfo* InfoOf(MsgPacket::MsgTypes eType) {
    // A negative value becomes a huge index here, so one bound check covers both ends. Value 28 is
    // inside the range but has no row, so its slot is null.
    const auto index = static_cast<size_t>(eType);
    return index < MsgPacket::TYPE_COUNT ? Maps().m_kTypesCharsMap[index] : nullptr;
}

// GetField returns a reference, so an index outside the fields needs a string that outlives the
// call.
const std::string EMPTY_FIELD;

bool IsBrace(char c) { return c == '{' || c == '}'; }

// Drops the last two characters of a payload that ends with the delimiter.
std::string_view TrimmedData(std::string_view strData) {
    if (strData.empty() || strData.back() != MsgPacket::FIELDS_DELIM) return strData;
    // The character before the delimiter goes too: "5_12_" becomes "5_1", and a lone "_" becomes
    // empty.
    return strData.substr(0, strData.size() >= 2 ? strData.size() - 2 : 0);
}

void TrimTrailingDelimiter(std::string& strData) { strData.resize(TrimmedData(strData).size()); }

void AppendFrame(std::string& out, std::string_view strCode, std::string_view strData) {
    out.reserve(out.size() + strData.size() + strCode.size() + 2);
    out.push_back('{');
    out.append(strCode);
    out.append(strData);
    out.push_back('}');
}

}  // namespace

const std::vector<MsgPacket::MsgTypeInfo>& MsgPacket::TypesTable() { return MSG_TYPES; }

// The split runs before the trim, so m_Fields keeps what was passed in while Data, the text that
// gets sent, may be shorter: "5_7_" gives the fields "5", "7" and "", but Data "5_".
MsgPacket::MsgPacket(MsgTypes eType, std::string strRawData) : Type(eType), Data(std::move(strRawData)) {
    SplitFields();
    TrimTrailingDelimiter(Data);
}

MsgPacket::MsgPacket(std::string_view strPacket) {
    if (strPacket.size() < 2) {
        invalidPacket = true;
        return;
    }
    // The code is read from position 1, whatever character stands first. A ':' there announces a
    // two-character code, which needs at least three characters of text.
    const bool bColonCode = strPacket[1] == ':';
    if (bColonCode && strPacket.size() < 3) {
        invalidPacket = true;
        return;
    }
    const MsgTypeInfo* info = Maps().Find(strPacket.substr(1, bColonCode ? 2 : 1));
    if (info == nullptr) {
        invalidPacket = true;
        return;
    }
    Type = info->Type;

    // Data is the text without any brace, less as many leading characters as the code has.
    size_t skip = bColonCode ? 2 : 1;
    const std::string_view inner = strPacket.substr(1, strPacket.size() - 2);
    const bool bPlainFrame = strPacket.front() == '{' && strPacket.back() == '}' &&
                             inner.find('{') == std::string_view::npos && inner.find('}') == std::string_view::npos;
    if (bPlainFrame) {
        // The lookup succeeded and no code contains '}', so the code lies wholly inside inner and
        // substr cannot start past its end. For "{p5_hi}", inner is "p5_hi" and Data becomes
        // "5_hi".
        Data.assign(inner.substr(skip));
    } else {
        Data.reserve(strPacket.size());
        for (char c : strPacket) {
            // Braces are dropped without using up skip, so "{p5_{hi}}" also yields "5_hi".
            if (IsBrace(c)) continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            Data.push_back(c);
        }
    }
    TrimTrailingDelimiter(Data);
    SplitFields();
}

void MsgPacket::SplitFields() {
    m_Fields.clear();
    m_Fields.reserve(1 + static_cast<size_t>(std::count(Data.begin(), Data.end(), FIELDS_DELIM)));
    const std::string_view data = Data;
    size_t start = 0;
    while (true) {
        const size_t at = data.find(FIELDS_DELIM, start);
        if (at == std::string_view::npos) {
            // The remainder is added even when empty, so empty Data gives one empty field and
            // "5__7" gives three.
            m_Fields.emplace_back(data.substr(start));
            return;
        }
        m_Fields.emplace_back(data.substr(start, at - start));
        start = at + 1;
    }
}

std::string MsgPacket::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

void MsgPacket::AppendTo(std::string& out) const { AppendFrame(out, GetType(Type), Data); }

void MsgPacket::AppendText(std::string& out, MsgTypes eType, std::string_view strRawData) {
    AppendFrame(out, GetType(eType), TrimmedData(strRawData));
}

std::string_view MsgPacket::GetType(MsgTypes eType) {
    const MsgTypeInfo* info = InfoOf(eType);
    // The view points at a string literal from the table, so it stays valid; a type without a row
    // gives an empty one.
    return info ? info->Value : std::string_view();
}

bool MsgPacket::TryGetType(std::string_view strCode, MsgTypes& eType) {
    const MsgTypeInfo* info = Maps().Find(strCode);
    if (info == nullptr) return false;
    eType = info->Type;
    return true;
}

MsgPacket::WritePaths MsgPacket::GetWritePath(MsgTypes eType) {
    const MsgTypeInfo* info = InfoOf(eType);
    return info ? info->WritePath : WritePaths::Queued;
}

const std::string& MsgPacket::GetField(int iFieldIndex) const {
    if (iFieldIndex < 0 || iFieldIndex >= FieldCount()) return EMPTY_FIELD;
    return m_Fields[static_cast<size_t>(iFieldIndex)];
}

int32_t MsgPacket::GetInt(int iFieldIndex) const {
    int32_t value = 0;
    // A missing field, unparsable text and a real 0 all come back as 0; a caller that must tell
    // them apart needs GetField.
    return wire::ParseInt(GetField(iFieldIndex), value) ? value : 0;
}

float MsgPacket::GetFloat(int iFieldIndex) const {
    float value = 0.0f;
    return wire::ParseFloat(GetField(iFieldIndex), value) ? value : 0.0f;
}

bool MsgPacket::GetBool(int iFieldIndex) const { return GetInt(iFieldIndex) > 0; }

}  // namespace vornith
