#pragma once

namespace vornith {

// The points of both sides as the match HUD counts them, read by the results screen when the match is over.
class MatchScore {
public:
    virtual int GetPlayerPoints() const = 0;
    virtual int GetEnemyPoints() const = 0;

protected:
    ~MatchScore() = default;
};

}  // namespace vornith
