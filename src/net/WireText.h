#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornith {

// Locale-independent number texts for the wire: '.' as the decimal point, whatever the user's locale.
namespace wire {
// Exactly two digits after the point, e.g. 12.50.
std::string FormatDecimal(float fValue);
void AppendDecimal(std::string& out, float fValue);
// Whole text must be a signed 32-bit decimal; false otherwise.
bool ParseInt(std::string_view strText, int32_t& iValue);
// Whole text must be a decimal number with '.'; false otherwise.
bool ParseFloat(std::string_view strText, float& fValue);
// Splits at every occurrence of cDelim, keeping empty pieces ("a$$b" gives a, "", b).
std::vector<std::string_view> Split(std::string_view strText, char cDelim);
}  // namespace wire

}  // namespace vornith
