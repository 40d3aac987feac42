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

// A frame may carry a quarter megabyte of typed text; every shape of it is cleaned in one pass, without
// recursion, so none of these can exhaust the stack.
TEST(TextFilterTest, WholeFrameInputs) {
    constexpr size_t FRAME = 256 * 1024;
    const std::string words = [] {
        std::string text;
        while (text.size() < FRAME) text += "ab ";
        return text;
    }();
    struct Case {
        const char* Name;
        std::string Input;
        bool Chat;
        std::string Expected;
    };
    const Case cases[] = {
        {"disallowed run ending in a blank", std::string(FRAME - 1, '#') + " x", false, "x"},
        {"disallowed run without a blank", std::string(FRAME, '#'), false, std::string(FRAME, '#')},
        {"blank pairs", std::string(FRAME, ' ') + "x", true, "x"},
        {"removed punctuation", std::string(FRAME, ')'), false, "fallback"},
        {"kept punctuation", std::string(FRAME, ')'), true, std::string(FRAME, ')')},
        {"separators", std::string(FRAME, '_'), true, "fallback"},
        {"words", words, true, words},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::RemoveInvalidChars(c.Input, c.Chat, "fallback"), c.Expected) << c.Name;
    }
}

}  // namespace vornith
