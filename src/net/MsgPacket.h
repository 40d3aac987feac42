#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornith {

// Channel tag of a received packet; there is only the TCP channel.
enum class ConnectionTypes : int32_t { Tcp = 0, Udp = 1 };

// One protocol message: a type and an ordered list of text fields.
// Text form: "{" + code + fields joined by '_' + "}".
class MsgPacket {
public:
    enum class MsgTypes : int32_t {
        START = 0, PING = 1, PANG = 2, DISCONNECT = 3, CLASS_SELECT = 4, CLASS_CONFIRM = 5,
        MATCH_REQUEST = 6, MATCH_LEAVE = 7, MATCH_LEFT = 8, MATCH_START = 9, WAITING_FOR_MATCH = 10,
        USER_JOINED_MATCH = 11, MOVE = 12, CHAT = 13, BONUS_SPAWNED = 14, BONUS_COLLECTED = 15,
        START_CAST = 16, STOP_CAST = 17, END_CAST = 18, SKILL_HIT = 19, RESPAWN = 20, RESTORE_HP = 21,
        STATUS_UPDATE = 22, GAME_UPDATE = 23, UPDATE_PLAYER_DATA = 24, MONITOR_DATA = 25,
        CLIENT_VERSION_REJECT = 26, SKILL_UPGRADE = 27, CLIENT_BANNED = 29, AWAY_NOTICE = 30,
        AWAY_NOTICE_END = 31, SOFT_PURCHASE = 32, WATCH_ACHIEVEMENTS = 33, FREE_GOLD = 34,
        USERS_ONLINE_INFO = 35, BOT_RANGE = 36, FRIEND_STATUS = 37, FRIEND_MATCH_REQUEST = 38,
        NICKNAME_CHANGE = 39, FRIEND_MATCH_REQUEST_DECLINE = 40, FRIEND_MATCH_REQUEST_ACCEPT = 41,
        QUEST_COMPLETE = 42, QUEST_REFRESH = 43, QUEST_SPECIAL_REWARD = 44, LEADERBOARDS = 45,
        FLAG_RESPAWN = 46, FLAG_TAKEN = 47, FLAG_DROPPED = 48, FLAG_CAPTURED = 49, GPSTOKEN = 50,
        ANALYTICS = 51, DOUBLE_GOLD = 52, FRIEND_REMOVE = 53, GENERAL_CHAT = 54, PROGRESSIVE_REWARD = 55,
        PROGRESSIVE_REWARD_REFRESH = 56, TIMED_CHEST_UNLOCK = 57, TIMED_CHEST_OPEN = 58, DEBUG_CHEAT = 59,
        SKILL_EQUIP = 60, USER_DIED = 61, DEAL_PURCHASE = 62, DEALS_REFRESH = 63, TIMED_CHEST_SPEEDUP = 64,
        SEASON_REWARD = 65,
    };

    // How the client writes a packet of a type: queued for the next write step, or at once.
    enum class WritePaths : uint8_t { Queued, AtOnce };

    struct MsgTypeInfo {
        MsgTypes Type;
        std::string_view Value;
        WritePaths WritePath;
    };

    static constexpr char FIELDS_DELIM = '_';
    // One past the largest MsgTypes value.
    static constexpr size_t TYPE_COUNT = 66;

    // Every row of the code table, in value order.
    static const std::vector<MsgTypeInfo>& TypesTable();

    // Outgoing: fields are the payload split at every '_'.
    MsgPacket(MsgTypes eType, std::string strRawData);
    // Incoming: one whole received packet text. Unknown codes set invalidPacket.
    explicit MsgPacket(std::string_view strPacket);

    MsgTypes Type = MsgTypes::START;
    std::string Data;
    ConnectionTypes ConnectionType = ConnectionTypes::Tcp;
    std::vector<std::string> m_Fields;
    bool invalidPacket = false;

    std::string ToString() const;
    // Appends ToString() to out without a temporary.
    void AppendTo(std::string& out) const;
    // Appends what MsgPacket(eType, strRawData).ToString() gives, without building the packet.
    static void AppendText(std::string& out, MsgTypes eType, std::string_view strRawData);

    static std::string_view GetType(MsgTypes eType);
    // Looks a code text up; false when the code is unknown.
    static bool TryGetType(std::string_view strCode, MsgTypes& eType);
    static WritePaths GetWritePath(MsgTypes eType);

    const std::string& GetField(int iFieldIndex) const;
    int32_t GetInt(int iFieldIndex) const;
    float GetFloat(int iFieldIndex) const;
    bool GetBool(int iFieldIndex) const;
    int32_t ClientID() const { return GetInt(0); }
    int FieldCount() const { return static_cast<int>(m_Fields.size()); }

private:
    void SplitFields();
};

}  // namespace vornith
