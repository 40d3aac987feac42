/*
 * Reads seven JSON files from one folder into a GameContent. Each file holds one named array;
 * ReadList turns its entries into records through a reader function per type, which also checks
 * rules that concern a single record. Once all lists are in memory, CheckKeys looks for repeated
 * keys within a list, and CheckClassSkills compares classes with skills. Problems are reported
 * with file, record and field, and the content is returned only when every step has passed.
 */
#include "data/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "data/ContentError.h"
#include "data/ContentRecord.h"
#include "data/LoadoutSlots.h"

namespace vornith {

namespace {

using nlohmann::json;

// Returns the array named szList from a file whose top level may hold nothing else. Opening,
// parsing and shape problems are all turned into ContentError, so the caller handles one kind of
// error for a bad file.
json ReadFile(const std::filesystem::path& kFolder, const std::string& strFile, const char* szList) {
    std::ifstream in(kFolder / strFile, std::ios::binary);
    if (!in) throw ContentError(strFile, "", "", "cannot open " + (kFolder / strFile).string());
    std::stringstream text;
    // An empty file leaves an empty string here, which the parser rejects like any other malformed
    // text.
    text << in.rdbuf();
    json document;
    try {
        document = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw ContentError(strFile, "", "", std::string("not valid JSON: ") + e.what());
    }
    if (!document.is_object()) throw ContentError(strFile, "", "", "the file must hold one JSON object");
    // Foreign names are looked for before the missing list, so a misspelt list is reported under
    // the name the author typed instead of as an absent array.
    for (const auto& item : document.items()) {
        if (item.key() != szList)
            throw ContentError(strFile, "", item.key(), "unknown list; expected " + std::string(szList));
    }
    const auto list = document.find(szList);
    if (list == document.end() || !list->is_array()) {
        throw ContentError(strFile, "", szList, "the file must hold an array named " + std::string(szList));
    }
    // The document dies with this call, so the array is moved out instead of copying every record
    // in it.
    return std::move(*list);
}

// Reads the entries in file order, handing the index along with each one. Callers must spell out
// Record, because a plain reader function cannot be deduced into the std::function parameter.
template <typename Record>
std::vector<Record> ReadList(const std::filesystem::path& kFolder, const std::string& strFile, const char* szList,
                             const std::function<Record(ContentRecord&)>& fnRead) {
    const json list = ReadFile(kFolder, strFile, szList);
    std::vector<Record> records;
    records.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        ContentRecord record(strFile, list[i], i);
        records.push_back(fnRead(record));
        record.Finish();
    }
    return records;
}

// Reads a text that is used as a configuration key. An empty text passes IsWireSafeKey, since it
// has no forbidden character, so a mandatory key needs the separate test for emptiness.
std::string WireKey(ContentRecord& kRecord, const char* szField, bool bRequired) {
    std::string key = kRecord.Text(szField);
    if (bRequired && key.empty()) kRecord.Fail(szField, "the field is required");
    if (!ContentLoader::IsWireSafeKey(key)) {
        kRecord.Fail(szField, "\"" + key + "\" cannot travel as a configuration key");
    }
    return key;
}

// Reads one entry of a skill's Stats array. The entry is a nested object without a ContentRecord
// of its own, so the lambdas look up and type-check its fields here, and failures go through the
// owning skill.
SkillStat ReadStat(ContentRecord& kSkill, const json& kValue, size_t iIndex) {
    // The prefix makes errors point into the array: the third stat's type is reported as
    // Stats[2].StatType, counting from 0.
    const std::string prefix = "Stats[" + std::to_string(iIndex) + "].";
    if (!kValue.is_object()) kSkill.Fail("Stats[" + std::to_string(iIndex) + "]", "a stat must be a JSON object");
    const auto field = [&](const char* szName) { return prefix + szName; };
    const auto fail = [&](const char* szName, const std::string& strProblem) {
        kSkill.Fail(field(szName), strProblem);
    };
    // Null means the field is absent. A field written as JSON null still gives a pointer, so text
    // and flag reject it as the wrong type instead of treating it as left out.
    const auto get = [&](const char* szName) -> const json* {
        const auto it = kValue.find(szName);
        return it == kValue.end() ? nullptr : &*it;
    };
    // A field added to SkillStat must be listed here as well as read below, or content that uses
    // it is refused as unknown.
    static const std::set<std::string, std::less<>> KNOWN_FIELDS{"ID",
                                                                 "StatType",
                                                                 "StatRapresent",
                                                                 "StatAmountBase",
                                                                 "IncreaseAmountConfigTag",
                                                                 "StatExtra",
                                                                 "IsUpgradable",
                                                                 "IncreaseAmountIsPercentageOfBase"};
    // Checking names first means a typo such as "StatTyp" is reported as an unknown field, not as
    // a missing StatType.
    for (const auto& item : kValue.items()) {
        if (!KNOWN_FIELDS.contains(item.key())) fail(item.key().c_str(), "unknown field");
    }
    const auto text = [&](const char* szName) -> std::string {
        const json* value = get(szName);
        if (!value) return {};
        if (!value->is_string()) fail(szName, "expected a text, got " + value->dump());
        return value->get<std::string>();
    };
    const auto flag = [&](const char* szName) {
        const json* value = get(szName);
        if (!value) return false;
        if (!value->is_boolean()) fail(szName, "expected true or false, got " + value->dump());
        return value->get<bool>();
    };
    SkillStat stat;
    stat.ID = text("ID");
    const json* type = get("StatType");
    // The reader relies on fail not returning: type is dereferenced right after this test.
    if (!type) fail("StatType", "the field is required");
    stat.StatType = kSkill.EnumFromJson<SkillStat::StatTypes>(field("StatType").c_str(), *type);
    // When the field is absent, the stat keeps the representation that SkillStat starts with.
    if (const json* represent = get("StatRapresent")) {
        stat.StatRapresent =
            kSkill.EnumFromJson<SkillStat::StatRapresentations>(field("StatRapresent").c_str(), *represent);
    }
    if (const json* base = get("StatAmountBase")) {
        if (!base->is_number()) fail("StatAmountBase", "expected a number, got " + base->dump());
        const double amount = base->get<double>();
        // The range is tested while the value is still a double. A number such as 1e39 is finite
        // there but does not fit a float, and converting it would be undefined behaviour.
        if (!std::isfinite(amount) || std::fabs(amount) > std::numeric_limits<float>::max()) {
            fail("StatAmountBase", "the number " + base->dump() + " is out of range");
        }
        stat.StatAmountBase = static_cast<float>(amount);
    }
    stat.IncreaseAmountConfigTag = text("IncreaseAmountConfigTag");
    if (!ContentLoader::IsWireSafeKey(stat.IncreaseAmountConfigTag)) {
        fail("IncreaseAmountConfigTag",
             "\"" + stat.IncreaseAmountConfigTag + "\" cannot travel as a configuration key");
    }
    stat.StatExtra = text("StatExtra");
    stat.IsUpgradable = flag("IsUpgradable");
    stat.IncreaseAmountIsPercentageOfBase = flag("IncreaseAmountIsPercentageOfBase");
    // The key test above lets an empty tag through, which is right for a fixed stat; only an
    // upgradable one must name where its increase comes from.
    if (stat.IsUpgradable && stat.IncreaseAmountConfigTag.empty()) {
        fail("IncreaseAmountConfigTag", "an upgradable stat needs the configuration key of its increase");
    }
    return stat;
}

// Copies one skill record field by field; only Stats is nested and goes through ReadStat. Whether
// a class refers to the skill correctly is left to CheckClassSkills, which needs both lists.
Skill ReadSkill(ContentRecord& r) {
    Skill s;
    s.Asset = r.Asset();
    s.SkillType = r.Enum("SkillType", Skill::SkillTypes::FIREBOLT, true);
    // This category later decides which slots may hold the skill: CheckClassSkills accepts Talent
    // only in talent slots and the other categories only in spell slots.
    s.SkillCategory = r.Enum("SkillCategory", Skill::SkillCategories::Spell);
    s.SkillCastType = r.Enum("SkillCastType", Skill::SkillCastTypes::Instant);
    s.SkillElement = r.Enum("SkillElement", Skill::SkillElements::None);
    s.SkillshotType = r.Enum("SkillshotType", Skill::SkillShotTypes::None);
    if (const json* stats = r.Raw("Stats")) {
        if (!stats->is_array()) r.Fail("Stats", "expected an array of stats");
        for (size_t i = 0; i < stats->size(); ++i) s.Stats.push_back(ReadStat(r, (*stats)[i], i));
    }
    s.SkillManaCost = r.Int("SkillManaCost");
    s.SkillRange = r.Float("SkillRange", 8.0f);
    s.SkillProjectileSpeed = r.Float("SkillProjectileSpeed");
    s.SkillRangeAOE = r.Float("SkillRangeAOE");
    s.SkillRangeForSkillshot = r.Float("SkillRangeForSkillshot");
    s.SkillName = r.Text("SkillName");
    s.SkillDesc = r.Text("SkillDesc");
    s.SkillDescBottom = r.Text("SkillDescBottom");
    s.SkillNameColor = r.ColorValue("SkillNameColor");
    s.SkillIcon = r.Text("SkillIcon");
    s.ElementIcon = r.Text("ElementIcon");
    s.HasCooldown = r.Bool("HasCooldown");
    s.NeedActivation = r.Bool("NeedActivation");
    s.CastableInCC = r.Bool("CastableInCC");
    s.CastableInCC_PolyAndFear = r.Bool("CastableInCC_PolyAndFear");
    s.CastOnSelf = r.Bool("CastOnSelf");
    s.CastOnFriendlyTargets = r.Bool("CastOnFriendlyTargets");
    s.IsAOE = r.Bool("IsAOE");
    s.AutoTargetEnemyTargets = r.Bool("AutoTargetEnemyTargets");
    s.AutoTargetFriendlyTargets = r.Bool("AutoTargetFriendlyTargets");
    s.RotatesTowardsTargetImmediately = r.Bool("RotatesTowardsTargetImmediately");
    s.SkillLevelCountsForPower = r.Bool("SkillLevelCountsForPower");
    s.SkillLevelCountsForCooldown = r.Bool("SkillLevelCountsForCooldown");
    s.NotUpgradable = r.Bool("NotUpgradable");
    s.CastableWithNoVisibilty = r.Bool("CastableWithNoVisibilty");
    s.RequiredPlayerLevel = r.Int("RequiredPlayerLevel");
    return s;
}

// The order of reading matters: the slot test in StartingLoadout needs Class, and its permission
// test needs the complete Skills list. Moving the loadout part up would refuse valid records.
ClassData ReadClass(ContentRecord& r) {
    ClassData c;
    c.Asset = r.Asset();
    c.Class = r.Enum("Class", HeroClasses::WIZARD, true);
    if (!IsPlayableClass(c.Class)) r.Fail("Class", "only SHAMAN, WIZARD, PRIEST, WARLOCK and SORCERER are classes");
    c.BodyTexture = r.Text("BodyTexture");
    c.ClassModel = r.Text("ClassModel");
    c.ClassAnimatorController = r.Text("ClassAnimatorController");
    c.RightParticlesJointName = r.Text("RightParticlesJointName");
    c.LeftParticlesJointName = r.Text("LeftParticlesJointName");
    c.ClassName = r.Text("ClassName");
    c.ClassDesc = r.Text("ClassDesc");
    c.ClassDescColor = r.ColorValue("ClassDescColor");
    c.ClassIcon = r.Text("ClassIcon");
    c.ClassIconGrey = r.Text("ClassIconGrey");
    c.HeroPowerIcon = r.Text("HeroPowerIcon");
    // The initial text from ClassData is passed back in as the second argument, so the default
    // wording is kept in one place. HeroPowerDesc does the same.
    c.HeroPowerTitle = r.Text("HeroPowerTitle", c.HeroPowerTitle);
    c.HeroPowerTitleColor = r.ColorValue("HeroPowerTitleColor");
    c.HeroPowerDesc = r.Text("HeroPowerDesc", c.HeroPowerDesc);
    // A hero power may use fewer than three tags, so an empty one is accepted, but a filled one
    // must still be fit to travel.
    c.HeroPowerTag1 = WireKey(r, "HeroPowerTag1", false);
    c.HeroPowerTag2 = WireKey(r, "HeroPowerTag2", false);
    c.HeroPowerTag3 = WireKey(r, "HeroPowerTag3", false);
    if (const json* skills = r.Raw("Skills")) {
        if (!skills->is_array()) r.Fail("Skills", "expected an array of skill type names");
        for (size_t i = 0; i < skills->size(); ++i) {
            const std::string field = "Skills[" + std::to_string(i) + "]";
            const Skill::SkillTypes type = r.EnumFromJson<Skill::SkillTypes>(field.c_str(), (*skills)[i]);
            // A repeated skill is refused at its second position: if entries 0 and 3 are the same,
            // the error names Skills[3].
            if (std::find(c.Skills.begin(), c.Skills.end(), type) != c.Skills.end()) r.Fail(field, "listed twice");
            c.Skills.push_back(type);
        }
    }
    // Each property name is a slot key and each value a skill type name. An entry must pass three
    // tests in turn: the key is a plain number, it is a slot of this class, and the skill is in
    // the class's own list.
    if (const json* loadout = r.Raw("StartingLoadout")) {
        if (!loadout->is_object()) r.Fail("StartingLoadout", "expected an object of slot key to skill type name");
        for (const auto& item : loadout->items()) {
            const std::string field = "StartingLoadout." + item.key();
            int32_t key = 0;
            // all_of is true for an empty range, so the emptiness test is needed to keep an empty
            // key away from stoi. Signs and spaces are refused because only the digits 0 to 9
            // count.
            const bool numeric = !item.key().empty() && std::all_of(item.key().begin(), item.key().end(),
                                                                    [](char ch) { return ch >= '0' && ch <= '9'; });
            // Nine digits give at most 999999999, which fits in int32_t, so the stoi below cannot
            // overflow.
            if (!numeric || item.key().size() > 9) r.Fail(field, "a slot key must be a whole number in decimal");
            key = std::stoi(item.key());
            // Taking off the class part leaves the bare slot. By the formula in the message below,
            // key 203 for class number 2 gives slot 3, while key 103 gives -97 and matches no
            // slot.
            const int32_t slot = key - SlotKey(0, c.Class);
            const bool known = std::find(SPELL_SLOT_IDS.begin(), SPELL_SLOT_IDS.end(), slot) != SPELL_SLOT_IDS.end() ||
                               std::find(TALENT_SLOT_IDS.begin(), TALENT_SLOT_IDS.end(), slot) != TALENT_SLOT_IDS.end();
            if (!known) r.Fail(field, "not a loadout slot of this class (slot identifier + 100 x class number)");
            const Skill::SkillTypes type = r.EnumFromJson<Skill::SkillTypes>(field.c_str(), item.value());
            // This test also protects CheckClassSkills, which looks up loadout skills without a
            // null test because every one of them is known to be in Skills.
            if (std::find(c.Skills.begin(), c.Skills.end(), type) == c.Skills.end()) {
                r.Fail(field, "the class may not use " + EnumText(type));
            }
            c.StartingLoadout[key] = type;
        }
    }
    return c;
}

// Reads one shop product. The kind flags are independent fields, and two of them change the
// checks: IsChest demands a ChestID, and IsDailyDeal lifts the rule on the product name.
ProductData ReadProduct(ContentRecord& r) {
    ProductData p;
    p.Asset = r.Asset();
    p.ID = r.RequiredInt("ID");
    p.LocalizedName = r.Text("LocalizedName");
    p.CardDescLocalized = r.Text("CardDescLocalized");
    p.Icon = r.Text("Icon");
    p.TitleTextColor = r.ColorValue("TitleTextColor");
    p.ChestID = r.Text("ChestID");
    p.CostSoftCurrency = r.Int("CostSoftCurrency");
    p.CostHardCurrency = r.Int("CostHardCurrency");
    p.InAppAmount = r.Int("InAppAmount");
    p.BonusAmount = r.Int("BonusAmount");
    p.IsPotion = r.Bool("IsPotion");
    p.IsGoldPack = r.Bool("IsGoldPack");
    p.IsSkill = r.Bool("IsSkill");
    p.IsChest = r.Bool("IsChest");
    p.IsDailyDeal = r.Bool("IsDailyDeal");
    p.Rarity = r.Enum("Rarity", ProductData::RarityTypes::Common);
    // Only the presence of a chest kind is tested here, so the message concerns this record alone.
    if (p.IsChest && p.ChestID.empty()) r.Fail("ChestID", "a chest product names its chest kind");
    // Deal placeholders are never sent; every other product name travels in purchases and chest contents.
    if (!p.IsDailyDeal && !ContentLoader::IsWireSafeKey(p.ProductName())) {
        r.Fail("Asset", "\"" + p.ProductName() + "\" cannot travel as a product name");
    }
    return p;
}

QuestData ReadQuest(ContentRecord& r) {
    QuestData q;
    // A quest has no separate ID field: its asset name is its identity, which is why CheckKeys
    // compares ID but reports the field as Asset.
    q.ID = r.Asset();
    q.Title = r.Text("Title");
    q.Desc = r.Text("Desc");
    q.AmountToReach = r.Int("AmountToReach");
    q.RewardPoints = r.Int("RewardPoints");
    q.RewardGold = r.Int("RewardGold");
    return q;
}

RankData ReadRank(ContentRecord& r) {
    RankData k;
    k.Asset = r.Asset();
    k.ID = r.RequiredInt("ID");
    k.RankNameColor = r.ColorValue("RankNameColor");
    k.RankIcon = r.Text("RankIcon");
    k.RankName = r.Text("RankName");
    k.RankRatingReq = r.Text("RankRatingReq");
    return k;
}

TierData ReadTier(ContentRecord& r) {
    TierData t;
    t.Asset = r.Asset();
    t.GameplayType = r.Enum("GameplayType", GameplayTypes::Invalid, true);
    // Invalid is a real enumerator, so a record could name it; it is also the fallback value
    // passed above. Both cases must be stopped, as the mode is the tier's unique key.
    if (t.GameplayType == GameplayTypes::Invalid) r.Fail("GameplayType", "Invalid is not a game mode");
    t.TierIcon = r.Text("TierIcon");
    t.TierSnip = r.Text("TierSnip");
    t.StripeColor = r.ColorValue("StripeColor");
    t.DisabledStripeColor = r.ColorValue("DisabledStripeColor");
    t.SnipEnabledColor = r.ColorValue("SnipEnabledColor");
    t.SnipDisabledColor = r.ColorValue("SnipDisabledColor");
    t.LocalizedTitle = r.Text("LocalizedTitle");
    t.LocalizedDesc = r.Text("LocalizedDesc");
    // Unlike the hero power tags, the unlock key is mandatory: an empty one is refused.
    t.UnlockTag = WireKey(r, "UnlockTag", true);
    t.IsRanked = r.Bool("IsRanked");
    t.PopulationMin = r.Int("PopulationMin");
    t.PopulationMax = r.Int("PopulationMax");
    // Equal bounds are allowed, so 4 and 4 pass while a minimum of 4 with a maximum of 3 fails.
    if (t.PopulationMax < t.PopulationMin) r.Fail("PopulationMax", "must not be below PopulationMin");
    t.IsComingSoon = r.Bool("IsComingSoon");
    return t;
}

TimedChestData ReadChest(ContentRecord& r) {
    TimedChestData c;
    c.Asset = r.Asset();
    // The chest's key must be filled in, must be able to travel, and is later checked for repeats
    // by CheckKeys.
    c.ID = WireKey(r, "ID", true);
    c.LocalizedName = r.Text("LocalizedName");
    c.ChestNameForModel = r.Text("ChestNameForModel");
    c.OpenSoundName = r.Text("OpenSoundName");
    c.ShowSoundName = r.Text("ShowSoundName");
    c.Icon = r.Text("Icon");
    c.GoldAmount = r.Int("GoldAmount");
    c.CommonsAmount = r.Int("CommonsAmount");
    c.RaresAmount = r.Int("RaresAmount");
    c.EpicsAmount = r.Int("EpicsAmount");
    c.RewardTextColor = r.ColorValue("RewardTextColor");
    return c;
}

// Keys must be unique within a list; the error names the later record.
template <typename Record, typename Key>
void CheckUnique(const std::vector<Record>& kRecords, const std::string& strFile, const char* szField,
                 const std::function<Key(const Record&)>& fnKey,
                 const std::function<std::string(const Record&)>& fnName) {
    std::set<Key> seen;
    for (size_t i = 0; i < kRecords.size(); ++i) {
        // insert reports false when the key is already in the set. The record number counts from
        // 1, so a clash at index 4 is named "5 (asset)".
        if (!seen.insert(fnKey(kRecords[i])).second) {
            throw ContentError(strFile, std::to_string(i + 1) + " (" + fnName(kRecords[i]) + ")", szField,
                               "the key is used by an earlier record");
        }
    }
}

// Lists what identifies a record in each file. Key and record types are spelled out because
// lambdas cannot be deduced into std::function parameters. The file and field names only feed the
// error text, so they must be kept in step with Load and the readers.
void CheckKeys(const GameContent& kContent) {
    CheckUnique<ClassData, HeroClasses>(
        kContent.ClassDataList, "classes.json", "Class", [](const ClassData& c) { return c.Class; },
        [](const ClassData& c) { return c.Asset; });
    CheckUnique<Skill, Skill::SkillTypes>(
        kContent.SkillsList, "skills.json", "SkillType", [](const Skill& s) { return s.SkillType; },
        [](const Skill& s) { return s.Asset; });
    // Skills and products are each checked twice, since they are identified both by a type or
    // number and by their product name; two records may differ in one and still clash in the
    // other.
    CheckUnique<Skill, std::string>(
        kContent.SkillsList, "skills.json", "Asset", [](const Skill& s) { return s.ProductName(); },
        [](const Skill& s) { return s.Asset; });
    CheckUnique<ProductData, int32_t>(
        kContent.ProductsList, "products.json", "ID", [](const ProductData& p) { return p.ID; },
        [](const ProductData& p) { return p.Asset; });
    CheckUnique<ProductData, std::string>(
        kContent.ProductsList, "products.json", "Asset", [](const ProductData& p) { return p.ProductName(); },
        [](const ProductData& p) { return p.Asset; });
    CheckUnique<QuestData, std::string>(
        kContent.QuestsDataList, "quests.json", "Asset", [](const QuestData& q) { return q.ID; },
        [](const QuestData& q) { return q.ID; });
    CheckUnique<RankData, std::string>(
        kContent.RanksList, "ranks.json", "Asset", [](const RankData& k) { return k.Asset; },
        [](const RankData& k) { return k.Asset; });
    CheckUnique<TierData, GameplayTypes>(
        kContent.TiersList, "tiers.json", "GameplayType", [](const TierData& t) { return t.GameplayType; },
        [](const TierData& t) { return t.Asset; });
    CheckUnique<TimedChestData, std::string>(
        kContent.TimedChestsList, "chests.json", "ID", [](const TimedChestData& c) { return c.ID; },
        [](const TimedChestData& c) { return c.Asset; });
}

// A class may only use skills that exist, and talents belong in talent slots.
void CheckClassSkills(const GameContent& kContent) {
    for (size_t i = 0; i < kContent.ClassDataList.size(); ++i) {
        const ClassData& data = kContent.ClassDataList[i];
        const std::string record = std::to_string(i + 1) + " (" + data.Asset + ")";
        // Searches the skill list from the start and returns a pointer into kContent, or null when
        // no skill has that type.
        const auto find = [&](Skill::SkillTypes eType) -> const Skill* {
            for (const Skill& skill : kContent.SkillsList) {
                if (skill.SkillType == eType) return &skill;
            }
            return nullptr;
        };
        // This loop must finish before the loadout is examined: it proves that each skill the
        // class lists has a record.
        for (size_t k = 0; k < data.Skills.size(); ++k) {
            if (!find(data.Skills[k])) {
                throw ContentError("classes.json", record, "Skills[" + std::to_string(k) + "]",
                                   EnumText(data.Skills[k]) + " has no record in skills.json");
            }
        }
        for (const auto& [key, type] : data.StartingLoadout) {
            const bool talentSlot = key - SlotKey(0, data.Class) >= TALENT_SLOTS_START;
            // The result of find is used without a null test. That holds because ReadClass admits
            // only loadout skills from the class's Skills, and the loop above found all of those.
            const bool talent = find(type)->SkillCategory == Skill::SkillCategories::Talent;
            // The two flags must agree. A talent below TALENT_SLOTS_START and a spell at or above
            // it are both refused, and the talent flag alone tells which message fits.
            if (talentSlot != talent) {
                throw ContentError("classes.json", record, "StartingLoadout." + std::to_string(key),
                                   talent ? "a talent in a spell slot" : "a spell in a talent slot");
            }
        }
    }
}

}  // namespace

// Refuses a key containing any one of the listed characters, so "gold_bonus" fails and "GoldBonus"
// passes. An empty key passes too; callers that need a value test for that themselves.
bool ContentLoader::IsWireSafeKey(std::string_view strKey) {
    return strKey.find_first_of("_-${}:!|=") == std::string_view::npos;
}

// Loads everything or nothing: an error leaves through an exception, so a partly filled
// GameContent never reaches the caller. A new list needs a reader, a line here and, if it has a
// key, an entry in CheckKeys.
GameContent ContentLoader::Load(const std::filesystem::path& kFolder) {
    GameContent content;
    content.ProductsList = ReadList<ProductData>(kFolder, "products.json", "ProductsList", ReadProduct);
    content.QuestsDataList = ReadList<QuestData>(kFolder, "quests.json", "QuestsDataList", ReadQuest);
    content.RanksList = ReadList<RankData>(kFolder, "ranks.json", "RanksList", ReadRank);
    content.TimedChestsList = ReadList<TimedChestData>(kFolder, "chests.json", "TimedChestsList", ReadChest);
    content.TiersList = ReadList<TierData>(kFolder, "tiers.json", "TiersList", ReadTier);
    content.SkillsList = ReadList<Skill>(kFolder, "skills.json", "SkillsList", ReadSkill);
    content.ClassDataList = ReadList<ClassData>(kFolder, "classes.json", "ClassDataList", ReadClass);
    // The checks across records wait until all lists are read, because CheckClassSkills needs
    // classes and skills together.
    CheckKeys(content);
    CheckClassSkills(content);
    return content;
}

}  // namespace vornith
