#pragma once

#include <vector>

#include "data/GameplayTypes.h"
#include "data/HeroClasses.h"

namespace vornith {

namespace engine {
class GameObject;
}

class Hero;

// What the bots' brain needs from the match it drives them in: the heroes, the mode and its end, who drives the bots,
// the flag objects of capture the flag, chance, the range report and the local skill slots. The match subsystem
// implements it.
class BotContext {
public:
    // The local player's hero, or none.
    virtual Hero* LocalHero() const = 0;
    // Every hero of the match other than the local one.
    virtual std::vector<Hero*> GetMatchHeroes() const = 0;
    virtual GameplayTypes GetCurrentGameplay() const = 0;
    virtual bool IsGameEnded() const = 0;
    // This client drives the match's bots: the match names no driver, or names this client.
    virtual bool DrivesBots() const = 0;
    // The automated test run is on.
    virtual bool IsBotSessionEnabled() const = 0;
    // A number from fMin to fMax, from the match's source of chance.
    virtual float RandomRange(float fMin, float fMax) = 0;
    // BOT_RANGE, written at once; nothing without a connection.
    virtual void SendBotRange(bool bInRange, int iBotID, int iTargetID) = 0;
    // A team's flag base and the centre flag on a capture-the-flag map; none elsewhere.
    virtual engine::GameObject* GetFlagBase(PlayerTeams eTeam) const = 0;
    virtual engine::GameObject* GetCenterFlag() const = 0;
    // Presses one of the local HUD's skill slots, 0 for the first.
    virtual void PressSkillSlot(int iIndex) = 0;

protected:
    ~BotContext() = default;
};

}  // namespace vornith
