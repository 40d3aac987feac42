/*
 * Pins down how the data manager reads and serves the configuration text a server sends. Entries
 * are separated by a dollar sign and split into key and value at a minus sign; keys that begin
 * with a question mark go to a text store, the others to a number store. The tests feed such texts
 * to ParseGenericConfig, then read back through the generic and the named getters and watch the
 * log through LogCapture.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestContent.h"

namespace vornith::test {

class ConfigStoreTest : public DataFixture {};

// The question mark is part of the stored key, so lookups have to include it.
TEST_F(ConfigStoreTest, StartConfigurationStoresNumbersAndTexts) {
    LogCapture log;
    Data().ParseGenericConfig("gcd-1.5$bshp-1000$?ssrwtop-Gems:100!Cards:40");
    EXPECT_FLOAT_EQ(Data().GetGenericConfigFloat("gcd"), 1.5f);
    EXPECT_EQ(Data().GetGenericConfig("bshp"), 1000);
    EXPECT_EQ(Data().GetGenericConfigString("?ssrwtop"), "Gems:100!Cards:40");
    // Text keys live only in the text store.
    EXPECT_FLOAT_EQ(Data().GetGenericConfigFloat("?ssrwtop"), 0.0f);
    EXPECT_TRUE(log.Contains("GENERIC CONFIG --> gcd=1.5"));
    EXPECT_TRUE(log.Contains("GENERIC CONFIG --> bshp=1000"));
    EXPECT_TRUE(log.Contains("GENERIC CONFIG STRING --> ?ssrwtop=Gems:100!Cards:40"));
}

TEST_F(ConfigStoreTest, FirstValueWinsAcrossASecondStart) {
    Data().ParseGenericConfig("gcd-1.5$upcgc-10$?ssrwlow-Gems:1!Cards:2");
    // Created after the first parse, so it holds only lines from the second one; a gcd line here
    // would mean the value had been stored again.
    LogCapture log;
    Data().ParseGenericConfig("gcd-3$upcgc-99$sstop-10$?ssrwlow-Gems:9!Cards:9");
    EXPECT_FLOAT_EQ(Data().GLOBAL_COOLDOWN(), 1.5f);
    EXPECT_EQ(Data().UPGRADE_CARDS_COST_PER_LEVEL(), 10);
    EXPECT_EQ(Data().GetGenericConfigString("?ssrwlow"), "Gems:1!Cards:2");
    EXPECT_EQ(Data().SEASON_LADDER_RANGE_TOP(), 10) << "new keys of the second START are still added";
    EXPECT_FALSE(log.ContainsPrefix("GENERIC CONFIG --> gcd"));
    EXPECT_TRUE(log.Contains("GENERIC CONFIG --> sstop=10"));
}

// Every case keeps aa, which comes before the bad entry, and loses cc, which comes after it.
TEST_F(ConfigStoreTest, ParseFailureStopsAtThatEntryAndKeepsEarlierOnes) {
    struct Case {
        const char* Config;
        const char* Stored;
        const char* NotStored;
    };
    const Case cases[] = {
        {"aa-1$bb-x$cc-3", "aa", "cc"},      // not a number
        {"aa-1$bb$cc-3", "aa", "cc"},        // no value
        {"aa-1$bb--2$cc-3", "aa", "bb"},     // a minus sign reads as the separator
        {"aa-1$bb-2.5.1$cc-3", "aa", "cc"},  // not a whole decimal
    };
    for (const Case& c : cases) {
        // A new manager per case is needed because the first value wins: aa kept from an earlier
        // case would satisfy the check by itself.
        RecordingManager manager(SmallContent());
        LogCapture log;
        manager.Data.ParseGenericConfig(c.Config);
        EXPECT_EQ(manager.Data.GetGenericConfig(c.Stored), 1) << c.Config;
        // Asks the store directly, since a missing key reads as 0 through the getter and would
        // look like a stored zero.
        EXPECT_FALSE(manager.Data.GeneralConfig().contains(c.NotStored)) << c.Config;
        EXPECT_FALSE(manager.Data.GeneralConfig().contains("cc")) << c.Config;
        EXPECT_TRUE(log.Contains("could not parse generic config from server!")) << c.Config;
    }
}

TEST_F(ConfigStoreTest, TextValuesNeedNoNumber) {
    Data().ParseGenericConfig("?motd-hello$aa-2");
    EXPECT_EQ(Data().GetGenericConfigString("?motd"), "hello");
    EXPECT_EQ(Data().GetGenericConfig("aa"), 2);
}

TEST_F(ConfigStoreTest, MissingKeysReadAsZeroOrEmpty) {
    EXPECT_FLOAT_EQ(Data().GetGenericConfigFloat("nothing"), 0.0f);
    EXPECT_EQ(Data().GetGenericConfig("nothing"), 0);
    EXPECT_EQ(Data().GetGenericConfigString("?nothing"), "");
}

// AddToConfig bypasses the text format, which cannot carry a negative number. -2.9 becomes -2, not
// -3, and 1e20 is held at the 32-bit maximum because converting a float beyond the range of int is
// undefined in C++.
TEST_F(ConfigStoreTest, IntegersTruncateTowardZero) {
    Data().AddToConfig("a", 2.9f);
    Data().AddToConfig("b", -2.9f);
    Data().AddToConfig("huge", 1e20f);
    EXPECT_EQ(Data().GetGenericConfig("a"), 2);
    EXPECT_EQ(Data().GetGenericConfig("b"), -2);
    EXPECT_EQ(Data().GetGenericConfig("huge"), INT32_MAX);
}

TEST_F(ConfigStoreTest, NamedGetters) {
    // The two literals join into one text, so the dollar sign that ends the first must stay to
    // separate sstop from ssmid.
    Data().ParseGenericConfig(
        "gcd-1$bshp-1000$hpxlv-50$pwxlv-10$xprate-100$duelul-2$dmul-4$wsgul-6$upcgc-20$upcmaxxp-2000$sstop-10$"
        "ssmid-40$sslow-100");
    EXPECT_FLOAT_EQ(Data().GLOBAL_COOLDOWN(), 1.0f);
    EXPECT_EQ(Data().PLAYERS_BASE_HP(), 1000);
    EXPECT_EQ(Data().HP_PER_LEVEL(), 50);
    EXPECT_EQ(Data().EXTRA_DAMAGE_PER_LEVEL(), 10);
    // No key holds this value: it is the constant 48 plus the 10 of pwxlv.
    EXPECT_EQ(Data().PLAYERS_BASE_DMG(), 58);
    EXPECT_EQ(Data().EXP_NEXT_RATE_BASE(), 100);
    EXPECT_EQ(Data().DUEL_UNLOCK_LEVEL(), 2);
    EXPECT_EQ(Data().DEATHMATCH_UNLOCK_LEVEL(), 4);
    EXPECT_EQ(Data().WARSONG_UNLOCK_LEVEL(), 6);
    EXPECT_EQ(Data().UPGRADE_CARDS_COST_PER_LEVEL(), 20);
    EXPECT_EQ(Data().UPGRADE_CARDS_MAX_EXP_NEXT(), 2000);
    EXPECT_EQ(Data().SEASON_LADDER_RANGE_TOP(), 10);
    EXPECT_EQ(Data().SEASON_LADDER_RANGE_MIDDLE(), 40);
    EXPECT_EQ(Data().SEASON_LADDER_RANGE_LOW(), 100);
}

TEST_F(ConfigStoreTest, BaseDamageWithoutConfigurationIsTheConstant) { EXPECT_EQ(Data().PLAYERS_BASE_DMG(), 48); }

// The per-level damage is read saturated at the 32-bit maximum; adding the base must not wrap it negative.
TEST_F(ConfigStoreTest, BaseDamageSaturatesAtTheLargestWholeNumber) {
    // The exponent form keeps the entry free of a second minus sign and exceeds 2147483647, so
    // both the read and the sum have to saturate.
    Data().ParseGenericConfig("pwxlv-1e12");
    EXPECT_EQ(Data().EXTRA_DAMAGE_PER_LEVEL(), INT32_MAX);
    EXPECT_EQ(Data().PLAYERS_BASE_DMG(), INT32_MAX);
}

}  // namespace vornith::test
