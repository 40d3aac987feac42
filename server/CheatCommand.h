#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/Account.h"
#include "server/Content.h"

namespace vornith::server {

// Developer cheats typed into the client's debug overlay; accepted only by a server started in developer mode.
class CheatCommand {
public:
    // Which profile message shows the change.
    enum class Answer { PlayerData, ClassConfirm };

    // One line per command, for --help.
    static const char* HELP;

    // Applies the command to the account. Nothing, with strError set, when the text is not a valid command.
    static std::optional<Answer> Apply(std::string_view strText, Account& account, const Content& kContent,
                                       std::string& strError);
};

}  // namespace vornith::server
