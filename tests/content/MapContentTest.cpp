/*
 * Checks the shipped map files against what the match code and the server's map table expect of
 * them. Each parameterized test gets its own World: SetUp names the layers, registers stub
 * factories for the maps' component types, instantiates the map and syncs physics, and the tests
 * then look up nodes by path or query the colliders. The checks range from plain node lookups,
 * through agreement with server::MapTable, to geometry sampled on a grid over the ground. Layer
 * names are static state that outlives a World, so TearDown clears them again. FlagMapTest reuses
 * the fixture for the flag maps alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneFile.h"
#include "match/GameScene.h"
#include "net/EnumNames.h"
#include "net/WireEnums.h"
#include "server/MapTable.h"

using namespace vornith::engine;
using vornith::EnumInfo;
using vornith::GameplayTypes;
namespace server = vornith::server;

namespace {

// Tests run from the source tree, where the shipped content lives.
const char* const CONTENT = "content";

constexpr int TEAM_SPAWNS = 5;          // the server sends team spawn indices 0..4
constexpr int FREE_SPAWNS = 10;         // and bare indices 0..9 in team-less matches
constexpr float WAYPOINT_REACH = 5.0f;  // bots pick among the waypoints this far around them
// A spot on open ground needs at least this many waypoints within WAYPOINT_REACH.
constexpr int WAYPOINT_MIN = 3;
// Two heroes stand clear of each other once their centres are 2 * 0.5 = 1 apart.
constexpr float HERO_RADIUS = 0.5f;
// Used doubled, as a minimum gap of 2 * 8 = 16 between opposing spawns and between the two flag
// bases.
constexpr float SPELL_RANGE = 8.0f;
// Keep this below 2 * HERO_RADIUS. A thin wall crossing the line between two neighbouring spots is
// at most 0.25 from one of them, so that spot touches it at radius 0.5 and the flood fill cannot
// step through the wall.
constexpr float SAMPLE_STEP = 0.5f;

// One map and the kind of match it serves. The two flags decide which nodes the tests demand: bare
// spawn indices for team-less maps, flag bases for flag maps, and no flag bases on the others.
struct MapCase {
    const char* szName;
    bool bTeamless;  // serves matches without teams: heroes start at bare indices
    bool bFlags;     // capture the flag
};

// A row added here runs every MapContentTest on that map, and the FlagMapTest ones too if bFlags
// is set. A map the server table names but this list lacks fails NamesOnlyMapsTheGameShips.
const MapCase MAPS[] = {
    {"ArenaRuins", true, false},
    {"ArenaGrove", true, false},
    {"ArenaColosseum", true, false},
    {"WarsongValley", false, true},
};

// Test names and failure messages show the map by name.
void PrintTo(const MapCase& kCase, std::ostream* pOut) { *pOut << kCase.szName; }

// Stands in for a game component; keeps the one field the maps give one (a flag base's team).
struct GameStub : Component {
    // The type name the map file used. All stubs share one C++ class, so the tests tell a Waypoint
    // from an Obstacle by this text.
    std::string strType;
    // Set by the FlagBase factory only; it stays empty for the other types.
    std::string strTeam;
};

// A spot of the ground's sampling grid.
struct Spot {
    float fX = 0;
    float fZ = 0;
    bool bStanding = false;  // a hero can stand here without touching an obstacle
};

// Height is ignored, so nodes placed at different heights compare by their distance along the
// ground.
float DistanceXZ(Vector3 kA, Vector3 kB) { return std::hypot(kA.x - kB.x, kA.z - kB.z); }

std::string Where(Vector3 kPoint) { return "(" + std::to_string(kPoint.x) + ", " + std::to_string(kPoint.z) + ")"; }

// Loads the map named by the test parameter afresh for each test. A failed ASSERT in SetUp makes
// googletest skip the test body, so tests may rely on m_pMap being set.
class MapContentTest : public ::testing::TestWithParam<MapCase> {
protected:
    // The layers the game names before it loads any map.
    static constexpr std::array<std::pair<int, const char*>, 4> LAYERS = {
        {{vornith::GameScene::HERO_LAYER, "Hero"},
         {vornith::GameScene::GROUND_LAYER, "Ground"},
         {vornith::GameScene::OBSTACLE_LAYER, "Obstacle"},
         {vornith::GameScene::WAYPOINTS_LAYER, "Waypoints"}}};

    // The order matters: layer names and component factories have to be in place before the map is
    // instantiated, and the physics sync has to come after it.
    void SetUp() override {
        vornith::GameScene::NameLayers();
        // The masks and layer checks below go through names, so a name bound to another number
        // would make them query the wrong layer.
        for (const auto& [layer, name] : LAYERS) ASSERT_EQ(LayerMask::NameToLayer(name), layer) << name;
        for (const char* type : {"Waypoint", "Obstacle", "WorldAmbientSound"})
            m_kTypes.Register(type, [type](GameObject& kObject, const ComponentFields&) -> Component& {
                // The lambda outlives this loop. It copies the pointer in type, which stays valid
                // because it points at a string literal.
                auto& stub = *kObject.AddComponent<GameStub>();
                stub.strType = type;
                return stub;
            });
        // FlagBase gets a factory of its own because its Team field is tested; the types above
        // drop their fields.
        m_kTypes.Register("FlagBase", [](GameObject& kObject, const ComponentFields& kFields) -> Component& {
            const std::string team = kFields.GetString("Team");
            auto& stub = *kObject.AddComponent<GameStub>();
            stub.strType = "FlagBase";
            stub.strTeam = team;
            return stub;
        });
        const std::string name = GetParam().szName;
        // The prefab is registered under the bare map name, which Instantiate uses next, while the
        // file is found under maps/, as in maps/ArenaRuins.json.
        SceneFile::RegisterPrefab(m_kWorld, CONTENT, name, "maps/" + name + ".json");
        m_pMap = m_kWorld.scene().Instantiate(name);
        ASSERT_TRUE(m_pMap);
        // No simulation step runs in these tests, so the colliders are brought in line with the
        // freshly placed transforms by hand before any ray or sphere query.
        m_kPhysics.SyncTransforms();
    }
    // Runs even when SetUp failed halfway, so the names do not leak into the next test of the same
    // process.
    void TearDown() override {
        for (const auto& [layer, name] : LAYERS) LayerMask::SetLayerName(layer, "");
    }

    // Paths are relative to the map's root, such as SpawnPositions/Blue/0. A missing node gives
    // null, which the lookup tests turn into a failure.
    GameObject* Node(const std::string& strPath) const { return m_pMap->Find(strPath); }

    // Every spawn node the server may name on this map.
    std::vector<std::string> SpawnPaths() const {
        // Team spawns are required on every map, also on team-less ones. That makes 2 * 5 = 10
        // paths, and 20 with the bare indices 0 to 9.
        std::vector<std::string> paths;
        for (const char* team : {"Blue", "Red"})
            for (int i = 0; i < TEAM_SPAWNS; ++i) paths.push_back(std::string(team) + "/" + std::to_string(i));
        if (GetParam().bTeamless)
            for (int i = 0; i < FREE_SPAWNS; ++i) paths.push_back(std::to_string(i));
        return paths;
    }

    // A missing parent yields an empty list, so loops over it run zero times. Tests that need at
    // least one child check for emptiness themselves.
    std::vector<GameObject*> Children(const char* szPath) const {
        GameObject* parent = Node(szPath);
        return parent ? parent->children() : std::vector<GameObject*>{};
    }

    // Spawns, bonus points and waypoints: every spot the game puts a hero or a bot sends one to.
    std::vector<std::pair<std::string, Vector3>> Markers() const {
        std::vector<std::pair<std::string, Vector3>> markers;
        // Spawns that do not exist are skipped here without a message;
        // HoldsEveryNodeTheMatchLooksUp reports them.
        for (const std::string& path : SpawnPaths())
            if (GameObject* spawn = Node("SpawnPositions/" + path))
                markers.emplace_back("spawn " + path, spawn->transform().position());
        for (GameObject* bonus : Children("BonusPositions"))
            markers.emplace_back(bonus->name(), bonus->transform().position());
        for (GameObject* waypoint : Children("Waypoints"))
            markers.emplace_back(waypoint->name(), waypoint->transform().position());
        return markers;
    }

    // Casts a ray straight down from height 5 to -5 that sees the Ground layer alone, so an
    // obstacle standing on the spot does not block it. The hit object must also have Ground in its
    // name.
    bool OnGround(float fX, float fZ) const {
        RaycastHit hit;
        if (!m_kPhysics.Raycast({fX, 5, fZ}, {0, -1, 0}, 10, LayerMask::GetMask({"Ground"}), hit)) return false;
        return hit.gameObject()->name().find("Ground") != std::string::npos;
    }

    // Whether an obstacle comes within fRadius of the upright line a hero stands on.
    bool TouchesObstacle(float fX, float fZ, float fRadius) const {
        const int mask = LayerMask::GetMask({"Obstacle"});
        // At HERO_RADIUS the three spheres overlap and cover heights 0 to 2. With a tiny radius
        // they shrink to three points on the line, which tests whether the spot itself is inside
        // an obstacle.
        for (float y : {0.5f, 1.0f, 1.5f})
            if (!m_kPhysics.OverlapSphere({fX, y, fZ}, fRadius, mask).empty()) return true;
        return false;
    }

    // The ground's walkable box, sampled every SAMPLE_STEP; iColumns spots to a row.
    std::vector<Spot> SampleGround(int& iColumns) const {
        std::vector<Spot> spots;
        iColumns = 0;
        GameObject* ground = Node("Ground");
        const auto* collider = ground ? ground->GetComponent<BoxCollider>() : nullptr;
        if (!collider) return spots;
        const Vector3 centre = ground->transform().position();
        const Vector3 scale = ground->transform().lossyScale();
        // The collider's size is in local units, so the world scale is applied. A mirrored node
        // has a negative scale, hence the absolute value.
        const float halfX = collider->size.x * std::fabs(scale.x) / 2;
        const float halfZ = collider->size.z * std::fabs(scale.z) / 2;
        // The extra one counts both ends: a ground 20 wide gives 20 / 0.5 + 1 = 41 columns, at
        // offsets 0, 0.5 and so on up to 20.
        iColumns = static_cast<int>(2 * halfX / SAMPLE_STEP) + 1;
        const int rows = static_cast<int>(2 * halfZ / SAMPLE_STEP) + 1;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < iColumns; ++column) {
                // Inset a hair so the outermost spots are on the ground, not on its edge.
                const float x = std::clamp(centre.x - halfX + column * SAMPLE_STEP, centre.x - halfX + 0.01f,
                                           centre.x + halfX - 0.01f);
                const float z = std::clamp(centre.z - halfZ + row * SAMPLE_STEP, centre.z - halfZ + 0.01f,
                                           centre.z + halfZ - 0.01f);
                Spot spot{x, z, false};
                // Standing means a whole hero fits here, not merely that the point is free.
                spot.bStanding = OnGround(x, z) && !TouchesObstacle(x, z, HERO_RADIUS);
                spots.push_back(spot);
            }
        return spots;
    }

    // Has to stay the first member: the references below are initialised in declaration order from
    // services added to this World.
    World m_kWorld;
    ComponentTypes& m_kTypes = m_kWorld.AddService<ComponentTypes>();
    RenderRegistry& m_kRegistry = m_kWorld.AddService<RenderRegistry>();
    Physics& m_kPhysics = m_kWorld.AddService<Physics>(m_kWorld);
    // Root of the instantiated map, null until SetUp has run. The fixture does not delete it.
    GameObject* m_pMap = nullptr;
};

// Checks names and structure only; where the nodes lie is left to the later tests.
TEST_P(MapContentTest, HoldsEveryNodeTheMatchLooksUp) {
    for (const char* path : {"SpawnPositions", "BonusPositions", "MaxDistance", "Ground", "Obstacles", "Waypoints"})
        EXPECT_TRUE(Node(path)) << path;
    for (const std::string& path : SpawnPaths()) EXPECT_TRUE(Node("SpawnPositions/" + path)) << path;

    // The server places bonuses by index, so the points are numbered from 0 without gaps.
    const std::vector<GameObject*> bonuses = Children("BonusPositions");
    EXPECT_FALSE(bonuses.empty());
    // The loop asks for as many names as there are children. Three children named 0, 1 and 3 fail
    // at BonusPos_2, so gaps and stray names both show up.
    for (size_t i = 0; i < bonuses.size(); ++i)
        EXPECT_TRUE(Node("BonusPositions/BonusPos_" + std::to_string(i)))
            << "BonusPos_" << i << " of " << bonuses.size();

    for (const char* team : {"Blue", "Red"}) {
        const std::string base = std::string("FlagBase_") + team;
        if (!GetParam().bFlags) {
            // A base left on a map without flags is an error too, so the absence is tested instead
            // of skipped.
            EXPECT_FALSE(Node(base)) << base << " on a map without flags";
            continue;
        }
        GameObject* zone = Node(base + "/flagbase");
        // Fatal, because the checks below dereference zone.
        ASSERT_TRUE(zone) << base;
        EXPECT_TRUE(zone->FindChild("Blue")) << base;
        EXPECT_TRUE(zone->FindChild("Red")) << base;
        const auto* flagBase = zone->GetComponent<GameStub>();
        ASSERT_TRUE(flagBase && flagBase->strType == "FlagBase") << base;
        EXPECT_EQ(flagBase->strTeam, team) << "a carrier captures only at the base of its own team";
        const auto* trigger = zone->GetComponent<Collider>();
        ASSERT_TRUE(trigger) << base;
        EXPECT_TRUE(trigger->isTrigger) << base;
        EXPECT_EQ(zone->layer, LayerMask::NameToLayer("Obstacle")) << "sight rays toward the base must find it";
    }
}

// The server names maps and start points from its own table; every one it may send exists here.
TEST_P(MapContentTest, HoldsEveryStartPointTheServerMayName) {
    // Each game mode has its own records, so a map listed under several modes is checked once for
    // each, with that record's SpawnsPerTeam. A map no mode lists passes here without a check.
    for (const auto& mode : EnumInfo<GameplayTypes>::Entries()) {
        for (const server::MapRecord& record : server::MapTable::For(mode.Value)) {
            if (record.Name != GetParam().szName) continue;
            for (const char* team : {"Blue", "Red"})
                for (int i = 0; i < record.SpawnsPerTeam; ++i)
                    EXPECT_TRUE(Node(std::string("SpawnPositions/") + team + "/" + std::to_string(i)))
                        << mode.Name << " " << team << "/" << i;
        }
    }
}

// The server places bonuses, and checks pick-ups, flag touches and captures, by its own copy of these points.
TEST_P(MapContentTest, LaysBonusPointsFlagBasesAndTheCentreWhereTheServerThinks) {
    const server::MapRecord* record = server::MapTable::Find(GetParam().szName);
    ASSERT_TRUE(record);
    // The ASSERT inside leaves only this lambda, so one missing node is reported and the remaining
    // points are still compared. Heights are not compared, since a MapPoint is read for X and Z
    // alone.
    const auto expectAt = [&](const std::string& strPath, server::MapPoint kPoint) {
        const GameObject* node = Node(strPath);
        ASSERT_TRUE(node) << strPath;
        const Vector3 at = node->transform().position();
        EXPECT_NEAR(at.x, kPoint.X, 0.01f) << strPath;
        EXPECT_NEAR(at.z, kPoint.Z, 0.01f) << strPath;
    };
    // Compared first because the loop below walks the server's points only and would not notice an
    // extra one on the map.
    EXPECT_EQ(Children("BonusPositions").size(), record->BonusPoints.size());
    for (size_t i = 0; i < record->BonusPoints.size(); ++i)
        expectAt("BonusPositions/BonusPos_" + std::to_string(i), record->BonusPoints[i]);
    EXPECT_EQ(record->HasFlags, GetParam().bFlags);
    // The base and centre flag points are compared only for records that have flags.
    if (!record->HasFlags) return;
    expectAt("FlagBase_Blue/flagbase", record->FlagBaseBlue);
    expectAt("FlagBase_Red/flagbase", record->FlagBaseRed);
    const Vector3 centre = m_pMap->transform().position();
    EXPECT_NEAR(centre.x, record->CenterFlag.X, 0.01f) << "the centre flag stands at the map's origin";
    EXPECT_NEAR(centre.z, record->CenterFlag.Z, 0.01f);
}

// Reads just the table and loads no map, so it is a plain test without the fixture. It covers the
// opposite direction: a record for a map missing from MAPS.
TEST(ServerMapTableTest, NamesOnlyMapsTheGameShips) {
    for (const auto& mode : EnumInfo<GameplayTypes>::Entries()) {
        for (const server::MapRecord& record : server::MapTable::For(mode.Value)) {
            bool shipped = false;
            for (const MapCase& map : MAPS) shipped = shipped || record.Name == map.szName;
            EXPECT_TRUE(shipped) << mode.Name << " names " << record.Name;
        }
    }
}

TEST_P(MapContentTest, CollidersSitOnTheLayersTheQueriesUse) {
    GameObject* ground = Node("Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->layer, LayerMask::NameToLayer("Ground"));
    EXPECT_TRUE(ground->GetComponent<BoxCollider>());

    std::vector<Collider*> colliders;
    // Collects colliders from the whole subtree, so each nested collider must itself sit on an
    // object with the right layer and stub.
    Node("Obstacles")->GetComponentsInChildren(colliders);
    EXPECT_FALSE(colliders.empty());
    for (Collider* collider : colliders) {
        GameObject& obstacle = collider->gameObject();
        EXPECT_EQ(obstacle.layer, LayerMask::NameToLayer("Obstacle")) << obstacle.name();
        EXPECT_FALSE(collider->isTrigger) << obstacle.name();
        const auto* stub = obstacle.GetComponent<GameStub>();
        EXPECT_TRUE(stub && stub->strType == "Obstacle") << obstacle.name() << " would not stop projectiles";
        // The renderer may sit on the obstacle or on a child, so a collider object with its model
        // below it passes.
        std::vector<MeshRenderer*> looks;
        obstacle.GetComponentsInChildren(looks);
        EXPECT_FALSE(looks.empty()) << obstacle.name() << " is an invisible wall";
    }

    const std::vector<GameObject*> waypoints = Children("Waypoints");
    EXPECT_FALSE(waypoints.empty());
    for (GameObject* waypoint : waypoints) {
        EXPECT_EQ(waypoint->layer, LayerMask::NameToLayer("Waypoints")) << waypoint->name();
        EXPECT_TRUE(waypoint->GetComponent<Collider>()) << waypoint->name();
        const auto* stub = waypoint->GetComponent<GameStub>();
        EXPECT_TRUE(stub && stub->strType == "Waypoint") << waypoint->name();
    }
}

TEST_P(MapContentTest, MarkersStandOnOpenGroundInsideTheBounds) {
    GameObject* bounds = Node("MaxDistance");
    ASSERT_TRUE(bounds);
    // The camera reads the bounds box from this transform: position, right and forward, scale as the size.
    const Transform& box = bounds->transform();
    const Vector3 size = box.localScale;
    for (const auto& [name, position] : Markers()) {
        const Vector3 offset = position - box.position();
        // Projecting onto the box's own axes keeps the test right for a rotated box. The scale is
        // the full size, so a size.x of 40 allows 20 to either side.
        EXPECT_LE(std::fabs(Vector3::Dot(offset, box.right())), size.x / 2) << name << " at " << Where(position);
        EXPECT_LE(std::fabs(Vector3::Dot(offset, box.forward())), size.z / 2) << name << " at " << Where(position);
        EXPECT_TRUE(OnGround(position.x, position.z)) << name << " at " << Where(position);
        EXPECT_FALSE(TouchesObstacle(position.x, position.z, HERO_RADIUS)) << name << " at " << Where(position);
    }
}

// Checks each spawn's facing, then the distances between opposing spawns, then those within a set.
TEST_P(MapContentTest, SpawnsFaceInAndEnemiesStartOutOfRange) {
    const Vector3 centre = m_pMap->transform().position();
    for (const std::string& path : SpawnPaths()) {
        GameObject* spawn = Node("SpawnPositions/" + path);
        ASSERT_TRUE(spawn) << path;
        const Vector3 inward = centre - spawn->transform().position();
        // A positive dot product means the spawn looks less than 90 degrees away from the
        // direction to the map's centre.
        EXPECT_GT(Vector3::Dot(spawn->transform().forward(), inward), 0) << path << " faces out of the arena";
    }
    // Gathers spawn positions by prefix and index; an empty prefix gives the bare indices of
    // team-less matches.
    const auto positions = [&](const std::string& strPrefix, int iCount) {
        std::vector<Vector3> found;
        for (int i = 0; i < iCount; ++i)
            if (GameObject* spawn = Node("SpawnPositions/" + strPrefix + std::to_string(i)))
                found.push_back(spawn->transform().position());
        return found;
    };
    const std::vector<Vector3> blue = positions("Blue/", TEAM_SPAWNS), red = positions("Red/", TEAM_SPAWNS);
    for (const Vector3& b : blue)
        for (const Vector3& r : red)
            EXPECT_GE(DistanceXZ(b, r), 2 * SPELL_RANGE) << "Blue " << Where(b) << " and Red " << Where(r);
    // Distances are checked within a set only. Team spawns and bare spawns serve different
    // matches, so the two may coincide.
    std::vector<std::vector<Vector3>> sets = {blue, red};
    if (GetParam().bTeamless) sets.push_back(positions("", FREE_SPAWNS));
    for (const auto& set : sets)
        for (size_t i = 0; i < set.size(); ++i)
            for (size_t j = i + 1; j < set.size(); ++j)
                EXPECT_GE(DistanceXZ(set[i], set[j]), 2 * HERO_RADIUS)
                    << "heroes start inside each other at " << Where(set[i]);
}

TEST_P(MapContentTest, EveryStandingSpotHasWaypointsWithinTheBotsReach) {
    std::vector<Vector3> waypoints;
    for (GameObject* waypoint : Children("Waypoints")) waypoints.push_back(waypoint->transform().position());
    int columns = 0;
    size_t standing = 0;
    // Only the coordinates are used here. bStanding is ignored because it leaves out spots closer
    // to an obstacle than HERO_RADIUS.
    for (const Spot& spot : SampleGround(columns)) {
        // Any spot not inside an obstacle: a pushed or feared bot can end up at the very edge of one.
        if (!OnGround(spot.fX, spot.fZ) || TouchesObstacle(spot.fX, spot.fZ, 0.01f)) continue;
        ++standing;
        const Vector3 here{spot.fX, 0, spot.fZ};
        const auto near = std::count_if(waypoints.begin(), waypoints.end(), [&](Vector3 kWaypoint) {
            return DistanceXZ(kWaypoint, here) <= WAYPOINT_REACH;
        });
        EXPECT_GE(near, WAYPOINT_MIN) << "at " << Where(here);
    }
    // Guards against passing with nothing tested, as when the ground has no box and the grid is
    // empty.
    EXPECT_GT(standing, 0u);
}

TEST_P(MapContentTest, OpenGroundIsOneRegionThatReachesEveryMarker) {
    int columns = 0;
    const std::vector<Spot> spots = SampleGround(columns);
    // Must come before the flood, which takes indices modulo the column count.
    ASSERT_GT(columns, 0);
    const auto first = std::find_if(spots.begin(), spots.end(), [](const Spot& kSpot) { return kSpot.bStanding; });
    ASSERT_NE(first, spots.end());

    // Flood the spots a hero fits on from the first one; a corner walled off stays dry.
    std::vector<bool> reached(spots.size(), false);
    std::deque<size_t> open{static_cast<size_t>(first - spots.begin())};
    // Spots are marked when queued, not when taken out, so each one enters the queue at most once
    // and the loop ends.
    reached[open.front()] = true;
    const size_t width = static_cast<size_t>(columns);
    while (!open.empty()) {
        const size_t at = open.front();
        open.pop_front();
        const size_t column = at % width;
        std::vector<size_t> next;
        // Without the column checks the flood would wrap between rows: at width 41, index 41
        // starts the second row, while 40 is the far end of the first.
        if (column > 0) next.push_back(at - 1);
        if (column + 1 < width) next.push_back(at + 1);
        // Tests before subtracting, since the unsigned index would wrap in the first row. Diagonal
        // steps are left out, so two spots that meet only at a corner do not count as connected.
        if (at >= width) next.push_back(at - width);
        if (at + width < spots.size()) next.push_back(at + width);
        for (size_t n : next)
            if (spots[n].bStanding && !reached[n]) {
                reached[n] = true;
                open.push_back(n);
            }
    }
    for (size_t i = 0; i < spots.size(); ++i)
        EXPECT_TRUE(!spots[i].bStanding || reached[i]) << "cut off at " << Where({spots[i].fX, 0, spots[i].fZ});

    for (const auto& [name, position] : Markers()) {
        // A marker rarely falls exactly on the grid, so the nearest spot stands for it. Only
        // standing spots are ever marked reached, so a marker whose nearest spot is blocked fails
        // as well.
        const auto nearest = std::min_element(spots.begin(), spots.end(), [&](const Spot& kA, const Spot& kB) {
            return DistanceXZ({kA.fX, 0, kA.fZ}, position) < DistanceXZ({kB.fX, 0, kB.fZ}, position);
        });
        EXPECT_TRUE(reached[static_cast<size_t>(nearest - spots.begin())]) << name << " cannot be walked to";
    }
}

// Capture-the-flag maps only.
class FlagMapTest : public MapContentTest {};

TEST_P(FlagMapTest, BasesLieAsFarFromTheCentreFlagAsEachOtherAndNearTheirTeam) {
    GameObject* blueBase = Node("FlagBase_Blue/flagbase");
    GameObject* redBase = Node("FlagBase_Red/flagbase");
    ASSERT_TRUE(blueBase && redBase);
    // The one centre flag of the scene stands at the map's origin.
    const Vector3 centre = m_pMap->transform().position();
    const Vector3 blue = blueBase->transform().position(), red = redBase->transform().position();
    EXPECT_NEAR(DistanceXZ(blue, centre), DistanceXZ(red, centre), 0.01f);
    EXPECT_GE(DistanceXZ(blue, red), 2 * SPELL_RANGE);
    for (int i = 0; i < TEAM_SPAWNS; ++i) {
        const Vector3 b = Node("SpawnPositions/Blue/" + std::to_string(i))->transform().position();
        const Vector3 r = Node("SpawnPositions/Red/" + std::to_string(i))->transform().position();
        // Compares each spawn with both bases, which catches bases or spawn groups swapped between
        // the teams.
        EXPECT_LT(DistanceXZ(b, blue), DistanceXZ(b, red)) << "Blue/" << i << " starts nearer the enemy base";
        EXPECT_LT(DistanceXZ(r, red), DistanceXZ(r, blue)) << "Red/" << i << " starts nearer the enemy base";
    }
}

// Supplies the last part of the test name, as in
// Maps/MapContentTest.HoldsEveryNodeTheMatchLooksUp/ArenaRuins. Googletest needs these parts
// unique and made of letters, digits and underscores, which binds the names in MAPS.
std::string MapName(const ::testing::TestParamInfo<MapCase>& kInfo) { return kInfo.param.szName; }

// Filters MAPS by bFlags, so a new flag map is picked up without a second list; at present this
// yields WarsongValley alone.
std::vector<MapCase> FlagMaps() {
    std::vector<MapCase> maps;
    std::copy_if(std::begin(MAPS), std::end(MAPS), std::back_inserter(maps),
                 [](const MapCase& kCase) { return kCase.bFlags; });
    return maps;
}

INSTANTIATE_TEST_SUITE_P(Maps, MapContentTest, ::testing::ValuesIn(MAPS), MapName);
INSTANTIATE_TEST_SUITE_P(Maps, FlagMapTest, ::testing::ValuesIn(FlagMaps()), MapName);

}  // namespace
