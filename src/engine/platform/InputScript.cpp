/*
 * Turns a script text into a list of steps. Parse cuts the text into lines and hands them to
 * ParseLine, which splits a line into words, looks the first one up in a table of commands and
 * checks the rest by the kind of step. A refusal goes through Fail, which drops the steps of the
 * current text and builds the message. Steps of texts read earlier stay, so several texts can be
 * parsed in turn into one list, and MAX_STEPS bounds them all together.
 */
#include "engine/platform/InputScript.h"

#include <charconv>
#include <cmath>

namespace vornith::engine {

namespace {

// Counts the command's own word too, which is why "type" takes at most MAX_WORDS - 1 = 7
// arguments.
constexpr size_t MAX_WORDS = 8;

// The views point into the line given to Split and are good only as long as it is; ParseLine
// copies what a step keeps into strings.
struct Words {
    std::string_view items[MAX_WORDS];
    size_t count = 0;
};

// Splits at blanks; a word in double quotes keeps its blanks. Returns the reason when the line cannot be read.
const char* Split(std::string_view strLine, Words& out) {
    size_t i = 0;
    while (i < strLine.size()) {
        const char c = strLine[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // Reached at the start of a word or where the bare-word loop below stopped, so "wait 2#x"
        // gives the words "wait" and "2". Inside quotes the search for the closing quote passes
        // over a '#'.
        if (c == '#') break;
        // Tested before a word is stored, so a ninth word is an error and never lands past the end
        // of items.
        if (out.count == MAX_WORDS) return "too many words";
        if (c == '"') {
            const size_t end = strLine.find('"', i + 1);
            if (end == std::string_view::npos) return "a quote is not closed";
            // Two quotes in a row give an empty word that still counts as an argument. There is no
            // escape, so a quoted word cannot hold a quote itself.
            out.items[out.count++] = strLine.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const size_t start = i;
        // A quote ends a bare word as well: ab"c d" is read as two words, ab and c d.
        while (i < strLine.size() && strLine[i] != ' ' && strLine[i] != '\t' && strLine[i] != '"' && strLine[i] != '#')
            ++i;
        out.items[out.count++] = strLine.substr(start, i - start);
    }
    return nullptr;
}

bool ReadNumber(std::string_view strWord, float& out) {
    const char* end = strWord.data() + strWord.size();
    // from_chars ignores the locale and stops at the first character that does not fit, so
    // comparing ptr with end refuses "2s". It accepts "inf" and "nan", which isfinite then turns
    // away.
    const auto result = std::from_chars(strWord.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// May leave an out-of-range value in out when it returns false, so the caller has to give up the
// step, as ParseLine does.
bool ReadSeconds(std::string_view strWord, float& out) {
    return ReadNumber(strWord, out) && out >= 0 && out <= InputScript::MAX_SECONDS;
}

// Compares with plain ASCII ranges, whatever the locale. Dots and slashes are refused, so a name
// cannot carry a folder or an extension: "a/b" fails.
bool IsPictureName(std::string_view strName) {
    if (strName.empty() || strName.size() > InputScript::MAX_NAME) return false;
    for (char c : strName) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// minArgs and maxArgs count the words after the name. ParseLine checks them before it reads an
// argument, so the cases there may use arg[0] up to minArgs - 1 without asking.
struct Command {
    std::string_view name;
    InputStep::Kind kind;
    size_t minArgs;
    size_t maxArgs;
    const char* usage;
};

// clang-format off
constexpr Command COMMANDS[] = {
    {"wait",       InputStep::Kind::Wait,      1, 1, "wait SECONDS"},
    {"click",      InputStep::Kind::Click,     2, 2, "click X Y"},
    {"rclick",     InputStep::Kind::Click,     2, 2, "rclick X Y"},
    {"click-text", InputStep::Kind::ClickText, 1, 2, "click-text \"TEXT\" [SECONDS]"},
    {"wait-text",  InputStep::Kind::WaitText,  2, 2, "wait-text \"TEXT\" SECONDS"},
    {"key",        InputStep::Kind::Key,       1, 2, "key NAME [SECONDS]"},
    {"tap",        InputStep::Kind::Tap,       2, 2, "tap NAME COUNT"},
    {"type",       InputStep::Kind::Type,      1, MAX_WORDS - 1, "type TEXT"},
    {"shot",       InputStep::Kind::Shot,      1, 1, "shot NAME"},
};
// clang-format on

}  // namespace

// Only ever shrinks the list, because m_iFirstOfText is its size from when Parse began. Returns
// false so that callers can report and leave in one statement.
bool InputScript::Fail(int iLine, const std::string& strWhy) {
    m_kSteps.resize(m_iFirstOfText);
    m_strError = m_strOrigin + ":" + std::to_string(iLine) + ": " + strWhy;
    return false;
}

bool InputScript::Parse(std::string_view strText, std::string_view strOrigin) {
    m_strOrigin = std::string(strOrigin);
    // Has to be set before the first possible Fail, which cuts the list back to here: with 5 steps
    // already read and an error after two new ones, 7 steps become 5 again.
    m_iFirstOfText = m_kSteps.size();
    m_strError.clear();
    if (strText.size() > MAX_BYTES) return Fail(0, "the script is longer than " + std::to_string(MAX_BYTES) + " bytes");
    int line = 0;
    size_t start = 0;
    // "<=" lets the empty piece after a final newline through as a blank line. For "a\n" start
    // goes 0, 2, 3: the lines are "a" and "", and 3 > 2 ends the loop.
    while (start <= strText.size()) {
        size_t end = strText.find('\n', start);
        if (end == std::string_view::npos) end = strText.size();
        std::string_view text = strText.substr(start, end - start);
        // Drops the carriage return of CRLF line ends, which would otherwise stick to the last
        // word.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        ++line;
        if (!ParseLine(line, text)) return false;
        start = end + 1;
    }
    return true;
}

bool InputScript::ParseLine(int iLine, std::string_view strLine) {
    if (strLine.size() > MAX_LINE) return Fail(iLine, "longer than " + std::to_string(MAX_LINE) + " characters");
    Words words;
    if (const char* why = Split(strLine, words)) return Fail(iLine, why);
    if (words.count == 0) return true;
    // Comes after the blank-line test, so comments and empty lines are still accepted once the
    // list is full.
    if (m_kSteps.size() == MAX_STEPS) return Fail(iLine, "more than " + std::to_string(MAX_STEPS) + " steps");

    const std::string_view name = words.items[0];
    const Command* command = nullptr;
    for (const Command& c : COMMANDS)
        if (c.name == name) command = &c;
    if (!command) return Fail(iLine, "no step is called \"" + std::string(name) + "\"");
    const size_t args = words.count - 1;
    const std::string_view* arg = words.items + 1;
    const std::string usage = std::string("expected ") + command->usage;
    if (args < command->minArgs || args > command->maxArgs) return Fail(iLine, usage);

    InputStep step;
    step.kind = command->kind;
    step.source = m_strOrigin + ":" + std::to_string(iLine) + ": " + std::string(strLine);
    switch (step.kind) {
        case InputStep::Kind::Wait:
            if (!ReadSeconds(arg[0], step.seconds)) return Fail(iLine, usage + ", SECONDS from 0 to 3600");
            break;
        case InputStep::Kind::Click:
            // Both click commands share one kind; only the name tells the buttons apart.
            step.button = name == "rclick" ? 1 : 0;
            if (!ReadNumber(arg[0], step.point.x) || !ReadNumber(arg[1], step.point.y))
                return Fail(iLine, usage + ", X and Y numbers");
            break;
        case InputStep::Kind::ClickText:
        case InputStep::Kind::WaitText:
            step.text = std::string(arg[0]);
            if (step.text.empty()) return Fail(iLine, "the text to look for is empty");
            // Matters for click-text alone, since the table makes the seconds of wait-text
            // mandatory.
            step.seconds = DEFAULT_CLICK_WAIT;
            if (args == 2 && !ReadSeconds(arg[1], step.seconds)) return Fail(iLine, usage + ", SECONDS from 0 to 3600");
            break;
        case InputStep::Kind::Key:
        case InputStep::Kind::Tap: {
            step.key = KeyCodeFromName(arg[0]);
            if (step.key == KeyCode::None) return Fail(iLine, "no key is named \"" + std::string(arg[0]) + "\"");
            if (step.kind == InputStep::Kind::Key && args == 2 && !ReadSeconds(arg[1], step.seconds))
                return Fail(iLine, usage + ", SECONDS from 0 to 3600");
            if (step.kind == InputStep::Kind::Tap) {
                float count = 0;
                // The range is checked before the cast to int, and the floor comparison refuses
                // fractions: 2.5 differs from 2.
                if (!ReadNumber(arg[1], count) || count < 1 || count > MAX_TAPS || count != std::floor(count))
                    return Fail(iLine, usage + ", COUNT a whole number from 1 to " + std::to_string(MAX_TAPS));
                step.count = static_cast<int>(count);
            }
            break;
        }
        case InputStep::Kind::Type:
            // Words are joined by one blank each, so a run of blanks survives only inside quotes.
            for (size_t i = 0; i < args; ++i) {
                if (i > 0) step.text += ' ';
                step.text += arg[i];
            }
            if (step.text.empty()) return Fail(iLine, "nothing to type");
            break;
        case InputStep::Kind::Shot:
            if (!IsPictureName(arg[0]))
                return Fail(iLine,
                            "a picture's name is 1 to 64 letters, digits, - or _: \"" + std::string(arg[0]) + "\"");
            step.text = std::string(arg[0]);
            break;
    }
    m_kSteps.push_back(std::move(step));
    return true;
}

}  // namespace vornith::engine
