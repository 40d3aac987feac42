#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace vornith {

// The hero power's description with its placeholders "$1", "$2" and "$3" filled: value k, in the colour of an
// upgradable stat, where it is above 0, and nothing where it is not.
std::string FillHeroPowerDesc(std::string_view strDesc, const std::array<float, 3>& kValues, engine::Color kColor);

// A number in its general form: up to seven significant digits, no trailing zeros (12, 0.5, 1.234568).
std::string FormatGeneralNumber(float fValue);

}  // namespace vornith
