#include "session/StringUtils.h"

namespace vornith {

std::string StringUtils::FormatGroupSeparator(int64_t iValue) {
    // Through the unsigned magnitude: the most negative value has no positive counterpart.
    const bool negative = iValue < 0;
    uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(iValue) : static_cast<uint64_t>(iValue);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace vornith
