#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "data/GameContent.h"
#include "data/GameData.h"
#include "data/PlayerHeroInfo.h"
#include "data/ProfileEvents.h"
#include "data/ProfileSync.h"

namespace vornith::test {

// A small hand-made record set with every fallback record: classes WIZARD and PRIEST, skills
// FROSTBOLT (rare), FIREBOLT (common), HEAL (no product), ICICLE (legendary talent) and POLYMORPH
// (epic), quests q00/q01/q03/q06, ranks rk01..rk09, chest kinds w and s, tiers PRACTICE and DUEL.
GameContent SmallContent();

// Static data and the profile sync over a record set, with the profile's events recorded and the player's
// hero answered by plain values.
class RecordingManager : public ProfileEvents, public PlayerHeroInfo {
public:
    // Indexing is left to the test (Data.LoadStaticData()), so authoring errors can be caught.
    explicit RecordingManager(GameContent kContent) : Data(std::move(kContent), *this), Profile(Data, *this) {}

    int32_t OwnClientID = 7;
    HeroClasses PlayerClass = HeroClasses::NO_CLASS;
    int32_t PlayerRating = 0;
    std::vector<std::string> Calls;
    GameData Data;
    ProfileSync Profile;

    HeroClasses GetPlayerHeroClass() const override { return PlayerClass; }
    int32_t GetPlayerRating() const override { return PlayerRating; }
    bool IsOwnClient(int32_t iClientID) const override { return iClientID == OwnClientID; }
    void OnClassConfirmStarted() override { Calls.push_back("OnClassConfirmStarted"); }
    void SetNickname(const std::string& strNickname) override { Calls.push_back("SetNickname " + strNickname); }
    void UpdateQuestsTimerText() override { Calls.push_back("UpdateQuestsTimerText"); }
    void SetFriendToken(const std::string& strToken) override { Calls.push_back("SetFriendToken " + strToken); }
    void SelectClass(HeroClasses eClass) override { Calls.push_back("SelectClass " + EnumText(eClass)); }
    void OnClassConfirmed(const ClassConfirmMessage&) override { Calls.push_back("OnClassConfirmed"); }
    void OnClassConfirmFinished() override { Calls.push_back("OnClassConfirmFinished"); }
    void SetPlayerRating(int32_t iRating) override { Calls.push_back("SetPlayerRating " + std::to_string(iRating)); }
    void RefreshTimedChests() override { Calls.push_back("RefreshTimedChests"); }
    void ParseFriends(const std::string& strFriends) override { Calls.push_back("ParseFriends " + strFriends); }
    void RefreshCurrencyDisplays() override { Calls.push_back("RefreshCurrencyDisplays"); }
    void AchievementCompleted(const std::string& strKey) override { Calls.push_back("AchievementCompleted " + strKey); }
    void OnPlayerDataApplied() override { Calls.push_back("OnPlayerDataApplied"); }
};

// A RecordingManager over SmallContent() with a fresh profile.
class DataFixture : public ::testing::Test {
protected:
    DataFixture();

    std::unique_ptr<RecordingManager> m_pManager;
    RecordingManager& Manager() { return *m_pManager; }
    GameData& Data() { return m_pManager->Data; }
    ProfileSync& Profile() { return m_pManager->Profile; }
    PlayerData& Player() { return m_pManager->Profile.Player(); }
};

}  // namespace vornith::test
