#pragma once

#include <filesystem>
#include <optional>

#include "app/AppOptions.h"
#include "data/GameContent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "hero/HeroContext.h"

namespace vornith::tools {

// The spot of ArenaRuins the pictures are taken around: the blue spawn band, clear of obstacles.
constexpr engine::Vector3 CENTER{-3, 0, -10};
// The camera keeps its in-game offset from what it looks at.
constexpr engine::Vector3 CAMERA_OFFSET{0, 14, -10};

// The arguments "out.png [width height]" at argv[iFirst]...: the window's size into kOptions; false after printing
// the usage, with the tool's own words in front when it takes more.
bool ParsePictureArgs(int argc, char** argv, int iFirst, const char* szLead, app::AppOptions& kOptions);

// Opens a window of the options' size on the game's scene data (with its effects and sounds), shows ArenaRuins and
// puts the in-game camera above CENTER. The content folder it read, or nothing after saying what went wrong.
std::optional<std::filesystem::path> OpenArenaView(engine::World& kWorld, const app::AppOptions& kOptions);

// Enough of a match for heroes to dress themselves from the class records.
class DressingContext : public engine::Component, public HeroContext {
public:
    explicit DressingContext(GameContent kContent) : m_kContent(std::move(kContent)) {}

    Hero* LocalHero() const override { return m_pLocal; }
    Hero* GetRandomOpponent() const override { return nullptr; }
    float GetRTT() const override { return 0; }
    void SendPosition(float, float, float, int) override {}
    GameplayTypes GetCurrentGameplay() const override { return GameplayTypes::PRACTICE; }
    bool IsGameEnded() const override { return false; }
    BotsDifficulties GetBotsDifficulty() const override { return BotsDifficulties::EASY; }
    const ClassData& GetClassData(HeroClasses eClass) const override;
    float RandomRange(float fMin, float) override { return fMin; }
    void BlockInput(float) override {}
    bool IsDirectionalIndicatorShown() const override { return false; }
    bool IsDebugEnabled() const override { return false; }

    const GameContent& content() const { return m_kContent; }
    Hero* m_pLocal = nullptr;

private:
    GameContent m_kContent;
};

}  // namespace vornith::tools
