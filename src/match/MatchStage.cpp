/*
 * Switches the scene to one map and keeps handles to that map's parts for the rest of the match
 * code. ChangeEnvironment has to succeed before SpawnNode can find anything, as spawn nodes are
 * searched under the current map only.
 */
#include "match/MatchStage.h"

#include "engine/core/Log.h"
#include "net/EnumNames.h"

namespace vornith {

void MatchStage::SetRootActive(std::string_view strName, bool bActive) const {
    if (engine::GameObject* root = Root(strName)) root->SetActive(bActive);
}

bool MatchStage::ChangeEnvironment(const std::string& strMap) {
    // Emptied first because the loop below reads an empty handle as "no match yet"; a leftover map
    // would block the new one.
    m_pCurrentEnv.Reset();
    if (engine::GameObject* environment = Root(ENVIRONMENT)) {
        for (engine::GameObject* map : environment->children()) {
            // When two children share the name, the first is used and the later one is switched
            // off.
            const bool bCurrent = map->name() == strMap && !m_pCurrentEnv;
            map->SetActive(bCurrent);
            if (bCurrent) m_pCurrentEnv = map;
        }
    }
    engine::GameObject* map = m_pCurrentEnv.Get();
    // Without a map every part becomes an empty handle, so none from the previous map survives.
    const auto part = [map](std::string_view strPath) {
        return engine::Handle<engine::GameObject>(map ? map->Find(strPath) : nullptr);
    };
    m_pSpawnPositions = part("SpawnPositions");
    m_pBonusPositions = part("BonusPositions");
    m_pCurrentMaxDistEnv = part("MaxDistance");
    m_pFlagBaseBlue = part("FlagBase_Blue/flagbase");
    m_pFlagBaseRed = part("FlagBase_Red/flagbase");
    if (!map) engine::LogError("no map named " + strMap + " under " + std::string(ENVIRONMENT));
    return map != nullptr;
}

engine::GameObject* MatchStage::SpawnNode(PlayerTeams eTeam, int iIndex) const {
    const engine::GameObject* spawns = m_pSpawnPositions.Get();
    if (!spawns) return nullptr;
    const std::string index = std::to_string(iIndex);
    // Index 2 is looked up as "Blue/2" for the blue team and as plain "2" without a team.
    const std::string name = eTeam == PlayerTeams::None ? index : std::string(EnumName(eTeam)) + "/" + index;
    if (engine::GameObject* node = spawns->Find(name)) return node;
    return spawns->Find(FALLBACK_SPAWN);
}

}  // namespace vornith
