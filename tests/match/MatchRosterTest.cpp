/*
 * Pins down how roster text becomes entries. An entry has six fields separated by dollar signs and
 * counts only once a bar closes it.
 */
#include <gtest/gtest.h>

#include "match/MatchRoster.h"

namespace vornith {
namespace {

TEST(MatchRosterTest, EveryEntryIsFollowedByABarAndTheRestIsIgnored) {
    const MatchRoster::Parsed roster = MatchRoster::Parse("Anna$17$1$44$0$5|Bot1$901$3$66$2$-1|whatever");
    ASSERT_TRUE(roster.Complete);
    ASSERT_EQ(roster.Entries.size(), 2u);
    const RosterEntry& anna = roster.Entries[0];
    EXPECT_EQ(anna.Nickname, "Anna");
    EXPECT_EQ(anna.HeroID, 17);
    EXPECT_EQ(anna.HeroClass, HeroClasses::WIZARD);
    EXPECT_EQ(anna.Team, PlayerTeams::Blue);
    EXPECT_EQ(anna.StartPosition, 0);
    EXPECT_EQ(anna.Level, 5);
    const RosterEntry& bot = roster.Entries[1];
    EXPECT_EQ(bot.HeroClass, HeroClasses::WARLOCK);
    EXPECT_EQ(bot.Team, PlayerTeams::Red);
    EXPECT_EQ(bot.StartPosition, 2);
    EXPECT_EQ(bot.Level, -1);
}

// Complete tells a fault from a plain end of text. An entry without its bar yields nothing but
// leaves Complete true, while a closed entry that cannot be read sets it to false.
TEST(MatchRosterTest, AMalformedEntryEndsTheParseAndKeepsWhatCameBefore) {
    struct Case {
        const char* Roster;
        size_t Entries;
        bool Complete;
    };
    // Bob's entry lacks its sixth field, so only Anna is kept, although Cid's entry after it is
    // well formed. Two bars in a row close an empty entry, which is a fault as well. The level
    // 99999999999 does not fit a 32-bit integer.
    const Case cases[] = {
        {"", 0, true},
        {"Anna$17$1$44$0$5", 0, true},  // no bar: nothing but the ignored rest
        {"$17$1$-1$0$5|", 1, true},     // an empty nickname is still a name
        {"Anna$17$x$44$0$5|", 0, false},
        {"Anna$17$1$44$0$5|Bob$23$2$44$1|Cid$24$2$44$1$3|", 1, false},
        {"Anna$17$1$44$0$5$9|", 0, false},
        {"Anna$17$1$45$0$5|", 0, false},  // 45 is no team
        {"Anna$17$1$44$0$99999999999|", 0, false},
        {"Anna$17$1$44$0$5||", 1, false},
        {"Anna$1.5$1$44$0$5|", 0, false},
    };
    for (const Case& c : cases) {
        const MatchRoster::Parsed roster = MatchRoster::Parse(c.Roster);
        EXPECT_EQ(roster.Entries.size(), c.Entries) << c.Roster;
        EXPECT_EQ(roster.Complete, c.Complete) << c.Roster;
    }
}

}  // namespace
}  // namespace vornith
