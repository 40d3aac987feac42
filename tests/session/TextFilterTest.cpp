#include <gtest/gtest.h>

#include "session/GameUtils.h"

namespace vornith {

TEST(TextFilterTest, Cases) {
    struct Case {
        const char* Input;
        bool Chat;
        const char* Fallback;
        const char* Expected;
    };
    const Case cases[] = {
        {"Mage_King", false, "Guest-1", "MageKing"},
        {"hi (all)!", true, "", "hi (all)!"},
        {"hi (all)!", false, "Guest-1", "hi all"},
        {"ab  cd", false, "", "abcd"},  // two blanks vanish together
        {"ab cd", false, "", "ab cd"},  // one blank between allowed characters stays
        {"ab   cd", true, "", "abcd"},
        {"a. b", true, "", "ab"},  // any other character before a blank goes with it
        {"{_}", false, "Fallback", "Fallback"},
        {"{_}", true, "", ""},
        {"$$$", false, "Guest_{x}", "Guest_{x}"},  // the fallback only loses runs of blanks
        {"$", false, "Guest  Two", "GuestTwo"},
        {"a^b%c+d&e=f}g{h[i]j<k>l|m_n$o/p'q*r", true, "", "abcdefghijklmnopqr"},
        {"pay \xC2\xA3"
         "5",
         true, "", "pay 5"},
        {"say \"\\\"hi\"\"", true, "", "say hi"},
        {"a\"b", true, "", "a\"b"},  // a lone double quote stays
        {"mail@site.com #1, ok", true, "", "mail@site.com #1ok"},
        {"who? me: yes; (no)*", false, "", "who me yes no"},
        {"caf\xC3\xA9", false, "", "caf\xC3\xA9"},  // letters outside ASCII stay unless a blank follows
        {"caf\xC3\xA9 au lait", false, "", "cafau lait"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::RemoveInvalidChars(c.Input, c.Chat, c.Fallback), c.Expected)
            << "input \"" << c.Input << "\" chat " << c.Chat;
    }
}

}  // namespace vornith
