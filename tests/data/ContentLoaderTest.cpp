/*
 * Tests that ContentLoader accepts the shipped JSON files and that broken ones raise a
 * ContentError naming the file, record and field at fault. Each test works on its own scratch copy
 * of the content folder, changes it through Edit or Write, and then loads it directly or through
 * LoadError. A changed file stays changed until it is copied back, so tests that load several
 * times restore it between steps. The last test covers the parsing and printing of hex colours.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "data/ContentError.h"
#include "data/ContentLoader.h"

namespace vornith {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped content in a scratch folder, one file edited per case.
class ContentLoaderTest : public ::testing::Test {
protected:
    // Test name and process id together keep the folders of tests running in parallel apart.
    ContentLoaderTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_kFolder = fs::temp_directory_path() /
                    ("vornith-content-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left behind.
        fs::remove_all(m_kFolder);
        fs::create_directories(m_kFolder);
        for (const auto& entry : fs::directory_iterator(VORNITH_CONTENT_DIR)) {
            // Copies the files of the top level only; subfolders of the content are left out.
            if (entry.is_regular_file()) fs::copy_file(entry.path(), m_kFolder / entry.path().filename());
        }
    }
    ~ContentLoaderTest() override { fs::remove_all(m_kFolder); }

    // Parses the file, lets fnEdit change the document and writes it back whole. Array order,
    // which the record numbers in errors depend on, is kept, while the keys of an object come out
    // sorted.
    void Edit(const std::string& strFile, const std::function<void(json&)>& fnEdit) {
        json document;
        {
            // The inner scope closes the reader before the same file is opened for writing, which
            // truncates it.
            std::ifstream in(m_kFolder / strFile);
            document = json::parse(in);
        }
        fnEdit(document);
        // The temporary stream is flushed and closed at the end of this statement, so a load that
        // follows sees the full text.
        std::ofstream(m_kFolder / strFile) << document.dump(2);
    }

    // Replaces the whole file with raw text, for content that Edit could not produce because it is
    // not valid JSON.
    void Write(const std::string& strFile, const std::string& strText) {
        std::ofstream(m_kFolder / strFile) << strText;
    }

    // Returns the error a load raises. Only ContentError is caught; another exception type escapes
    // and googletest reports it as a failure of the test.
    ContentError LoadError() {
        try {
            ContentLoader::Load(m_kFolder);
        } catch (const ContentError& e) {
            return e;
        }
        // ADD_FAILURE does not return, unlike FAIL, which cannot be used in a function with a
        // result. The blank error lets the caller go on, and its comparisons then fail too.
        ADD_FAILURE() << "the content loaded without error";
        return ContentError("", "", "", "");
    }

    fs::path m_kFolder;
};

TEST_F(ContentLoaderTest, ShippedContentLoads) { EXPECT_NO_THROW(ContentLoader::Load(m_kFolder)); }

// Breaks one thing per case and compares the three parts of the error one by one.
TEST_F(ContentLoaderTest, ErrorsNameFileRecordAndField) {
    struct Case {
        const char* Name;
        const char* File;
        std::function<void(json&)> Edit;
        // Position counted from 1, then a label in brackets: index 0 of SkillsList reads as 1
        // (FIREBOLT). The label does not come from the edited enum field, since it still says
        // FIREBOLT when SkillType is FIREBALL. A chest without its Asset has only the number.
        const char* Record;
        // A path for nested values, with list indices counted from 0, as in Stats[1].Amount, and
        // loadout slots after a dot.
        const char* Field;
        const char* ErrorFile = nullptr;  // when the error shows in another file than the edited one
    };
    // Indexing a JSON object with a new key inserts it, which is how the unknown and misspelt
    // fields get in. The edits rely on the order of the shipped records, so reordering those files
    // means updating the indices and labels here.
    const std::vector<Case> cases = {
        {"unknown enum name", "skills.json", [](json& d) { d["SkillsList"][0]["SkillType"] = "FIREBALL"; },
         "1 (FIREBOLT)", "SkillType"},
        {"enum number out of range", "skills.json", [](json& d) { d["SkillsList"][1]["SkillElement"] = 12; },
         "2 (FROSTBOLT)", "SkillElement"},
        {"text where a number belongs", "products.json",
         [](json& d) { d["ProductsList"][0]["CostSoftCurrency"] = "ten"; }, "1 (Currency1)", "CostSoftCurrency"},
        {"fraction where a whole number belongs", "quests.json",
         [](json& d) { d["QuestsDataList"][2]["AmountToReach"] = 2.5; }, "3 (q02)", "AmountToReach"},
        {"stat field", "skills.json", [](json& d) { d["SkillsList"][0]["Stats"][0]["StatAmountBase"] = "x"; },
         "1 (FIREBOLT)", "Stats[0].StatAmountBase"},
        {"stat amount beyond a float", "skills.json",
         [](json& d) { d["SkillsList"][0]["Stats"][0]["StatAmountBase"] = 1e300; }, "1 (FIREBOLT)",
         "Stats[0].StatAmountBase"},
        {"unknown stat field", "skills.json", [](json& d) { d["SkillsList"][0]["Stats"][1]["Amount"] = 1; },
         "1 (FIREBOLT)", "Stats[1].Amount"},
        {"misspelt field", "skills.json", [](json& d) { d["SkillsList"][3]["SkillMana"] = 10; }, "4 (FLAME_BLAST)",
         "SkillMana"},
        {"bad colour", "ranks.json", [](json& d) { d["RanksList"][0]["RankNameColor"] = "#ggg"; }, "1 (rk01)",
         "RankNameColor"},
        {"colour without its #", "ranks.json", [](json& d) { d["RanksList"][0]["RankNameColor"] = "ff6a1a"; },
         "1 (rk01)", "RankNameColor"},
        {"missing key field", "tiers.json", [](json& d) { d["TiersList"][1].erase("GameplayType"); }, "2 (DUEL)",
         "GameplayType"},
        {"key that cannot travel", "tiers.json", [](json& d) { d["TiersList"][1]["UnlockTag"] = "duel_ul"; },
         "2 (DUEL)", "UnlockTag"},
        {"missing asset", "chests.json", [](json& d) { d["TimedChestsList"][1].erase("Asset"); }, "2", "Asset"},
        {"class that is no class", "classes.json", [](json& d) { d["ClassDataList"][0]["Class"] = "ALL_CLASSES"; },
         "1 (SHAMAN)", "Class"},
        {"loadout skill the class may not use", "classes.json",
         [](json& d) { d["ClassDataList"][1]["StartingLoadout"]["100"] = "SHADOWBOLT"; }, "2 (WIZARD)",
         "StartingLoadout.100"},
        {"loadout slot of another class", "classes.json",
         [](json& d) { d["ClassDataList"][1]["StartingLoadout"]["200"] = "FROSTBOLT"; }, "2 (WIZARD)",
         "StartingLoadout.200"},
        {"talent in a spell slot", "classes.json",
         [](json& d) { d["ClassDataList"][1]["StartingLoadout"]["104"] = "ICICLE"; }, "2 (WIZARD)",
         "StartingLoadout.104"},
        {"class skill without a record", "skills.json",
         [](json& d) { d["SkillsList"].erase(d["SkillsList"].begin() + 2); }, "2 (WIZARD)", "Skills[2]",
         "classes.json"},
        {"duplicate product id", "products.json", [](json& d) { d["ProductsList"][1]["ID"] = 1; }, "2 (Currency2)",
         "ID"},
        {"product name that cannot travel", "products.json",
         [](json& d) { d["ProductsList"][2]["Asset"] = "gold_pack"; }, "3 (gold_pack)", "Asset"},
    };
    for (const Case& c : cases) {
        ContentLoaderTest::Edit(c.File, c.Edit);
        const ContentError error = LoadError();
        // Removing a skill record breaks the class that lists it, so that case edits skills.json
        // and expects the error in classes.json.
        EXPECT_EQ(error.File(), c.ErrorFile ? c.ErrorFile : c.File) << c.Name << ": " << error.what();
        EXPECT_EQ(error.Record(), c.Record) << c.Name << ": " << error.what();
        EXPECT_EQ(error.Field(), c.Field) << c.Name << ": " << error.what();
        const std::string message = error.what();
        // The parts must also appear in the text of what(), since that is what a reader of the log
        // gets to see.
        EXPECT_NE(message.find(error.File()), std::string::npos) << message;
        EXPECT_NE(message.find(error.Field()), std::string::npos) << message;
        // Restore for the next case.
        fs::copy_file(fs::path(VORNITH_CONTENT_DIR) / c.File, m_kFolder / c.File, fs::copy_options::overwrite_existing);
    }
}

TEST_F(ContentLoaderTest, FileLevelErrors) {
    // The comma before the closing brace makes this invalid JSON, so parsing fails before any
    // record is looked at.
    Write("quests.json", "{ \"QuestsDataList\": [ {\"Asset\": \"q00\", } ] }");
    ContentError error = LoadError();
    EXPECT_EQ(error.File(), "quests.json");
    EXPECT_NE(std::string(error.what()).find("not valid JSON"), std::string::npos) << error.what();

    // Valid JSON, but with an unknown key at the top level; the error gives that key as the field.
    Write("quests.json", "{ \"Quests\": [] }");
    error = LoadError();
    EXPECT_EQ(error.File(), "quests.json");
    EXPECT_EQ(error.Field(), "Quests");

    // The root must be an object; a bare list is refused even though it parses.
    Write("quests.json", "[]");
    EXPECT_EQ(LoadError().File(), "quests.json");

    // Puts quests.json back first, so the missing ranks.json is the only thing left to complain
    // about.
    fs::copy_file(fs::path(VORNITH_CONTENT_DIR) / "quests.json", m_kFolder / "quests.json",
                  fs::copy_options::overwrite_existing);
    fs::remove(m_kFolder / "ranks.json");
    error = LoadError();
    EXPECT_EQ(error.File(), "ranks.json");
    EXPECT_NE(std::string(error.what()).find("cannot open"), std::string::npos) << error.what();
}

// Zero and FIREBOLT name the same skill type, so files may use either form. The category is only
// shown to load as a number; its value is not compared.
TEST_F(ContentLoaderTest, EnumerationsByNameOrNumber) {
    Edit("skills.json", [](json& d) {
        d["SkillsList"][0]["SkillType"] = 0;
        d["SkillsList"][0]["SkillCategory"] = 0;
        d["SkillsList"][0]["SkillElement"] = "Fire";
    });
    const GameContent content = ContentLoader::Load(m_kFolder);
    EXPECT_EQ(content.SkillsList[0].SkillType, Skill::SkillTypes::FIREBOLT);
    EXPECT_EQ(content.SkillsList[0].SkillElement, Skill::SkillElements::Fire);
}

// Erases the keys entirely instead of setting them to null, then checks the value each field falls
// back to.
TEST_F(ContentLoaderTest, OptionalFieldsTakeTheirDefaults) {
    Edit("skills.json", [](json& d) {
        json& skill = d["SkillsList"][0];
        for (const char* field : {"SkillRange", "SkillNameColor", "SkillName", "Stats", "HasCooldown"})
            skill.erase(field);
    });
    Edit("classes.json", [](json& d) {
        d["ClassDataList"][0].erase("HeroPowerTitle");
        d["ClassDataList"][0].erase("HeroPowerDesc");
    });
    const GameContent content = ContentLoader::Load(m_kFolder);
    const Skill& skill = content.SkillsList[0];
    EXPECT_FLOAT_EQ(skill.SkillRange, 8.0f);
    EXPECT_EQ(skill.SkillNameColor, Color{});
    EXPECT_EQ(skill.SkillName, "");
    EXPECT_TRUE(skill.Stats.empty());
    EXPECT_FALSE(skill.HasCooldown);
    EXPECT_EQ(content.ClassDataList[0].HeroPowerTitle, "Power Name");
    EXPECT_EQ(content.ClassDataList[0].HeroPowerDesc, "Increases by $1 $2 $3");
}

TEST(ColorTest, HexForms) {
    Color color;
    ASSERT_TRUE(Color::TryParseHex("#ff6a1a", color));
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    // 6a is 6 * 16 + 10 = 106 of 255. With six digits the alpha is taken as full, so printing adds
    // FF.
    EXPECT_FLOAT_EQ(color.g, 106.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.a, 1.0f);
    EXPECT_EQ(color.ToHexRGBA(), "FF6A1AFF");
    ASSERT_TRUE(Color::TryParseHex("#1E243080", color));
    // The last two digits are the alpha: hex 80 is 128, so about 0.5.
    EXPECT_FLOAT_EQ(color.a, 128.0f / 255.0f);
    EXPECT_EQ(color.ToHexRGBA(), "1E243080");
    // Covers empty text, lengths of five, seven and ten digits, and a letter that is no hex digit;
    // the accepted forms above have six or eight.
    for (const char* bad : {"", "#ff6a1", "#ff6a1g", "#ff6a1a0", "#ff6a1a00ff"}) {
        EXPECT_FALSE(Color::TryParseHex(bad, color)) << bad;
    }
}

}  // namespace vornith
