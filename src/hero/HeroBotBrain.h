#pragma once

namespace vornith {

class Hero;

// What walks and aims a bot that this client drives. The bots' area implements it; a hero only knows that it has
// one, so that its frame step can hand the bot over without the hero knowing how bots decide.
class HeroBotBrain {
public:
    // One frame of the bot's decisions, after the hero has moved and cast.
    virtual void UpdateBotAI(Hero& kBot) = 0;

protected:
    ~HeroBotBrain() = default;
};

}  // namespace vornith
