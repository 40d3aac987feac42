#pragma once

#include "data/HeroClasses.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace vornith {

// What the automated test run asks of the session controller.
class BotTestHost {
public:
    // The run's switch; a disconnect turns it off for good.
    virtual bool IsBotSessionEnabled() const = 0;
    virtual bool HasConnection() const = 0;
    // The login screen's class choice.
    virtual void LoginWithClass(HeroClasses eClass) = 0;
    // The local hero is in a match now.
    virtual bool IsLocalHeroPlaying() const = 0;
    // The game-mode button of a deathmatch.
    virtual void RequestDeathmatch() = 0;
    // The local hero plays as a bot (only while the run is on).
    virtual void ForceLocalHeroBot() = 0;
    virtual float RandomRange(float fMin, float fMax) = 0;

protected:
    ~BotTestHost() = default;
};

// The automated test run on the session controller's object: logs in with a random class, then asks for one
// deathmatch after another, the local hero playing each as a bot, until the switch goes off.
class BotTest : public engine::Component {
public:
    static constexpr float START_DELAY = 1.0f;
    static constexpr float LOGIN_WAIT_MIN = 3.0f;
    static constexpr float LOGIN_WAIT_MAX = 5.0f;
    // How often the run looks whether the local hero is free for the next match.
    static constexpr float REQUEST_RATE = 3.0f;
    // After a request the run waits this long, through the matchmaking, before it looks again.
    static constexpr float AFTER_REQUEST = 10.0f;

    explicit BotTest(BotTestHost& kHost) : m_kHost(kHost) {}

    void Start() override;

private:
    engine::Routine Run();

    BotTestHost& m_kHost;
};

}  // namespace vornith
