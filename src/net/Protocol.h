#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornith {

// What client and server must agree on besides the message table, the wire enumerations and the fields of the
// profile messages.

// The game server's TCP port, unless settings say otherwise.
inline constexpr uint16_t PORT = 15150;

// The protocol version the client announces in CLASS_SELECT and the server accepts; the name is for people.
inline constexpr int32_t CLIENT_VERSION = 23;
inline constexpr std::string_view CLIENT_VERSION_NAME = "1.3.7";

// The product that carries a skill's cards: the asset name in lower case without '_', then "xp"
// (FLAME_BLAST gives flameblastxp).
std::string SkillProductName(std::string_view strAsset);

}  // namespace vornith
