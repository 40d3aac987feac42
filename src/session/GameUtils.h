#pragma once

#include <string>

namespace vornith {

class GameUtils {
public:
    // Cleans typed text (nicknames, chat) so it never carries the packet braces, the field delimiter or
    // the '$' of stored friend records. Chat mode keeps punctuation. When nothing survives, strDefault
    // is returned with only the run-of-blanks rule applied.
    static std::string RemoveInvalidChars(const std::string& str, bool bChat, const std::string& strDefault);
};

}  // namespace vornith
