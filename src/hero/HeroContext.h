#pragma once

#include "data/GameplayTypes.h"
#include "data/HeroClasses.h"
#include "net/WireEnums.h"

namespace vornith {

class Hero;
struct ClassData;

// What a hero needs from the match it plays in: the local hero, the connection's latency and MOVE, the mode and
// the bots' difficulty, the class records, chance and the input blackout. The match subsystem implements it and hands
// it to every hero it creates or takes over.
class HeroContext {
public:
    // The local player's hero, or none.
    virtual Hero* LocalHero() const = 0;
    // The first enemy of the local hero, or none.
    virtual Hero* GetRandomOpponent() const = 0;
    // The connection's round-trip time in ms; 0 without a connection.
    virtual float GetRTT() const = 0;
    // Reports the local hero's position (MOVE).
    virtual void SendPosition(float fX, float fY, float fZ, int iHeroID) = 0;
    virtual GameplayTypes GetCurrentGameplay() const = 0;
    // The server has ended the match: health, mana and statuses no longer change.
    virtual bool IsGameEnded() const = 0;
    virtual BotsDifficulties GetBotsDifficulty() const = 0;
    virtual const ClassData& GetClassData(HeroClasses eClass) const = 0;
    // A number from fMin to fMax, from the match's source of chance.
    virtual float RandomRange(float fMin, float fMax) = 0;
    // Player input is ignored for this long from now.
    virtual void BlockInput(float fSeconds) = 0;
    // The directional skillshot indicator is shown, so the hero keeps facing where the player aims.
    virtual bool IsDirectionalIndicatorShown() const = 0;
    // The developer tools are on: the locally controlled hero wears its marker.
    virtual bool IsDebugEnabled() const = 0;

protected:
    ~HeroContext() = default;
};

}  // namespace vornith
