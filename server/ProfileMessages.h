#pragma once

#include <cstdint>
#include <string>

#include "net/MsgPacket.h"
#include "server/Account.h"

namespace vornith::server {

// The two profile messages of a login, built from the stored account. Seconds-left fields are computed at iNow.
class ProfileMessages {
public:
    static MsgPacket ClassConfirm(int32_t iConnectionID, const Account& account, const SeasonState& season,
                                  const std::string& strInstanceName, int64_t iNow);
    static MsgPacket UpdatePlayerData(int32_t iConnectionID, const Account& account, int64_t iNow);

    // Nested lists, in the separators the client parses.
    static std::string SkillCards(const Account& account);
    static std::string EquippedSkills(const Account& account);
    static std::string DailyDeals(const Account& account);
    static std::string CurrentQuests(const Account& account);
    static std::string ChestSlots(const Account& account, int64_t iNow);
    static std::string Statistics(const Account& account);
};

}  // namespace vornith::server
