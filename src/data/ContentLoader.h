#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/GameContent.h"

namespace vornith {

// Reads the authored records from the content folder: classes.json, skills.json, products.json,
// quests.json, ranks.json, tiers.json and chests.json, each an object holding one array named after its
// record list. Any authoring error throws ContentError naming the file, the record and the field.
class ContentLoader {
public:
    static GameContent Load(const std::filesystem::path& kFolder);

    // Whether a configuration key or product name can travel: no field delimiter, braces or list separators.
    static bool IsWireSafeKey(std::string_view strKey);
};

}  // namespace vornith
