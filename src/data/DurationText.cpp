/*
 * Turns a number of seconds into timer text by integer division, so a remainder too small for the
 * units shown is dropped, not rounded.
 */
#include "data/DurationText.h"

namespace vornith {

namespace {

constexpr int64_t MINUTE = 60;
constexpr int64_t HOUR = 60 * MINUTE;
constexpr int64_t DAY = 24 * HOUR;

// The minutes left over within the hour, when there is at least one.
void AppendMinutesOfHour(std::string& strText, int64_t iSeconds) {
    // 7260 seconds leave 60 within the hour and add "1min "; 7230 leave 30, which is 0 minutes and
    // adds nothing.
    const int64_t minutes = (iSeconds % HOUR) / MINUTE;
    if (minutes > 0) strText += std::to_string(minutes) + "min ";
}

}  // namespace

std::string DurationText::Format(int64_t iSeconds) {
    if (iSeconds >= HOUR) {
        std::string text = std::to_string(iSeconds / HOUR) + "h ";
        AppendMinutesOfHour(text, iSeconds);
        return text;
    }
    if (iSeconds >= MINUTE) {
        std::string text = std::to_string(iSeconds / MINUTE) + "min ";
        // 150 gives "2min 30sec", while 120 stays "2min " with its closing blank.
        if (iSeconds % MINUTE > 0) text += std::to_string(iSeconds % MINUTE) + "sec";
        return text;
    }
    if (iSeconds > 0) return std::to_string(iSeconds) + "sec";
    return {};
}

std::string DurationText::FormatWithDays(int64_t iSeconds) {
    if (iSeconds < DAY) return Format(iSeconds);
    std::string text = std::to_string(iSeconds / DAY) + " days ";
    // 90060 leaves 3660 after the day, so 1 hour. Zero hours are left out: 86460 reads "1 days
    // 1min ".
    if (const int64_t hours = (iSeconds % DAY) / HOUR; hours > 0) text += std::to_string(hours) + "h ";
    AppendMinutesOfHour(text, iSeconds);
    return text;
}

std::string DurationText::FormatShort(int64_t iSeconds, std::string_view strNone) {
    if (iSeconds >= HOUR) return std::to_string(iSeconds / HOUR) + "h";
    if (iSeconds >= MINUTE) return std::to_string(iSeconds / MINUTE) + "m";
    if (iSeconds > 0) return std::to_string(iSeconds) + "s";
    return std::string(strNone);
}

}  // namespace vornith
