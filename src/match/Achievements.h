#pragma once

#include <string>
#include <vector>

namespace vornith {

// Where the match reports the local player's feats, by key ("achievement_first_blood"). The game-services bridge
// takes them; until it does, they are only recorded.
class Achievements {
public:
    virtual void AchievementCompleted(const std::string& strKey) = 0;

protected:
    ~Achievements() = default;
};

// Keeps every reported key in order.
class AchievementsRecorder final : public Achievements {
public:
    void AchievementCompleted(const std::string& strKey) override { m_kKeys.push_back(strKey); }
    const std::vector<std::string>& Keys() const { return m_kKeys; }
    void Clear() { m_kKeys.clear(); }

private:
    std::vector<std::string> m_kKeys;
};

}  // namespace vornith
