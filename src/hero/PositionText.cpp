/*
 * Turns a point into its wire text and back, the parser splitting at the same '$' the formatter
 * writes between x, y and z.
 */
#include "hero/PositionText.h"

#include "net/WireText.h"

namespace vornith {

std::string FormatPositionText(engine::Vector3 kPoint) {
    std::string text;
    wire::AppendDecimal(text, kPoint.x);
    text += '$';
    wire::AppendDecimal(text, kPoint.y);
    text += '$';
    wire::AppendDecimal(text, kPoint.z);
    return text;
}

bool ParsePositionText(std::string_view strText, engine::Vector3& kOut) {
    const std::vector<std::string_view> parts = wire::Split(strText, '$');
    if (parts.size() != 3) return false;
    // Parsed into a local first, so a bad third number cannot leave kOut half written.
    engine::Vector3 point;
    if (!wire::ParseFloat(parts[0], point.x) || !wire::ParseFloat(parts[1], point.y) ||
        !wire::ParseFloat(parts[2], point.z))
        return false;
    kOut = point;
    return true;
}

}  // namespace vornith
