#include "net/Protocol.h"

namespace vornith {

std::string SkillProductName(std::string_view strAsset) {
    std::string name;
    name.reserve(strAsset.size() + 2);
    for (const char c : strAsset) {
        if (c == '_') continue;
        // ASCII only: the name must not depend on the process locale.
        name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return name + "xp";
}

}  // namespace vornith
