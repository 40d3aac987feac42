#pragma once

#include <cstdint>
#include <string>

namespace vornith {

class StringUtils {
public:
    // The integer with "," between groups of three digits and no decimals: 1200000 gives 1,200,000.
    static std::string FormatGroupSeparator(int64_t iValue);
};

}  // namespace vornith
