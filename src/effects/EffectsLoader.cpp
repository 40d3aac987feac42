/*
 * Turns the effect records in the content folder's JSON files into scene templates and
 * EffectsManager records. Load lists and sorts the files, ReadDocument checks one as a whole,
 * ReadRecord checks a single entry, and Fail turns a problem into a SceneError. Each record is
 * finished before the next is read: its prefab is registered first, because AddRecord may
 * instantiate that template at once. Nothing is rolled back on failure, so records handled before
 * the bad one stay registered.
 */
#include "effects/EffectsLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "effects/EffectComponents.h"
#include "effects/EffectsManager.h"
#include "engine/core/Scene.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace vornith {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A field outside this list is refused, so a misspelt optional one cannot pass as left out; a new
// field needs an entry here as well as code in ReadRecord.
constexpr const char* RECORD_FIELDS[] = {"Name", "Prefab", "IsCached", "Lifetime", "Prewarm"};

[[noreturn]] void Fail(const std::string& strFile, const std::string& strRecord, const std::string& strProblem) {
    throw engine::SceneError(strFile, strRecord, {}, strProblem);
}

json ReadDocument(const fs::path& kPath, const std::string& strFile) {
    std::error_code error;
    const auto size = fs::file_size(kPath, error);
    if (error) Fail(strFile, {}, "cannot be read: " + error.message());
    // Tested before reading, so that an oversized file is not pulled into memory; exactly 1048576
    // bytes still pass.
    if (size > EffectsLoader::MAX_FILE_BYTES)
        Fail(strFile, {}, "is larger than " + std::to_string(EffectsLoader::MAX_FILE_BYTES) + " bytes");
    std::ifstream in(kPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open has failbit set and gives an empty text; without this it would be
    // reported as bad JSON.
    if (!in.good() && !in.eof()) Fail(strFile, {}, "cannot be read");
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) Fail(strFile, {}, "is not valid JSON");
    if (!document.is_object() || document.size() != 1 || !document.contains("Effects") ||
        !document["Effects"].is_array())
        Fail(strFile, {}, "expected {\"Effects\": [...]} and nothing else");
    if (document["Effects"].size() > EffectsLoader::MAX_RECORDS)
        Fail(strFile, {}, "holds more than " + std::to_string(EffectsLoader::MAX_RECORDS) + " effects");
    return document;
}

Effect ReadRecord(const json& kRecord, const std::string& strFile, const std::string& strWhere) {
    if (!kRecord.is_object()) Fail(strFile, strWhere, "an effect is an object");
    for (const auto& [key, value] : kRecord.items())
        if (std::find(std::begin(RECORD_FIELDS), std::end(RECORD_FIELDS), key) == std::end(RECORD_FIELDS))
            Fail(strFile, strWhere, "unknown field \"" + key + "\"");
    Effect effect;
    const auto name = kRecord.find("Name");
    if (name == kRecord.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        Fail(strFile, strWhere, "\"Name\" must be a text, not empty");
    effect.Name = name->get<std::string>();
    const std::string& where = effect.Name;
    // EffectNameOf cuts an instance's name at the first '_', so a name holding one could not be
    // found again. Load does not look at AddRecord's result, so the refusal has to come from here.
    if (effect.Name.find_first_of("_/") != std::string::npos)
        Fail(strFile, where, "\"Name\" must hold neither '_' nor '/'");
    const auto prefab = kRecord.find("Prefab");
    if (prefab == kRecord.end() || !prefab->is_string() || prefab->get_ref<const std::string&>().empty())
        Fail(strFile, where, "\"Prefab\" must be a prefab file relative to the content folder");
    effect.Prefab = prefab->get<std::string>();
    if (const auto cached = kRecord.find("IsCached"); cached != kRecord.end()) {
        if (!cached->is_boolean()) Fail(strFile, where, "\"IsCached\" must be true or false");
        effect.IsCached = cached->get<bool>();
    }
    const auto lifetime = kRecord.find("Lifetime");
    if (lifetime == kRecord.end() || !lifetime->is_number()) Fail(strFile, where, "\"Lifetime\" must be a number");
    effect.Lifetime = lifetime->get<float>();
    // Tested after the conversion to float: 1e-60 is above 0 in the file but becomes 0 here and is
    // refused.
    if (!std::isfinite(effect.Lifetime) || effect.Lifetime <= 0)
        Fail(strFile, where, "\"Lifetime\" must be seconds above 0");
    if (const auto prewarm = kRecord.find("Prewarm"); prewarm != kRecord.end()) {
        // The range is tested in 64 bits, before the value is narrowed to int. 3.0 is refused too,
        // since the parser keeps it as a floating-point number.
        if (!prewarm->is_number_integer() || prewarm->get<int64_t>() < 0 ||
            prewarm->get<int64_t>() > EffectsLoader::MAX_PREWARM)
            Fail(strFile, where,
                 "\"Prewarm\" must be a whole number from 0 to " + std::to_string(EffectsLoader::MAX_PREWARM));
        // Applies whenever the field is present, so even a Prewarm of 0 is refused without
        // IsCached.
        if (!effect.IsCached) Fail(strFile, where, "only a cached effect is prewarmed");
        effect.Prewarm = prewarm->get<int>();
    }
    return effect;
}

}  // namespace

void EffectsLoader::Load(engine::World& kWorld, const fs::path& kContentRoot) {
    RegisterEffectComponents(kWorld.GetService<engine::ComponentTypes>());
    EffectsManager& effects = kWorld.GetService<EffectsManager>();
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(kContentRoot / FOLDER, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // A folder that cannot be opened gives an empty iteration, so its error is picked up only
    // after the loop.
    if (error) Fail(FOLDER, {}, "cannot be listed: " + error.message());
    // Directory order is unspecified; sorting fixes which of two records with the same name is the
    // one refused.
    std::sort(files.begin(), files.end());

    for (const fs::path& path : files) {
        const std::string file = std::string(FOLDER) + "/" + path.filename().string();
        const json document = ReadDocument(path, file);
        size_t index = 0;
        for (const json& record : document["Effects"]) {
            const std::string where = "Effects[" + std::to_string(index++) + "]";
            Effect effect = ReadRecord(record, file, where);
            if (effects.HasEffect(effect.Name) || kWorld.scene().HasTemplate(effect.Name))
                Fail(file, effect.Name, "the name is taken by another effect or template");
            try {
                engine::SceneFile::RegisterPrefab(kWorld, kContentRoot, effect.Name, effect.Prefab);
            } catch (const engine::SceneError& e) {
                Fail(file, effect.Name, std::string("its prefab does not load: ") + e.what());
            }
            effects.AddRecord(std::move(effect));
        }
    }
}

}  // namespace vornith
