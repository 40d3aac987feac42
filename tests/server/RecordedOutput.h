#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/MsgPacket.h"
#include "server/Match.h"

namespace vornith::server::test {

// What a room sent, to whom, in order, as wire texts.
class RecordedOutput : public MatchOutput {
public:
    void SendTo(int32_t iConnectionID, const MsgPacket& kPacket) override {
        Sent.emplace_back(iConnectionID, kPacket.ToString());
    }
    // Every text one player got, in order, of the codes given.
    std::vector<std::string> Of(int32_t iConnectionID, std::string_view strCodes) const {
        std::vector<std::string> out;
        for (const auto& [id, text] : Sent) {
            if (id == iConnectionID && strCodes.find(text[1]) != std::string_view::npos) out.push_back(text);
        }
        return out;
    }
    std::vector<std::string> To(int32_t iConnectionID, char cCode) const {
        return Of(iConnectionID, std::string_view(&cCode, 1));
    }
    // The newest STATUS_UPDATE about a hero that a player got, up to its buff text.
    std::string LastStatus(int32_t iConnectionID, int32_t iHeroID) const {
        const std::string prefix = "{w" + std::to_string(iHeroID) + "_";
        std::string last;
        for (const std::string& text : To(iConnectionID, 'w')) {
            if (text.rfind(prefix, 0) == 0) last = text.substr(0, prefix.size() + 14);
        }
        return last;
    }
    std::vector<std::pair<int32_t, std::string>> Sent;
};

}  // namespace vornith::server::test
