#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornith {

// The one place a number of seconds becomes a timer text; the screens' timers and the chest kinds' waits all read
// it from here.
class DurationText {
public:
    // Hours and minutes from an hour up ("2h 1min "), minutes and seconds below ("2min 30sec"), seconds below a
    // minute ("59sec"); empty at zero or less. "h " and "min " end in a blank, "sec" does not.
    static std::string Format(int64_t iSeconds);
    // From a day up, days, hours within the day and minutes ("1 days 1h 1min "); below a day as Format.
    static std::string FormatWithDays(int64_t iSeconds);
    // Only the largest unit, with no blank ("3h", "15m", "40s"); strNone at zero or less.
    static std::string FormatShort(int64_t iSeconds, std::string_view strNone);
};

}  // namespace vornith
