#pragma once

#include <string>
#include <string_view>

#include "data/GameplayTypes.h"
#include "data/HeroClasses.h"
#include "net/WireEnums.h"

namespace vornith {

class Hero;

// What the match tells the screens, sounds and lists around it, in the order it happens. The session controller
// implements it and hands each call to the area that shows it.
class MatchEvents {
public:
    // The mode panel closes and the finding-match overlay shows while the request waits.
    virtual void OnFindingMatch(GameplayTypes eMode) = 0;
    // The player backed out of matchmaking: the overlay closes with the closing sound.
    virtual void OnFindingMatchCancelled() = 0;
    // MATCH_START, before the arena and the heroes: score counters and points, the respawn menu, the leaderboards'
    // reload and what the results screen will animate from.
    virtual void OnMatchStarting(int iPointsToWin) = 0;
    // The roster is built: the player's, the allies' and the enemies' labels.
    virtual void OnHeroesCreated() = 0;
    // Everything is in place: the match camera snaps to the player, the started notice and sound, the leave count.
    virtual void OnMatchStarted() = 0;
    // The menus (true) or the match (false) take the screen: music, cameras' screens, the HUD and the menus.
    virtual void OnCameraSetup(bool bMenus) = 0;
    virtual void OnMatchClock(int iClockSeconds, int iDurationSeconds) = 0;
    // The token of a player met in the match, for the friend list.
    virtual void OnMatchFriendToken(const std::string& strToken) = 0;
    // The match has ended and input is off.
    virtual void OnMatchEnding() = 0;
    // The slowed moment after the end is over.
    virtual void OnMatchEndedNotice() = 0;
    virtual void OnShowResults(GameResultsTypes eResult, int iGold, int iXp, const std::string& strChest) = 0;
    // The stage was cleared: bonuses, effects, menus and panels, and the chest screen's model go.
    virtual void OnStageCleared() = 0;

    // Casting.
    // Automatic targeting picked kTarget for the local hero: the HUD shows it as the target.
    virtual void OnAutoTargetChosen(Hero& kTarget) = 0;
    // Statuses, damage, death and respawn: what the HUD and the match camera show of them.
    // The local hero's one status icon by priority; empty hides them all.
    virtual void OnStatusIcon(std::string_view strIcon) = 0;
    // The target frame closes.
    virtual void OnHideTarget() = 0;
    // A random shake of the match camera.
    virtual void OnCameraShake(float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd) = 0;
    // The local hero was hurt: the red flash.
    virtual void OnDamageFlash() = 0;
    virtual void OnManaBar(int iMp, int iMpMax) = 0;
    // A hero died: the score of the side that did not lose it.
    virtual void OnPlayerDied(PlayerTeams eTeam) = 0;
    // The local hero spoke: the quick-chat picker closes.
    virtual void OnQuickChatSent() = 0;
    // The local hero died outside a duel and has not asked for this death's respawn: the respawn screen shows,
    // unless it shows already.
    virtual void OnShowRespawnMenu() = 0;
    virtual void OnHideRespawnMenu() = 0;
    virtual bool IsRespawnMenuShowing() const = 0;
    // While the local hero is dead and the respawn screen shows: the server's seconds until it may come back.
    virtual void OnRespawnTimer(float fSeconds) = 0;

    // Bonuses and flags.
    // The HUD's global notice shows strText (colour tags included) for a while.
    virtual void OnNoticeGlobal(const std::string& strText) = 0;
    // kHero captured the flag: a point for its side on the HUD's score.
    virtual void OnFlagCaptured(const Hero& kHero) = 0;
    // Input and targeting.
    // The player picked kTarget (a touch on it, the cycle button): the HUD shows it as the target.
    virtual void OnTargetSelected(Hero& kTarget) = 0;
    // The HUD's target frame shows; without a target the target marker shows exactly then.
    virtual bool IsTargetFrameShown() const = 0;

protected:
    ~MatchEvents() = default;
};

}  // namespace vornith
