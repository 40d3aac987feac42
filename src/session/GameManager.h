#pragma once

#include "data/GameContent.h"
#include "data/GameData.h"
#include "data/GameplayTypes.h"
#include "data/PlayerHeroInfo.h"
#include "data/ProfileEvents.h"
#include "data/ProfileSync.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "session/Session.h"

namespace vornith {

// The one long-lived controller of the client, reachable as GameManager::Instance. It owns the subsystems,
// made and woken in this order: static data, the profile sync, the session; later areas add theirs after them.
// It answers the profile's events and the data's questions about the player's hero.
class GameManager : public engine::Component, public ProfileEvents, public PlayerHeroInfo {
public:
    using GameplayTypes = vornith::GameplayTypes;

    // kContent is indexed here; a duplicate key or a missing fallback record throws ContentError.
    GameManager(GameContent kContent, SessionSettings kSettings);
    ~GameManager() override;

    // The controller that woke last; code that is handed its controller uses that one instead.
    static inline GameManager* Instance = nullptr;

    GameData& Data() { return m_kData; }
    const GameData& Data() const { return m_kData; }
    ProfileSync& Profile() { return m_kProfile; }
    const ProfileSync& Profile() const { return m_kProfile; }
    Session& TheSession() { return m_kSession; }
    const Session& TheSession() const { return m_kSession; }

    GameClient* Client() const { return m_kSession.Client(); }
    Hero* ThePlayerHero() const { return m_kSession.ThePlayerHero(); }

    // Before the connection: session controller first, then the connection, then everything else.
    int UpdateOrder() const override { return engine::UpdateOrders::Controller; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // PlayerHeroInfo.
    HeroClasses GetPlayerHeroClass() const override;
    int32_t GetPlayerRating() const override;

    // ProfileEvents.
    bool IsOwnClient(int32_t iClientID) const override;
    void OnClassConfirmStarted() override;
    void SetNickname(const std::string& strNickname) override;
    void UpdateQuestsTimerText() override {}
    void SetFriendToken(const std::string& strToken) override;
    void SelectClass(HeroClasses eClass) override;
    void OnClassConfirmed(const ClassConfirmMessage& kMessage) override;
    void OnClassConfirmFinished() override;
    void SetPlayerRating(int32_t iRating) override;
    void RefreshTimedChests() override {}
    void ParseFriends(const std::string& /*strFriends*/) override {}
    void RefreshCurrencyDisplays() override {}
    void AchievementCompleted(const std::string& /*strKey*/) override {}
    void OnPlayerDataApplied() override {}

private:
    GameData m_kData;
    ProfileSync m_kProfile;
    Session m_kSession;
};

}  // namespace vornith
