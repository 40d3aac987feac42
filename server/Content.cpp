/*
 * Turns the authored JSON files of a content folder into one checked, cross-linked Content value.
 * Load reads config.json first, then skills, classes, products, quests, chests and tiers; skills
 * must come before classes and products, because both are checked against what the skill records
 * gave. ListFile parses a file and hands out one Record per array entry, and Record reads typed
 * fields and throws ContentError at the first bad one. Everything is gathered in a local value, so
 * a failure leaves no half-filled Content behind. Afterwards the Find methods answer from the
 * filled containers.
 */
#include "server/Content.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <type_traits>
#include <utility>

#include "net/Protocol.h"
#include "server/TextRules.h"

namespace vornith::server {

namespace {

using Json = nlohmann::json;

constexpr EnumEntry<int32_t> RARITY_NAMES[] = {{0, "Common"}, {1, "Rare"}, {2, "Epic"}, {3, "Legendary"}};

// Slot keys are the slot identifier + 100 x the class number, so within each thousand the identifiers stay below
// 100 (spells from 0, talents from 5000) or two classes' keys would meet.
constexpr int32_t CLASS_KEY_STEP = 100;
// Load tests this bound, and that the slot is not negative, before it calls IsSlotKeyOf, so the
// subtraction there works on a small number.
constexpr int32_t MAX_SLOT_KEY = 99999;
// Skill numbers beyond this are authoring mistakes, and would overflow what is computed from them.
constexpr double MAX_SKILL_NUMBER = 1e6;

// Takes the class part off and wants less than 100 left within the thousand. For class number 2,
// key 5203 leaves 5003, and 5003 % 1000 = 3, so it belongs; key 303 leaves 103 and is refused. A
// key below the class's offset goes negative and needs the first test, because % keeps the sign:
// -97 % 1000 is -97, which would pass the second.
bool IsSlotKeyOf(int32_t iKey, int32_t iClass) {
    const int32_t identifier = iKey - CLASS_KEY_STEP * iClass;
    return identifier >= 0 && identifier % 1000 < CLASS_KEY_STEP;
}

// One record of a list file, with errors that say where it is.
class Record {
public:
    // Keeps a reference to the JSON object, not a copy, so a Record must not outlive the ListFile
    // whose tree it reads.
    Record(std::string strWhere, const Json& kObject) : m_strWhere(std::move(strWhere)), m_kObject(kObject) {}

    // Appends to the location, so call it once, as soon as the asset is known: errors before it
    // give just the list index, errors after it read like "SkillsList[3] (Frost_Bolt)".
    void Name(const std::string& strAsset) { m_strWhere += " (" + strAsset + ")"; }
    const std::string& Where() const { return m_strWhere; }

    [[noreturn]] void Fail(std::string_view strField, std::string_view strWhat) const {
        throw ContentError(m_strWhere + ": field \"" + std::string(strField) + "\": " + std::string(strWhat));
    }
    [[noreturn]] void Fail(std::string_view strWhat) const {
        throw ContentError(m_strWhere + ": " + std::string(strWhat));
    }

    // Null means the key is absent. A key written with the JSON value null is still found, so the
    // typed readers reject it instead of taking their default.
    const Json* Find(std::string_view strField) const {
        const auto it = m_kObject.find(strField);
        return it == m_kObject.end() ? nullptr : &*it;
    }

    const Json& Required(std::string_view strField) const {
        const Json* value = Find(strField);
        if (!value) Fail(strField, "missing");
        return *value;
    }

    int32_t Int(std::string_view strField) const { return ToInt(strField, Required(strField)); }

    int32_t IntOr(std::string_view strField, int32_t iDefault) const {
        const Json* value = Find(strField);
        return value ? ToInt(strField, *value) : iDefault;
    }

    bool BoolOr(std::string_view strField, bool bDefault) const {
        const Json* value = Find(strField);
        if (!value) return bDefault;
        if (!value->is_boolean()) Fail(strField, "expected true or false");
        return value->get<bool>();
    }

    float FloatOr(std::string_view strField, float fDefault) const {
        const Json* value = Find(strField);
        if (!value) return fDefault;
        if (!value->is_number()) Fail(strField, "expected a number");
        const double number = value->get<double>();
        // Written as a negated <= so that a NaN, for which every comparison is false, would be
        // refused as well. Exactly 1000000 still passes.
        if (!(std::fabs(number) <= MAX_SKILL_NUMBER)) Fail(strField, "out of range");
        return static_cast<float>(number);
    }

    // Text that may be empty or missing.
    std::string TextOr(std::string_view strField) const {
        const Json* value = Find(strField);
        if (!value) return {};
        if (!value->is_string()) Fail(strField, "expected text");
        return value->get<std::string>();
    }

    std::string Text(std::string_view strField) const {
        const Json& value = Required(strField);
        if (!value.is_string()) Fail(strField, "expected text");
        const std::string text = value.get<std::string>();
        if (text.empty()) Fail(strField, "empty");
        return text;
    }

    // A plain identifier that travels inside nested lists.
    std::string PlainName(std::string_view strField) const {
        const std::string text = Text(strField);
        if (!text::IsPlainName(text)) Fail(strField, "\"" + text + "\" must hold only ASCII letters and digits");
        return text;
    }

    // An enumeration given by its name or its number.
    template <typename E>
    E Enum(std::string_view strField, std::span<const EnumEntry<E>> kNames,
           std::optional<std::type_identity_t<E>> eDefault = std::nullopt) const {
        // The default stands in for a missing field alone; a name or number that is present but
        // not in the table fails, so a typing error cannot pass as the default. With RARITY_NAMES,
        // "Epic" and 2 both give 2, while "epic" and 7 are refused.
        const Json* value = Find(strField);
        if (!value) {
            if (eDefault) return *eDefault;
            Fail(strField, "missing");
        }
        if (value->is_string()) {
            const std::string name = value->get<std::string>();
            for (const auto& entry : kNames) {
                if (entry.Name == name) return entry.Value;
            }
            Fail(strField, "unknown name \"" + name + "\"");
        }
        const int32_t number = ToInt(strField, *value);
        for (const auto& entry : kNames) {
            if (static_cast<int32_t>(entry.Value) == number) return entry.Value;
        }
        Fail(strField, "unknown value " + std::to_string(number));
    }

    // A skill type by its name ("FROSTBOLT") or its number.
    int32_t SkillType(std::string_view strField) const {
        const Json& value = Required(strField);
        // The starting value has no meaning: it is either overwritten by a successful conversion
        // or dropped when Fail throws. For a number, the conversion serves as the check and the
        // number itself is returned.
        SkillTypes eType = SkillTypes::FIREBOLT;
        if (value.is_string()) {
            if (!TryParseEnum(value.get<std::string>(), eType)) {
                Fail(strField, "unknown skill type \"" + value.get<std::string>() + "\"");
            }
            return static_cast<int32_t>(eType);
        }
        const int32_t type = ToInt(strField, value);
        if (!TryEnumFromNumber(type, eType)) Fail(strField, "not a known skill type");
        return type;
    }

private:
    // A number the parser stored as floating point matches neither branch and reaches Fail, so 3.0
    // is refused although it is whole.
    int32_t ToInt(std::string_view strField, const Json& value) const {
        if (value.is_number_integer()) {
            const auto number = value.get<int64_t>();
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(number);
            }
        } else if (value.is_number_unsigned()) {
            const auto number = value.get<uint64_t>();
            if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                return static_cast<int32_t>(number);
            }
        }
        Fail(strField, "expected a whole number that fits 32 bits");
    }

    std::string m_strWhere;
    const Json& m_kObject;
};

// A list file: one object holding one array of record objects under the list's name.
class ListFile {
public:
    // Opens, parses and finds the list in one go, so a constructed ListFile has a valid m_pRecords
    // and the other methods need no null check. A missing file, broken JSON and a wrong outer
    // shape each get their own message.
    ListFile(const std::filesystem::path& dir, const char* szFile, const char* szList) : m_strList(szList) {
        const std::filesystem::path path = dir / szFile;
        m_strWhere = path.string();
        std::ifstream in(path, std::ios::binary);
        if (!in) throw ContentError(m_strWhere + ": cannot be read");
        try {
            m_kRoot = Json::parse(in);
        } catch (const Json::exception& e) {
            throw ContentError(m_strWhere + ": not valid JSON: " + e.what());
        }
        // A root that is not an object is sent to the same end() result as a missing list, so one
        // test covers both.
        const auto it = m_kRoot.is_object() ? m_kRoot.find(szList) : m_kRoot.end();
        if (it == m_kRoot.end() || !it->is_array()) {
            throw ContentError(m_strWhere + ": expected an object holding the array \"" + m_strList + "\"");
        }
        m_pRecords = &*it;
    }

    size_t Size() const { return m_pRecords->size(); }

    // The index is not checked, so callers must stay below Size(). The entry must be an object
    // before a Record is made of it, because Record looks its fields up by key.
    Record At(size_t i) const {
        const Json& object = (*m_pRecords)[i];
        std::string where = m_strWhere + ": " + m_strList + "[" + std::to_string(i) + "]";
        if (!object.is_object()) throw ContentError(where + ": expected an object");
        return Record(std::move(where), object);
    }

    [[noreturn]] void Fail(const std::string& strWhat) const { throw ContentError(m_strWhere + ": " + strWhat); }

private:
    std::string m_strWhere;
    std::string m_strList;
    Json m_kRoot;
    // Points into m_kRoot, so it holds only as long as this object's tree does; a copied ListFile
    // would still point into the tree of the original.
    const Json* m_pRecords = nullptr;
};

// The combat fields of a skill record; the client's defaults where a field is missing.
void ReadCombatFields(const Record& r, SkillRecord& skill) {
    // Fields may be left out here, but one that is present must have the right type and range. In
    // a stat entry StatType is the exception: it has no default and must be given.
    skill.CastType = r.Enum("SkillCastType", EnumInfo<SkillCastTypes>::Entries(), SkillCastTypes::Instant);
    skill.SkillshotType = r.Enum("SkillshotType", EnumInfo<SkillShotTypes>::Entries(), SkillShotTypes::None);
    skill.Element = r.Enum("SkillElement", EnumInfo<SkillElements>::Entries(), SkillElements::None);
    skill.ManaCost = r.IntOr("SkillManaCost", 0);
    if (skill.ManaCost < 0) r.Fail("SkillManaCost", "negative");
    // Passes the record's own initial value as the default, so the 8.0 in SkillRecord is the one
    // place that sets it.
    skill.Range = r.FloatOr("SkillRange", skill.Range);
    skill.RangeAOE = r.FloatOr("SkillRangeAOE", 0.0f);
    skill.RangeForSkillshot = r.FloatOr("SkillRangeForSkillshot", 0.0f);
    skill.HasCooldown = r.BoolOr("HasCooldown", false);
    skill.NeedActivation = r.BoolOr("NeedActivation", false);
    skill.CastableInCC = r.BoolOr("CastableInCC", false);
    skill.CastableInCC_PolyAndFear = r.BoolOr("CastableInCC_PolyAndFear", false);
    skill.CastOnSelf = r.BoolOr("CastOnSelf", false);
    skill.CastOnFriendlyTargets = r.BoolOr("CastOnFriendlyTargets", false);
    skill.IsAOE = r.BoolOr("IsAOE", false);
    const Json* stats = r.Find("Stats");
    if (!stats) return;
    if (!stats->is_array()) r.Fail("Stats", "expected an array of stats");
    for (size_t i = 0; i < stats->size(); ++i) {
        const Json& object = (*stats)[i];
        if (!object.is_object()) r.Fail("Stats", "expected stat objects");
        // Extends the skill's location, so an error inside a stat names both the skill and the
        // stat's index, as in "SkillsList[3] (Frost_Bolt): Stats[0]".
        const Record stat(r.Where() + ": Stats[" + std::to_string(i) + "]", object);
        SkillStatRecord record;
        record.Type = stat.Enum("StatType", EnumInfo<SkillStatTypes>::Entries());
        record.Base = stat.FloatOr("StatAmountBase", 0.0f);
        record.IncreaseTag = stat.TextOr("IncreaseAmountConfigTag");
        record.PercentageOfBase = stat.BoolOr("IncreaseAmountIsPercentageOfBase", false);
        skill.Stats.push_back(std::move(record));
    }
}

}  // namespace

const SkillStatRecord* SkillRecord::FindStat(SkillStatTypes eType) const {
    // Loading does not reject two stats of one type, so file order decides which one is found. The
    // pointer goes into Stats and is good until that vector changes.
    for (const SkillStatRecord& stat : Stats) {
        if (stat.Type == eType) return &stat;
    }
    return nullptr;
}

Content Content::Load(const std::filesystem::path& dir) {
    if (!std::filesystem::is_directory(dir)) throw ContentError(dir.string() + ": content folder not found");
    Content c;
    c.m_kConfig = ConfigTable::Load(dir / "config.json");

    const ListFile skills(dir, "skills.json", "SkillsList");
    // From product name to skill type. It is needed during loading alone, to tie each card product
    // to its skill further down.
    std::map<std::string, int32_t> skillsByProduct;
    for (size_t i = 0; i < skills.Size(); ++i) {
        Record r = skills.At(i);
        SkillRecord skill;
        skill.Asset = r.Text("Asset");
        r.Name(skill.Asset);
        skill.SkillType = r.SkillType("SkillType");
        skill.Category = r.Enum("SkillCategory", EnumInfo<SkillCategories>::Entries());
        skill.RequiredPlayerLevel = r.IntOr("RequiredPlayerLevel", 0);
        skill.ProductName = SkillProductName(skill.Asset);
        ReadCombatFields(r, skill);
        // The product name is tested rather than the asset, because the asset may hold '_' and the
        // derived name must not.
        if (!text::IsPlainName(skill.ProductName)) r.Fail("Asset", "must hold only ASCII letters, digits and '_'");
        // Both duplicate tests must come before the emplace below, which would silently keep the
        // earlier skill and drop this one.
        if (c.m_kSkills.count(skill.SkillType)) r.Fail("SkillType", "used by an earlier record");
        if (!skillsByProduct.emplace(skill.ProductName, skill.SkillType).second) {
            r.Fail("Asset", "gives the same product name as an earlier record");
        }
        c.m_kSkills.emplace(skill.SkillType, std::move(skill));
    }

    const ListFile classes(dir, "classes.json", "ClassDataList");
    // Collects the classes by number first, so their order in the file does not matter and
    // duplicates and gaps can be found.
    std::map<int32_t, ClassRecord> byClass;
    for (size_t i = 0; i < classes.Size(); ++i) {
        Record r = classes.At(i);
        ClassRecord cls;
        cls.Asset = r.Text("Asset");
        r.Name(cls.Asset);
        const HeroClasses eClass = r.Enum("Class", EnumInfo<HeroClasses>::Entries());
        if (!IsPlayableClass(eClass)) r.Fail("Class", "only SHAMAN, WIZARD, PRIEST, WARLOCK and SORCERER are classes");
        cls.Class = static_cast<int32_t>(eClass);
        const Json& skillNames = r.Required("Skills");
        if (!skillNames.is_array()) r.Fail("Skills", "expected an array of skill type names");
        // The class's skill types as a set: it filters repeated names here and decides below what
        // the loadout may hold.
        std::set<int32_t> allowed;
        for (const Json& name : skillNames) {
            if (!name.is_string()) r.Fail("Skills", "expected skill type names");
            SkillTypes eType = SkillTypes::FIREBOLT;
            if (!TryParseEnum(name.get<std::string>(), eType)) {
                r.Fail("Skills", "unknown skill type \"" + name.get<std::string>() + "\"");
            }
            const int32_t type = static_cast<int32_t>(eType);
            // Because each listed skill is known to exist, the m_kSkills.at() in the loadout loop
            // cannot throw.
            if (!c.m_kSkills.count(type)) r.Fail("Skills", "\"" + name.get<std::string>() + "\" is not in SkillsList");
            // A repeated name is skipped without an error; Skills keeps the order in which the
            // names first appear.
            if (allowed.insert(type).second) cls.Skills.push_back(type);
        }
        const Json& loadout = r.Required("StartingLoadout");
        if (!loadout.is_object()) r.Fail("StartingLoadout", "expected an object of slot to skill type name");
        for (const auto& [slotText, name] : loadout.items()) {
            int32_t slot = -1;
            // from_chars reports overflow through ec but stops quietly at the first character that
            // is not a digit, so ptr must also have reached the end: "12a" parses as 12 and is
            // refused for what is left. It accepts a minus sign, hence the separate test for
            // negatives.
            const auto parsed = std::from_chars(slotText.data(), slotText.data() + slotText.size(), slot);
            if (parsed.ec != std::errc() || parsed.ptr != slotText.data() + slotText.size() || slot < 0 ||
                slot > MAX_SLOT_KEY || !IsSlotKeyOf(slot, cls.Class)) {
                r.Fail("StartingLoadout", "slot \"" + slotText + "\" is not a slot key of class " + EnumText(eClass) +
                                              " (slot identifier + 100 x class number)");
            }
            SkillTypes eType = SkillTypes::FIREBOLT;
            // The order matters: the text is taken only once the value is known to be a string,
            // and eType is looked up only after parsing has set it.
            if (!name.is_string() || !TryParseEnum(name.get<std::string>(), eType) ||
                !allowed.count(static_cast<int32_t>(eType))) {
                r.Fail("StartingLoadout", "slot " + slotText + " must name one of the class's Skills");
            }
            const SkillRecord& skill = c.m_kSkills.at(static_cast<int32_t>(eType));
            // Only the Spell category is held to level 1; a skill of another category may sit in
            // the loadout whatever level it requires.
            if (skill.Category == SkillCategories::Spell && skill.RequiredPlayerLevel > 1) {
                r.Fail("StartingLoadout", "slot " + slotText + " holds " + skill.Asset + ", which needs level " +
                                              std::to_string(skill.RequiredPlayerLevel) +
                                              ": a new player could not cast it");
            }
            cls.StartingLoadout[slot] = static_cast<int32_t>(eType);
        }
        if (cls.StartingLoadout.empty()) r.Fail("StartingLoadout", "empty");
        if (!byClass.emplace(cls.Class, std::move(cls)).second) r.Fail("Class", "used by an earlier record");
    }
    // Walks the class numbers from SHAMAN to SORCERER and wants a record for each, so m_kClasses
    // comes out ordered and without gaps: class number n sits at index n minus SHAMAN's number.
    for (int32_t cls = static_cast<int32_t>(HeroClasses::SHAMAN); cls <= static_cast<int32_t>(HeroClasses::SORCERER);
         ++cls) {
        if (!byClass.count(cls)) classes.Fail("no record for class " + EnumText(static_cast<HeroClasses>(cls)));
        c.m_kClasses.push_back(std::move(byClass[cls]));
    }

    const ListFile products(dir, "products.json", "ProductsList");
    std::set<int32_t> productIds;
    std::set<std::string> productNames;
    for (size_t i = 0; i < products.Size(); ++i) {
        Record r = products.At(i);
        ProductRecord p;
        p.Asset = r.Text("Asset");
        r.Name(p.Asset);
        p.ID = r.Int("ID");
        p.IsSkill = r.BoolOr("IsSkill", false);
        p.IsDailyDeal = r.BoolOr("IsDailyDeal", false);
        // The span is spelled out because the template cannot deduce its type from a plain array.
        // A missing rarity becomes 0, "Common".
        p.Rarity = r.Enum("Rarity", std::span<const EnumEntry<int32_t>>(RARITY_NAMES), 0);
        p.ProductName = p.IsSkill ? p.Asset + "xp" : p.Asset;
        if (!productIds.insert(p.ID).second) r.Fail("ID", "used by an earlier record");
        // Uniqueness is tested on the final name, so a plain product "frostboltxp" clashes with a
        // card product whose asset is "frostbolt". It also means that a skill gets at most one
        // card product.
        if (!productNames.insert(p.ProductName).second) r.Fail("Asset", "used by an earlier record");
        if (p.IsSkill) {
            const auto skill = skillsByProduct.find(p.ProductName);
            if (skill == skillsByProduct.end()) {
                r.Fail("Asset", "card product \"" + p.ProductName +
                                    "\" matches no skill (a skill's cards are named after its asset in lower case "
                                    "without '_', then \"xp\")");
            }
            // Stores the position this product is about to take: with four products already in the
            // list it is 4, and the push_back at the end of the loop puts it there. Nothing may be
            // added or skipped in between. An index stays right when the vector grows, which a
            // pointer would not.
            c.m_kSkillProducts[skill->second] = c.m_kProducts.size();
        }
        if (p.IsDailyDeal) {
            // Cuts at the first '_' only: "deal_left" gives "left", while "deal_a_b" gives "a_b",
            // which is not plain and is refused.
            const size_t cut = p.Asset.find('_');
            const std::string slot = cut == std::string::npos ? std::string() : p.Asset.substr(cut + 1);
            if (!text::IsPlainName(slot)) r.Fail("Asset", "a deal placeholder is named prefix_slot, slot plain");
            // Several placeholders may share a slot; it is listed once, at its first appearance.
            if (std::find(c.m_kDealSlots.begin(), c.m_kDealSlots.end(), slot) == c.m_kDealSlots.end()) {
                c.m_kDealSlots.push_back(slot);
            }
        }
        c.m_kProducts.push_back(std::move(p));
    }

    const ListFile quests(dir, "quests.json", "QuestsDataList");
    std::set<std::string> questIds;
    for (size_t i = 0; i < quests.Size(); ++i) {
        Record r = quests.At(i);
        QuestRecord q;
        q.ID = r.PlainName("Asset");
        r.Name(q.ID);
        q.AmountToReach = r.Int("AmountToReach");
        q.RewardPoints = r.IntOr("RewardPoints", 0);
        q.RewardGold = r.IntOr("RewardGold", 0);
        if (q.AmountToReach < 1) r.Fail("AmountToReach", "must be at least 1");
        // Uses the Fail without a field name, since either of the two rewards may be the negative
        // one.
        if (q.RewardPoints < 0 || q.RewardGold < 0) r.Fail("rewards must not be negative");
        if (!questIds.insert(q.ID).second) r.Fail("Asset", "used by an earlier record");
        c.m_kQuests.push_back(std::move(q));
    }
    if (c.m_kQuests.size() < 3) quests.Fail("needs at least three quests: a player always has three");

    const ListFile chests(dir, "chests.json", "TimedChestsList");
    for (size_t i = 0; i < chests.Size(); ++i) {
        Record r = chests.At(i);
        ChestRecord chest;
        chest.ID = r.PlainName("ID");
        r.Name(chest.ID);
        // Searches the chests loaded so far, so it has to run before this one is added.
        if (c.HasChest(chest.ID)) r.Fail("ID", "used by an earlier record");
        c.m_kChests.push_back(std::move(chest));
    }
    if (c.m_kChests.empty()) chests.Fail("needs at least one chest kind");

    const ListFile tiers(dir, "tiers.json", "TiersList");
    for (size_t i = 0; i < tiers.Size(); ++i) {
        Record r = tiers.At(i);
        TierRecord tier;
        // The asset must be present and not empty, but it is used for error messages alone and is
        // not kept in the TierRecord.
        r.Name(r.Text("Asset"));
        tier.Mode = r.Enum("GameplayType", EnumInfo<GameplayTypes>::Entries());
        if (tier.Mode == GameplayTypes::Invalid) r.Fail("GameplayType", "Invalid is not a mode");
        // Keeps one tier per mode, so the first match FindTier meets is also the only one. No
        // minimum is asked of this list, so FindTier may return null for a valid mode.
        if (c.FindTier(tier.Mode)) r.Fail("GameplayType", "used by an earlier record");
        if (const Json* tag = r.Find("UnlockTag")) {
            if (!tag->is_string()) r.Fail("UnlockTag", "expected text");
            tier.UnlockTag = tag->get<std::string>();
        }
        tier.IsRanked = r.BoolOr("IsRanked", false);
        tier.IsComingSoon = r.BoolOr("IsComingSoon", false);
        c.m_kTiers.push_back(std::move(tier));
    }
    return c;
}

// The pointer goes into this Content's map, so it must not be kept longer than the Content itself.
const SkillRecord* Content::FindSkill(int32_t iType) const {
    const auto it = m_kSkills.find(iType);
    return it == m_kSkills.end() ? nullptr : &it->second;
}

const ProductRecord* Content::FindSkillProduct(int32_t iSkillType) const {
    const auto it = m_kSkillProducts.find(iSkillType);
    // Turns the stored index into a pointer into m_kProducts; Load makes sure that each stored
    // index has its product.
    return it == m_kSkillProducts.end() ? nullptr : &m_kProducts[it->second];
}

bool Content::HasChest(const std::string& strID) const {
    return std::any_of(m_kChests.begin(), m_kChests.end(), [&](const ChestRecord& c) { return c.ID == strID; });
}

const TierRecord* Content::FindTier(GameplayTypes eMode) const {
    const auto it =
        std::find_if(m_kTiers.begin(), m_kTiers.end(), [eMode](const TierRecord& t) { return t.Mode == eMode; });
    return it == m_kTiers.end() ? nullptr : &*it;
}

}  // namespace vornith::server
