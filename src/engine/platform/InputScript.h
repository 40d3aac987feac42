#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/KeyCode.h"

namespace vornith::engine {

// One step of an input script: what a person at the keyboard and mouse does next.
//
//   wait S                    do nothing for S seconds
//   click X Y                 primary button at X Y (canvas units of the reference resolution, y down)
//   rclick X Y                secondary button there
//   click-text "TEXT" [S]     wait up to S seconds (default 10) for a shown, pressable label reading TEXT
//                             (letter case aside), then click its centre
//   wait-text "TEXT" S        wait up to S seconds for a shown label reading TEXT
//   key NAME [S]              press a key (its name as KeyName spells it; quote names with a space), held S seconds
//   tap NAME N                press a key N times, one frame each
//   type TEXT                 type the rest of the line (or the quoted text)
//   shot NAME                 keep a picture of the screen as NAME (letters, digits, - and _), where there is one
//
// '#' starts a comment outside quotes; blank lines are skipped.
struct InputStep {
    enum class Kind { Wait, Click, ClickText, WaitText, Key, Tap, Type, Shot };
    Kind kind = Kind::Wait;
    // Where it comes from and the line as written ("login.txt:3: wait 2"), for messages.
    std::string source;
    float seconds = 0;
    Vector2 point;
    int button = 0;
    KeyCode key = KeyCode::None;
    int count = 0;
    std::string text;
};

// Outside input: the whole text is read once, left to right, with fixed bounds on its size.
class InputScript {
public:
    static constexpr size_t MAX_BYTES = 64 * 1024;
    static constexpr size_t MAX_LINE = 400;
    static constexpr size_t MAX_STEPS = 4000;
    static constexpr size_t MAX_NAME = 64;
    static constexpr float MAX_SECONDS = 3600;
    static constexpr int MAX_TAPS = 200;
    static constexpr float DEFAULT_CLICK_WAIT = 10;

    // Adds the text's steps after those already read. False with error() naming the line and what is wrong; the
    // text's steps are dropped then. strOrigin (a file name) begins every step's source and every error.
    bool Parse(std::string_view strText, std::string_view strOrigin = "script");
    const std::vector<InputStep>& steps() const { return m_kSteps; }
    const std::string& error() const { return m_strError; }

private:
    bool Fail(int iLine, const std::string& strWhy);
    bool ParseLine(int iLine, std::string_view strLine);

    std::string m_strOrigin;
    size_t m_iFirstOfText = 0;
    std::vector<InputStep> m_kSteps;
    std::string m_strError;
};

}  // namespace vornith::engine
