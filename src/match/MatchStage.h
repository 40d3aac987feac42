#pragma once

#include <string>
#include <string_view>

#include "data/HeroClasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace vornith {

// The scene nodes a match switches and reads: the environment root with one child per map, the parts of the
// current map, and the objects that belong to the menus or to the match. They come from the scene; none is made
// here, and a missing one is left alone.
class MatchStage {
public:
    // The scene the nodes are looked up in; until then there are none.
    void Attach(engine::Scene& kScene) { m_pScene = &kScene; }

    static constexpr std::string_view ENVIRONMENT = "Enviroment";
    static constexpr std::string_view STAGE = "Stage";
    static constexpr std::string_view OFFGAME_ENV = "OffgameEnv";
    static constexpr std::string_view OFFGAME_CAMERA = "OffgameCamera";
    static constexpr std::string_view INGAME_CAMERA = "IngameCamera";
    static constexpr std::string_view CENTER_FLAG = "CenterFlag";
    static constexpr std::string_view TARGET_MARKER = "TargetMarker";
    // Where a spawn index falls back to when the map has no node for it.
    static constexpr std::string_view FALLBACK_SPAWN = "Blue/0";

    // A root object of the scene by name; none when the scene has no such object.
    engine::GameObject* Root(std::string_view strName) const { return m_pScene ? m_pScene->Find(strName) : nullptr; }
    void SetRootActive(std::string_view strName, bool bActive) const;

    // Makes the map named strMap the only active child of the environment root and looks up its parts. False,
    // with every map off and no parts, when there is no such map.
    bool ChangeEnvironment(const std::string& strMap);
    // The spawn node "<team>/<index>", or "<index>" without a team; "Blue/0" when that one is missing.
    engine::GameObject* SpawnNode(PlayerTeams eTeam, int iIndex) const;

    engine::Handle<engine::GameObject> m_pCurrentEnv;
    engine::Handle<engine::GameObject> m_pSpawnPositions;
    engine::Handle<engine::GameObject> m_pBonusPositions;
    engine::Handle<engine::GameObject> m_pCurrentMaxDistEnv;
    engine::Handle<engine::GameObject> m_pFlagBaseBlue;
    engine::Handle<engine::GameObject> m_pFlagBaseRed;

private:
    engine::Scene* m_pScene = nullptr;
};

}  // namespace vornith
