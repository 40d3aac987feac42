#pragma once

#include <cstdint>

#include "data/HeroClasses.h"

namespace vornith {

// What static data and the profile need to know of the player's hero, which owns its class and rating.
// The session controller answers; tests answer with plain values.
class PlayerHeroInfo {
public:
    virtual HeroClasses GetPlayerHeroClass() const = 0;
    virtual int32_t GetPlayerRating() const = 0;

protected:
    ~PlayerHeroInfo() = default;
};

}  // namespace vornith
