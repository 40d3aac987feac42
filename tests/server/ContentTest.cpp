/*
 * Loads game content from real folders and checks both what a good load yields and what a bad load
 * says. The first two tests read the fixture folder and the shipped folder and inspect the records
 * through the lookup methods. The table of bad cases goes through LoadError, which spoils one file
 * in a fresh copy of the fixture and hands back the message of the ContentError. The test then
 * searches that message for the file, record and field, because a content author has only this
 * text to find the mistake with. No state is shared between the tests or between the cases of the
 * table.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServerTestSupport.h"
#include "server/Content.h"

namespace vornith::server::test {
namespace {

TEST(ContentTest, ReadsTheFixtureContent) {
    const Content content = Content::Load(FixtureContentDir());
    // The whole string is compared, so the order of the keys and the form of the numbers (1.5, not
    // 1.500) are fixed as well as the values. A '$' stands between entries, which is why the bad
    // cases below refuse a text value that contains one.
    EXPECT_EQ(content.Config().WireText(),
              "gcd-1.5$bshp-1000$hpxlv-50$pwxlv-2$xprate-100$duelul-2$upclv-10$upcmaxxp-2000$upcgc-10$sltreq3-5$"
              "wct-3600$sct-10800$gct-28800$?ssrwtop-Gems:50!Cards:20");
    // This is an assertion because the next line indexes record 4, which would be out of bounds in
    // a shorter list.
    ASSERT_EQ(content.Classes().size(), 5u);
    const ClassRecord& sorcerer = content.Classes()[4];
    EXPECT_EQ(sorcerer.Class, 4);
    // Slot keys are text in the JSON and integers here. Comparing whole maps also catches an extra
    // slot, not just a wrong one.
    EXPECT_EQ(sorcerer.StartingLoadout, (std::map<int32_t, int32_t>{{400, 26}, {401, 27}, {5400, 500}}));
    EXPECT_EQ(content.FindSkill(3), nullptr) << "FLAME_BLAST is not authored";
    // The pointer is dereferenced on the next line, so a null result has to end the test here.
    ASSERT_NE(content.FindSkill(13), nullptr);
    EXPECT_EQ(content.FindSkill(13)->ProductName, "itemlifepotionxp");
    // The product is looked up by skill number: 500 is the same number that slot 5400 holds in the
    // loadout above.
    ASSERT_NE(content.FindSkillProduct(500), nullptr);
    EXPECT_EQ(content.FindSkillProduct(500)->ProductName, "powerboostxp");
    EXPECT_EQ(content.FindSkillProduct(2), nullptr) << "FREEZE is not sold";
    EXPECT_EQ(content.DealSlots(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(content.Quests().size(), 4u);
    EXPECT_TRUE(content.HasChest("g"));
}

TEST(ContentTest, ReadsTheShippedContent) {
    // Only general rules are checked for the shipped folder, not exact values, so its numbers can
    // be tuned without touching this test.
    const Content content = Content::Load(RepositoryContentDir());
    ASSERT_EQ(content.Classes().size(), 5u);
    for (const ClassRecord& cls : content.Classes()) {
        EXPECT_FALSE(cls.StartingLoadout.empty()) << cls.Asset;
        // A starting slot that names a skill without a record would be caught here, with the class
        // and slot in the message.
        for (const auto& [slotKey, skill] : cls.StartingLoadout) {
            EXPECT_NE(content.FindSkill(skill), nullptr) << cls.Asset << " slot " << slotKey;
        }
    }
    EXPECT_GE(content.Quests().size(), 3u);
    EXPECT_FALSE(content.Config().WireText().empty());
}

// Copies the fixture content, replaces (or with nullptr removes) one file and returns the load error, if any.
std::string LoadError(const std::string& strFile, const char* szText) {
    // A new folder for each call keeps one case's damage from reaching the next.
    TempDir dir;
    const auto content = dir.Path() / "content";
    // Without the recursive option this creates the target and copies the files directly inside
    // the folder, but not its subfolders. Content files moved into a subfolder would be left out
    // of the copy.
    std::filesystem::copy(FixtureContentDir(), content);
    if (szText) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Load reads it.
        std::ofstream(content / strFile, std::ios::trunc) << szText;
    } else {
        std::filesystem::remove(content / strFile);
    }
    try {
        // Only ContentError is caught. An exception of another type escapes and fails the test, so
        // the cases also check the type of the error.
        Content::Load(content);
    } catch (const ContentError& e) {
        return e.what();
    }
    // An empty string means the load succeeded, which the caller treats as a failure.
    return {};
}

TEST(ContentTest, BadContentNamesFileRecordAndField) {
    struct Case {
        const char* file;
        // Null asks LoadError to remove the file. The pointer may refer to one of the strings
        // built below, so those must outlive the table.
        const char* text;
        // Fragments that must all occur in the message, in whatever order.
        std::vector<std::string> expected;
    };
    // Holds four valid records, so a Sorcerer appended after them is ClassDataList[4]. They must
    // stay valid, or the load would stop at an earlier index than the one expected. Wizard gives
    // its class as a number and the others by name, so both spellings are exercised.
    const std::string fiveClasses = R"(
      { "Asset": "Shaman", "Class": "SHAMAN", "Skills": ["THUNDERBOLT"], "StartingLoadout": { "0": "THUNDERBOLT" } },
      { "Asset": "Wizard", "Class": 1, "Skills": ["FIREBOLT"], "StartingLoadout": { "100": "FIREBOLT" } },
      { "Asset": "Priest", "Class": "PRIEST", "Skills": ["FLASH_OF_LIGHT"], "StartingLoadout": { "200": "FLASH_OF_LIGHT" } },
      { "Asset": "Warlock", "Class": "WARLOCK", "Skills": ["SHADOWBOLT"], "StartingLoadout": { "300": "SHADOWBOLT" } })";
    // FIREBOLT is a known skill but is not in this record's Skills list, so the loadout check has
    // to refuse it.
    const std::string badLoadoutSkill = R"({ "ClassDataList": [)" + fiveClasses + R"(,
      { "Asset": "Sorcerer", "Class": "SORCERER", "Skills": ["MAGIC_MISSILE"], "StartingLoadout": { "400": "FIREBOLT" } } ] })";
    const std::string badSlot = R"({ "ClassDataList": [)" + fiveClasses + R"(,
      { "Asset": "Sorcerer", "Class": "SORCERER", "Skills": ["MAGIC_MISSILE"], "StartingLoadout": { "x1": "MAGIC_MISSILE" } } ] })";
    // Slot 300 is the one the Warlock record above uses, so the key is a proper number and only
    // its class is wrong.
    const std::string otherClassSlot = R"({ "ClassDataList": [)" + fiveClasses + R"(,
      { "Asset": "Sorcerer", "Class": "SORCERER", "Skills": ["MAGIC_MISSILE"], "StartingLoadout": { "300": "MAGIC_MISSILE" } } ] })";
    // HEAL is in the Skills list, so the membership check passes and the level check is reached.
    // This depends on the fixture's skills.json, which is left as it is and must keep HEAL locked
    // until level 2.
    const std::string lockedLoadoutSpell = R"({ "ClassDataList": [)" + fiveClasses + R"(,
      { "Asset": "Sorcerer", "Class": "SORCERER", "Skills": ["HEAL"], "StartingLoadout": { "400": "HEAL" } } ] })";
    const std::string missingClass = R"({ "ClassDataList": [)" + fiveClasses + "] }";
    // Only the named file changes in a case, so checks across files run against the rest of the
    // fixture. For example, product "firebal" becomes "firebalxp", which is then sought among the
    // fixture's skills. A record without an Asset can be named by its index alone.
    const std::vector<Case> cases = {
        {"skills.json", "{ not json", {"skills.json", "not valid JSON"}},
        {"skills.json", R"({ "Skills": [] })", {"skills.json", "\"SkillsList\""}},
        {"skills.json",
         R"({ "SkillsList": [ { "Asset": "FIREBOLT", "SkillType": 0.5, "SkillCategory": "Spell" } ] })",
         {"skills.json", "SkillsList[0] (FIREBOLT)", "field \"SkillType\"", "whole number"}},
        {"skills.json",
         R"({ "SkillsList": [ { "Asset": "FIREBOLT", "SkillType": "FIREBOLD", "SkillCategory": "Spell" } ] })",
         {"SkillsList[0] (FIREBOLT)", "field \"SkillType\"", "unknown skill type \"FIREBOLD\""}},
        {"skills.json",
         R"({ "SkillsList": [ { "Asset": "FIREBOLT", "SkillType": 999, "SkillCategory": "Spell" } ] })",
         {"SkillsList[0] (FIREBOLT)", "\"SkillType\"", "not a known skill type"}},
        {"skills.json",
         R"({ "SkillsList": [ { "Asset": "A", "SkillType": 0, "SkillCategory": "Spell" },
                              { "Asset": "B", "SkillType": 0, "SkillCategory": "Spell" } ] })",
         {"SkillsList[1] (B)", "\"SkillType\"", "earlier record"}},
        {"skills.json",
         R"({ "SkillsList": [ { "Asset": "FIREBOLT", "SkillType": 0, "SkillCategory": "Spel" } ] })",
         {"SkillsList[0] (FIREBOLT)", "\"SkillCategory\"", "unknown name \"Spel\""}},
        {"skills.json",
         R"({ "SkillsList": [ { "SkillType": 0, "SkillCategory": "Spell" } ] })",
         {"SkillsList[0]", "\"Asset\"", "missing"}},
        {"classes.json", missingClass.c_str(), {"classes.json", "no record for class SORCERER"}},
        {"classes.json", badLoadoutSkill.c_str(), {"ClassDataList[4] (Sorcerer)", "\"StartingLoadout\"", "Skills"}},
        {"classes.json", lockedLoadoutSpell.c_str(), {"ClassDataList[4] (Sorcerer)", "slot 400 holds HEAL", "level 2"}},
        {"classes.json", badSlot.c_str(), {"ClassDataList[4] (Sorcerer)", "slot \"x1\""}},
        {"classes.json", otherClassSlot.c_str(), {"ClassDataList[4] (Sorcerer)", "slot \"300\"", "of class SORCERER"}},
        {"classes.json",
         R"({ "ClassDataList": [ { "Asset": "Wizard", "Class": "WIZARD", "Skills": ["FOOBOLT"], "StartingLoadout": {} } ] })",
         {"ClassDataList[0] (Wizard)", "\"Skills\"", "FOOBOLT"}},
        {"products.json",
         R"({ "ProductsList": [ { "Asset": "firebal", "ID": 1, "IsSkill": true } ] })",
         {"ProductsList[0] (firebal)", "\"Asset\"", "firebalxp", "matches no skill"}},
        {"products.json",
         R"({ "ProductsList": [ { "Asset": "firebolt", "ID": 1, "IsSkill": "yes" } ] })",
         {"ProductsList[0] (firebolt)", "\"IsSkill\"", "true or false"}},
        {"products.json",
         R"({ "ProductsList": [ { "Asset": "deal", "ID": 1, "IsDailyDeal": true } ] })",
         {"ProductsList[0] (deal)", "prefix_slot"}},
        {"products.json",
         R"({ "ProductsList": [ { "Asset": "a", "ID": 7 }, { "Asset": "b", "ID": 7 } ] })",
         {"ProductsList[1] (b)", "\"ID\"", "earlier record"}},
        {"quests.json",
         R"({ "QuestsDataList": [ { "Asset": "q01", "AmountToReach": 1 }, { "Asset": "q02", "AmountToReach": 1 } ] })",
         {"quests.json", "at least three"}},
        {"quests.json",
         R"({ "QuestsDataList": [ { "Asset": "q-1", "AmountToReach": 1 } ] })",
         {"QuestsDataList[0]", "\"Asset\"", "letters and digits"}},
        {"quests.json",
         R"({ "QuestsDataList": [ { "Asset": "q1", "AmountToReach": 0 } ] })",
         {"QuestsDataList[0] (q1)", "\"AmountToReach\""}},
        {"chests.json", nullptr, {"chests.json", "cannot be read"}},
        {"chests.json", R"({ "TimedChestsList": [] })", {"chests.json", "at least one chest"}},
        {"config.json", R"({ "gcd": -1 })", {"config.json", "key \"gcd\"", "not negative"}},
        {"config.json", R"({ "?ssrwtop": "a$b" })", {"config.json", "key \"?ssrwtop\"", "'$'"}},
        {"config.json", R"({ "?ssrwtop": 5 })", {"key \"?ssrwtop\"", "hold text"}},
        {"config.json", R"({ "gcd": "fast" })", {"key \"gcd\"", "expected a number"}},
        {"config.json", R"({ "g_cd": 1 })", {"key \"g_cd\"", "letters and digits"}},
        {"config.json", R"([1, 2])", {"config.json", "expected an object"}},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.file, c.text);
        // A case that loads without an error ends the whole table here. The text is tested for
        // null first because the removal case has none to print.
        ASSERT_FALSE(error.empty()) << c.file << ": " << (c.text ? c.text : "(removed)");
        // Fragments are searched for separately, so the wording between them can change without
        // breaking the case.
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

TEST(ContentTest, AMissingFolderIsNamed) {
    try {
        Content::Load("/nonexistent/content");
        // Without this line the test would pass when Load returned normally and no message was
        // checked.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/content"), std::string::npos);
    }
}

}  // namespace
}  // namespace vornith::server::test
