/*
 * Picks the rules for a game mode; a mode without its own case, practice included, gets the
 * Practice rules.
 */
#include "server/ServerOptions.h"

namespace vornith::server {

const ModeRules& MatchRules::For(GameplayTypes eMode) const {
    switch (eMode) {
        case GameplayTypes::DUEL: return Duel;
        case GameplayTypes::DEATHMATCH: return Deathmatch;
        case GameplayTypes::WARSONG: return Warsong;
        case GameplayTypes::BRAWL: return Brawl;
        default: return Practice;
    }
}

}  // namespace vornith::server
