#pragma once

#include <filesystem>

#include "engine/core/World.h"

namespace vornith {

// The effect records of the content: every file effects/*.json, in name order, is
//   {"Effects": [{"Name": "Firebolt", "Prefab": "prefabs/spells/Firebolt.json", "IsCached": true, "Lifetime": 10,
//                 "Prewarm": 3}]}
// ("Prefab" relative to the content folder; "IsCached" defaults to false, "Lifetime" is seconds above 0, "Prewarm"
// instances made up front, only for a cached effect, defaults to 0). Each
// prefab is registered as a scene template under its Name and each record is added to the world's EffectsManager,
// which must exist. Registers the effect component types first. A bad file, a bad or repeated name or a prefab that
// does not load throws engine::SceneError naming the effects file and the record.
class EffectsLoader {
public:
    static constexpr const char* FOLDER = "effects";
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;
    static constexpr size_t MAX_RECORDS = 1024;
    static constexpr int MAX_PREWARM = 64;

    static void Load(engine::World& kWorld, const std::filesystem::path& kContentRoot);
};

}  // namespace vornith
