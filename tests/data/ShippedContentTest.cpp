/*
 * Validates the real content directory by cross-checking its records with each other and with the
 * server's config.json. The fixture loads and indexes the content, then parses the configuration,
 * and the tests walk enums and record lists to find references that lead nowhere. Several lookups
 * return a fallback record for an unknown key, so the tests compare the key of the result with the
 * one they asked for. The last tests cover the configuration's text form, starting loadouts and
 * the consistency of skill records.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "TestContent.h"
#include "data/ContentLoader.h"
#include "data/LoadoutSlots.h"
#include "data/PlayerData.h"

namespace vornith::test {

using nlohmann::json;

// The content the client ships with, loaded and indexed, beside the server's configuration table.
class ShippedContentTest : public ::testing::Test {
protected:
    ShippedContentTest() : m_kManager(ContentLoader::Load(VORNITH_CONTENT_DIR)) {
        // Builds the indexes that the lookups need, so it has to run before any test body.
        m_kManager.Data.LoadStaticData();
        std::ifstream in(std::string(VORNITH_CONTENT_DIR) + "/config.json");
        // A missing or malformed file makes parse throw, which fails the test before its body
        // runs.
        m_kConfig = json::parse(in);
    }

    void ExpectNumberKey(const std::string& strKey, const std::string& strWho) {
        // ASSERT leaves only this helper, not the calling test. It has to come first, because
        // operator[] on a missing key would insert a null entry into m_kConfig.
        ASSERT_TRUE(m_kConfig.contains(strKey)) << strWho << " names the configuration key \"" << strKey << "\"";
        EXPECT_TRUE(m_kConfig[strKey].is_number()) << strKey;
    }

    GameData& Data() { return m_kManager.Data; }
    PlayerData& Player() { return m_kManager.Profile.Player(); }

    RecordingManager m_kManager;
    json m_kConfig;
};

TEST_F(ShippedContentTest, EverySkillTypeHasARecordAndACardProduct) {
    // Walking the enum and not the records makes a new skill type fail here until it has both a
    // record and a card product.
    for (const auto& entry : EnumInfo<Skill::SkillTypes>::Entries()) {
        const Skill* skill = m_kManager.Data.GetSkill(entry.Value);
        ASSERT_NE(skill, nullptr) << entry.Name;
        EXPECT_EQ(skill->Asset, entry.Name);
        const ProductData* card = m_kManager.Data.GetProductDataByProductName(skill->ProductName());
        ASSERT_NE(card, nullptr) << entry.Name << " has no product " << skill->ProductName();
        EXPECT_TRUE(card->IsSkill) << entry.Name;
        // Compares addresses: an unknown product name would give the FROSTBOLT record, and only
        // identity shows that the way from skill to card and back ends at the same record.
        EXPECT_EQ(&m_kManager.Data.GetSkillFromProductName(card->ProductName()), skill);
    }
    // The totals are fixed, so adding or removing a spell or talent in the content means changing
    // them here too.
    EXPECT_EQ(Data().SPELLS_COUNT(), 40);
    EXPECT_EQ(Data().TALENTS_COUNT(), 22);
}

TEST_F(ShippedContentTest, EveryModeHasATier) {
    for (const auto& entry : EnumInfo<GameplayTypes>::Entries()) {
        if (entry.Value == GameplayTypes::Invalid) continue;
        // A mode without a tier would get the PRACTICE one, which the comparison of types exposes.
        EXPECT_EQ(m_kManager.Data.GetTierData(entry.Value).GameplayType, entry.Value) << entry.Name;
    }
    EXPECT_EQ(m_kManager.Data.TiersList().size(), 5u);
}

TEST_F(ShippedContentTest, FallbackAndNamedRecordsExist) {
    EXPECT_EQ(m_kManager.Data.GetQuestData("q00").ID, "q00");
    EXPECT_EQ(m_kManager.Data.GetQuestData("q06").ID, "q06");
    for (int i = 1; i <= 9; ++i) {
        // Works for single digits only; a tenth rank would need another way to build the ID.
        const std::string id = "rk0" + std::to_string(i);
        EXPECT_EQ(m_kManager.Data.GetRankData(id).Asset, id);
    }
    EXPECT_EQ(m_kManager.Data.GetTimedChestData("w").ID, "w");
    // The player has received no server data here, so this is the built-in default product.
    EXPECT_EQ(m_kManager.Data.GetTimedChestData(Player().QuestsSpecialRewardProductID).ID,
              Player().QuestsSpecialRewardProductID)
        << "the default special-reward chest is a chest kind";
    EXPECT_NE(m_kManager.Data.GetProductDataByProductName("Currency1"), nullptr);
    EXPECT_NE(m_kManager.Data.GetProductDataByProductName("Currency2"), nullptr);
    for (const auto& entry : EnumInfo<HeroClasses>::Entries()) {
        if (IsPlayableClass(entry.Value)) {
            EXPECT_EQ(m_kManager.Data.GetClassData(entry.Value).Class, entry.Value);
        }
    }
}

TEST_F(ShippedContentTest, ProductsReferToRealThings) {
    for (const ProductData& product : m_kManager.Data.ProductsList()) {
        if (product.IsChest) {
            // An unknown chest ID would resolve to chest "w", so the returned ID has to equal the
            // one the product names.
            EXPECT_EQ(m_kManager.Data.GetTimedChestData(product.ChestID).ID, product.ChestID) << product.Asset;
            EXPECT_EQ(product.ProductName(), product.ChestID) << "a shop chest is bought by its chest id";
            EXPECT_GT(product.CostHardCurrency, 0) << product.Asset;
        }
        if (product.IsDailyDeal) {
            const size_t bar = product.Asset.find('_');
            // Without the separator, bar + 1 would wrap round to 0 and substr would return the
            // whole name, which would pass the next check.
            ASSERT_NE(bar, std::string::npos) << product.Asset << " names its deal slot after '_'";
            EXPECT_FALSE(product.Asset.substr(bar + 1).empty()) << product.Asset;
        }
        if (product.IsPotion) {
            // A potion pack sells cards of the item skill named after "pot".
            ASSERT_TRUE(product.Asset.starts_with("pot")) << product.Asset;
            // Dropping the three letters of "pot" and adding "xp" gives the card's product name,
            // so "potabc" would look for "abcxp".
            const ProductData* card = m_kManager.Data.GetProductDataByProductName(product.Asset.substr(3) + "xp");
            ASSERT_NE(card, nullptr) << product.Asset;
            EXPECT_GT(product.InAppAmount, 0) << product.Asset;
            // Either currency will do, but a potion pack must not be free.
            EXPECT_GT(product.CostSoftCurrency + product.CostHardCurrency, 0) << product.Asset;
        }
        if (product.IsGoldPack) {
            EXPECT_GT(product.InAppAmount, 0) << product.Asset;
            EXPECT_GT(product.CostHardCurrency, 0) << product.Asset;
        }
    }
}

TEST_F(ShippedContentTest, EveryConfigurationKeyARecordNamesIsPresent) {
    for (const ClassData& data : m_kManager.Data.ClassDataList()) {
        for (const std::string* tag : {&data.HeroPowerTag1, &data.HeroPowerTag2, &data.HeroPowerTag3}) {
            // The second and third tags are optional, while the check after the loop requires the
            // first.
            if (!tag->empty()) ExpectNumberKey(*tag, data.Asset + " hero power");
        }
        EXPECT_FALSE(data.HeroPowerTag1.empty()) << data.Asset << " has a hero power";
    }
    for (const Skill& skill : m_kManager.Data.SkillsList()) {
        for (const SkillStat& stat : skill.Stats) {
            // An empty tag means that the stat names no configuration value, so there is nothing
            // to look up.
            if (!stat.IncreaseAmountConfigTag.empty()) ExpectNumberKey(stat.IncreaseAmountConfigTag, skill.Asset);
        }
    }
    for (const TierData& tier : m_kManager.Data.TiersList()) ExpectNumberKey(tier.UnlockTag, tier.Asset);
    for (const TimedChestData& chest : m_kManager.Data.TimedChestsList()) {
        ExpectNumberKey(chest.ID + "ct", "chest " + chest.ID);
        // A wait of zero would be shown to the player as "boh", so shipped chests need a positive
        // one.
        EXPECT_GT(m_kConfig[chest.ID + "ct"].get<double>(), 0.0) << chest.ID;
    }
    std::set<int32_t> slots(SPELL_SLOT_IDS.begin(), SPELL_SLOT_IDS.end());
    slots.insert(TALENT_SLOT_IDS.begin(), TALENT_SLOT_IDS.end());
    for (const ClassData& data : m_kManager.Data.ClassDataList()) {
        // Loadout keys combine slot and class. SlotKey(0, class) is the part that belongs to the
        // class, so subtracting it leaves the bare slot, and the set merges slots shared between
        // classes.
        for (const auto& [key, type] : data.StartingLoadout) slots.insert(key - SlotKey(0, data.Class));
    }
    for (const int32_t slot : slots) ExpectNumberKey(SlotRequirementKey(slot), "loadout slot " + std::to_string(slot));
    // No record names these keys, so the list is kept by hand and needs an entry when the client
    // starts to read another one.
    for (const char* key :
         {"gcd",   "bshp",  "hpxlv", "pwxlv", "xprate", "duelul", "dmul",  "wsgul", "upcgc", "upcmaxxp",
          "upclv", "upcxp", "sstop", "ssmid", "sslow",  "gmsfh",  "gmsfm", "adsii", "rtm",   "rtm2"}) {
        ExpectNumberKey(key, "the client");
    }
    // Keys that start with '?' hold text, unlike the numeric ones above.
    for (const char* key : {"?ssrwtop", "?ssrwmid", "?ssrwlow"}) {
        ASSERT_TRUE(m_kConfig.contains(key)) << key;
        const std::string prize = m_kConfig[key].get<std::string>();
        // label ':' gems '!' label ':' cards
        const size_t bang = prize.find('!');
        ASSERT_NE(bang, std::string::npos) << prize;
        EXPECT_NE(prize.find(':'), std::string::npos) << prize;
        // Searching from the '!' makes sure that the second half has its own colon: in "a:5!b:3"
        // this finds the one after b.
        EXPECT_NE(prize.find(':', bang), std::string::npos) << prize;
    }
}

TEST_F(ShippedContentTest, ConfigurationCanTravelInStart) {
    for (const auto& item : m_kConfig.items()) {
        const std::string& key = item.key();
        EXPECT_TRUE(ContentLoader::IsWireSafeKey(key)) << key;
        if (key.starts_with("?")) {
            ASSERT_TRUE(item.value().is_string()) << key;
            // '_' separates packet fields, '$' separates configuration entries and '-' parts a key
            // from its value, so a text containing one of them would be cut in the wrong place.
            EXPECT_EQ(item.value().get<std::string>().find_first_of("_-${}"), std::string::npos) << key;
        } else {
            ASSERT_TRUE(item.value().is_number()) << key;
            EXPECT_GE(item.value().get<double>(), 0.0) << key << ": a minus sign cannot travel";
        }
    }
}

TEST_F(ShippedContentTest, ConfigurationRoundTripsThroughTheStartField) {
    std::string field;
    for (const auto& item : m_kConfig.items()) {
        if (!field.empty()) field += '$';
        // Builds entries such as "xprate-100" joined by '$'. Text goes in raw, because dump()
        // would put quotes around it.
        field += item.key() + "-" + (item.value().is_string() ? item.value().get<std::string>() : item.value().dump());
    }
    m_kManager.Data.ParseGenericConfig(field);
    for (const auto& item : m_kConfig.items()) {
        if (item.value().is_string()) {
            EXPECT_EQ(m_kManager.Data.GetGenericConfigString(item.key()), item.value().get<std::string>()) << item.key();
        } else {
            // The game data hands numbers back as float, so the comparison allows for rounding.
            EXPECT_FLOAT_EQ(m_kManager.Data.GetGenericConfigFloat(item.key()), item.value().get<float>()) << item.key();
        }
    }
}

TEST_F(ShippedContentTest, EveryClassHasAFullStartingLoadout) {
    for (const ClassData& data : m_kManager.Data.ClassDataList()) {
        std::set<Skill::SkillTypes> used;
        // The lambda returns void, which ASSERT needs. A failed ASSERT leaves only this call, so
        // the remaining slots are still checked.
        const auto check = [&](int32_t iSlot, Skill::SkillCategories eCategory) {
            const auto it = data.StartingLoadout.find(SlotKey(iSlot, data.Class));
            ASSERT_NE(it, data.StartingLoadout.end()) << data.Asset << " slot " << iSlot;
            const Skill* skill = m_kManager.Data.GetSkill(it->second);
            ASSERT_NE(skill, nullptr);
            EXPECT_EQ(skill->SkillCategory, eCategory) << data.Asset << " slot " << iSlot;
            EXPECT_NE(std::find(data.Skills.begin(), data.Skills.end(), skill->SkillType), data.Skills.end())
                << data.Asset << " may not use " << skill->Asset;
            // insert reports false for a skill that is already in the set. The set is shared by
            // spells and talents but starts empty for each class.
            EXPECT_TRUE(used.insert(skill->SkillType).second) << data.Asset << " equips " << skill->Asset << " twice";
            const int32_t opens = static_cast<int32_t>(m_kConfig[SlotRequirementKey(iSlot)].get<double>());
            // A slot that opens at 0 counts as open from level 1, because skills require at least
            // level 1. Without max, such a slot could hold no skill at all.
            EXPECT_LE(skill->RequiredPlayerLevel, std::max(opens, 1))
                << data.Asset << ": " << skill->Asset << " needs a higher level than its slot";
        };
        for (const int32_t slot : SPELL_SLOT_IDS) check(slot, Skill::SkillCategories::Spell);
        for (const int32_t slot : TALENT_SLOT_IDS) check(slot, Skill::SkillCategories::Talent);
        // The slots were all looked up above, so equal sizes rule out additional entries under
        // unknown keys.
        EXPECT_EQ(data.StartingLoadout.size(), SPELL_SLOT_IDS.size() + TALENT_SLOT_IDS.size()) << data.Asset;
    }
}

TEST_F(ShippedContentTest, EverySkillBelongsToAClass) {
    std::set<Skill::SkillTypes> usable;
    // Collects the skills of all classes together, so being usable by a single class is enough.
    for (const ClassData& data : m_kManager.Data.ClassDataList()) usable.insert(data.Skills.begin(), data.Skills.end());
    for (const Skill& skill : m_kManager.Data.SkillsList()) EXPECT_TRUE(usable.contains(skill.SkillType)) << skill.Asset;
}

TEST_F(ShippedContentTest, SkillRecordsAreCoherent) {
    for (const Skill& skill : m_kManager.Data.SkillsList()) {
        EXPECT_FALSE(skill.SkillName.empty()) << skill.Asset;
        EXPECT_FALSE(skill.Stats.empty()) << skill.Asset;
        EXPECT_GE(skill.SkillManaCost, 0) << skill.Asset;
        EXPECT_GE(skill.RequiredPlayerLevel, 1) << skill.Asset;
        // Area skills and skills that can be cast without visibility do not depend on seeing a
        // target, so their range is not limited here.
        if (!skill.IsAOE && !skill.CastableWithNoVisibilty) {
            EXPECT_LE(skill.SkillRange, 10.0f)
                << skill.Asset << ": targets beyond the 10-unit sight ray are never seen";
        }
        if (skill.SkillshotType != Skill::SkillShotTypes::None) {
            // Skillshots carry a range of their own in a separate field, and zero there would give
            // them no reach.
            EXPECT_GT(skill.SkillRangeForSkillshot, 0.0f) << skill.Asset;
        }
        const bool hasCooldownStat = std::any_of(skill.Stats.begin(), skill.Stats.end(), [](const SkillStat& stat) {
            return stat.StatType == SkillStat::StatTypes::Cooldown;
        });
        // Equality checks both directions: a flag without a Cooldown stat fails, and so does a
        // stat without the flag.
        EXPECT_EQ(skill.HasCooldown, hasCooldownStat) << skill.Asset << ": cooldown flag and stat disagree";
        if (skill.SkillCategory == Skill::SkillCategories::Talent) {
            EXPECT_EQ(skill.SkillManaCost, 0) << skill.Asset;
            EXPECT_GE(skill.RequiredPlayerLevel, 10) << skill.Asset << ": talents open at level 10";
        }
    }
}

}  // namespace vornith::test
