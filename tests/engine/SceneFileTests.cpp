/*
 * Writes small JSON scenes and prefabs into a temporary content folder, loads them through
 * SceneFile and compares the resulting objects with the text. The usual path runs from a JSON
 * string through Load, which writes it as scene T, loads it into the fixture's world and hands
 * back one object found by its path. Tests that use the Waypoint component must call
 * RegisterWaypoint before they load, because its factory is what turns the JSON fields into a
 * component. Prefab files have to be on disk before the scene or registration that names them. The
 * failing cases call LoadScene directly, since they need to inspect the SceneError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SceneFileFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

using namespace vornith::engine;

namespace {

// Compares axis by axis with a small tolerance, because values such as forward() come out of
// rotation arithmetic and carry rounding. The checks are non-fatal, so one wrong axis does not
// hide the others.
void ExpectNear(Vector3 kActual, Vector3 kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-4f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-4f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-4f);
}

// Turns both sides into RGBA hex text, so the comparison happens at the precision of the hex
// notation and not on raw channel values. The expected text goes through FromHex first, which lets
// six-digit and eight-digit forms be used alike.
void ExpectColor(Color kActual, const char* szHex) {
    EXPECT_EQ(kActual.ToHexRGBA(), Color::FromHex(szHex).ToHexRGBA());
}

// A game component: what its factory read, and what it saw when it woke.
struct Waypoint : Component {
    // The factory refuses negative values, so -1 can only mean that nothing has been assigned yet.
    // Awake relies on this to tell whether the fields arrived before it ran.
    int iNext = -1;
    float fWeight = 0;
    std::string strLabel;
    Vector3 kOffset;
    Color kTint;
    bool bOneWay = false;
    bool bAwokeWithFields = false;
    bool bAwokeWithTree = false;
    // A counter and not a flag, so that a second Awake would show up as 2.
    int iAwakeCount = 0;

    void Awake() override {
        ++iAwakeCount;
        bAwokeWithFields = iNext >= 0;
        // Needs all three at once: the child, the sibling component and another root of the scene.
        // A scene that lacks one of them leaves this false, so only the test that supplies them
        // checks it.
        bAwokeWithTree = gameObject().FindChild("Marker") && gameObject().GetComponent<SphereCollider>() &&
                         gameObject().scene().Find("Later");
    }
};

class SceneFileTest : public SceneFileFixture {
protected:
    // Call this before loading a scene that names the type. The factory reads and checks the
    // fields first and adds the component afterwards, so input it refuses never leads to a
    // half-filled Waypoint.
    void RegisterWaypoint() {
        m_pTypes.Register("Waypoint", [](GameObject& kObject, const ComponentFields& kFields) -> Component& {
            const int next = kFields.GetInt("next");
            // The fallback 1.0 differs from the member's own initial 0, so a weight left out of
            // the file ends up as 1.
            const float weight = kFields.GetFloat("weight", 1.0f);
            const std::string label = kFields.GetString("label");
            const Vector3 offset = kFields.GetVector3("offset");
            const Color tint = kFields.GetColor("tint");
            const bool oneWay = kFields.GetBool("oneWay");
            // Only the bare field name is given here. The error that reaches the caller is
            // expected to read components[0].next, so the position of the component is added
            // outside the factory.
            if (next < 0) kFields.Fail("next", "must not be negative");
            // The assignments follow AddComponent, yet Awake is expected to see them. That holds
            // only if loading delays Awake until the factory has returned.
            auto& waypoint = *kObject.AddComponent<Waypoint>();
            waypoint.iNext = next;
            waypoint.fWeight = weight;
            waypoint.strLabel = label;
            waypoint.kOffset = offset;
            waypoint.kTint = tint;
            waypoint.bOneWay = oneWay;
            return waypoint;
        });
    }
    // The first argument is the inside of the scene's objects array, so several roots can be given
    // with commas between them. The second is a full path from a root, such as "Root/A". A missing
    // object throws, which lets the function return a reference and ends the test there.
    GameObject& Load(const std::string& strObjects, const std::string& strPath) {
        WriteScene(strObjects);
        SceneFile::LoadScene(m_kWorld, m_kContent.path(), "T");
        GameObject* found = m_kWorld.scene().Find(strPath);
        if (!found) throw std::runtime_error("no " + strPath);
        return *found;
    }
};

TEST_F(SceneFileTest, ObjectsTakeTheirTransformLayerTagAndPlace) {
    GameObject& child = Load(R"({"name": "Root", "children": [
        {"name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "layer": "Obstacle",
         "tag": "Pillar"},
        {"name": "B", "active": false}]})",
                             "Root/A");
    GameObject& root = *m_kWorld.scene().Find("Root");
    ASSERT_EQ(root.children().size(), 2u);
    EXPECT_EQ(root.children()[0]->name(), "A") << "siblings keep file order";
    EXPECT_EQ(root.layer, 0);
    EXPECT_EQ(root.tag, "Untagged");
    ExpectNear(child.transform().localPosition, {1, 2, 3});
    // A turn of 90 about Y has to bring forward onto +X, which shows both that the angle is read
    // in degrees and that it turns the right way.
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().localScale, {2, 2, 2});
    // The file gives the layer by name; the fixture's SetUp ties "Obstacle" to 22.
    EXPECT_EQ(child.layer, 22);
    EXPECT_EQ(child.tag, "Pillar");
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_FALSE(m_kWorld.scene().Find("Root/B")->activeSelf());
}

// Puts one component of each listed type on a single object, so every GetComponent below has
// exactly one candidate. The values are chosen apart from the defaults where the defaults test
// checks them, such as Cone against Box and Point against Directional.
TEST_F(SceneFileTest, EveryEngineTypeTakesItsFields) {
    GameObject& object = Load(R"({"name": "All", "components": [
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true},
        {"type": "SphereCollider", "center": [1, 0, 0], "radius": 1.5, "isTrigger": true},
        {"type": "CapsuleCollider", "center": [0, 0, 1], "radius": 0.25, "height": 3, "direction": 2},
        {"type": "MeshRenderer", "mesh": "Cone", "color": "#ff6a1a80", "castShadows": false, "lit": false,
         "material": {"_Outline": 0.07, "_GlowColor": "#3cff6a", "_Tile": 2}},
        {"type": "Light", "kind": "Point", "color": "#ffd23f", "intensity": 2.5, "range": 7},
        {"type": "Text3D", "text": "Merlin", "color": "#f2efe6", "size": 0.3},
        {"type": "Camera", "fieldOfView": 50, "near": 0.5, "far": 300},
        {"type": "Animator", "states": [{"name": "idle", "length": 1.5}, {"name": "death", "length": 2, "loop": false}],
         "defaultState": "death"}]})",
                              "All");
    const auto* box = object.GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    ExpectNear(box->center, {0, 1, 0});
    ExpectNear(box->size, {2, 3, 4});
    EXPECT_TRUE(box->isTrigger);

    const auto* sphere = object.GetComponent<SphereCollider>();
    ASSERT_TRUE(sphere);
    ExpectNear(sphere->center, {1, 0, 0});
    EXPECT_FLOAT_EQ(sphere->radius, 1.5f);
    EXPECT_TRUE(sphere->isTrigger);

    const auto* capsule = object.GetComponent<CapsuleCollider>();
    ASSERT_TRUE(capsule);
    ExpectNear(capsule->center, {0, 0, 1});
    EXPECT_FLOAT_EQ(capsule->radius, 0.25f);
    EXPECT_FLOAT_EQ(capsule->height, 3.0f);
    // The file holds the number 2, which stands for the Z axis. A capsule without the field lies
    // along Y.
    EXPECT_EQ(capsule->direction, CapsuleCollider::Direction::Z);
    EXPECT_FALSE(capsule->isTrigger);

    const auto* renderer = object.GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->mesh, PrimitiveMesh::Cone);
    ExpectColor(renderer->color, "#ff6a1a80");
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_FALSE(renderer->lit);
    // Material entries can be read back in two ways: "_Outline" and "_GlowColor" through their own
    // accessors, "_Tile" by its name. The 2 written for "_Tile" has no decimal point and must
    // still arrive as a float.
    EXPECT_FLOAT_EQ(renderer->outlineWidth(), 0.07f);
    ExpectColor(renderer->glowColor(), "#3cff6a");
    EXPECT_FLOAT_EQ(renderer->GetFloat("_Tile"), 2.0f);
    // Having the component is not enough; it must also have entered the registry service of this
    // world.
    EXPECT_TRUE(m_pRegistry.meshes.Contains(renderer));

    const auto* light = object.GetComponent<Light>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->type, LightType::Point);
    ExpectColor(light->color, "#ffd23f");
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    EXPECT_FLOAT_EQ(light->range, 7.0f);

    const auto* text = object.GetComponent<Text3D>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Merlin");
    ExpectColor(text->color, "#f2efe6");
    EXPECT_FLOAT_EQ(text->size, 0.3f);

    const auto* camera = object.GetComponent<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300.0f);

    auto* animator = object.GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->HasState("idle"));
    // "death" is the second state in the list, so this passes only if defaultState takes
    // precedence over the file order.
    EXPECT_EQ(animator->currentState(), "death");
    // The clock is set past the end of "death", 3 against a length of 2. Without the hold, the
    // normalized time would run on to 3 / 2 = 1.5, or wrap to 0.5 if the state looped.
    m_kWorld.time().UseManualClock(3.0f);
    m_kWorld.Step();
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f) << "a state that does not loop holds its last pose";
}

TEST_F(SceneFileTest, FieldsLeftOutTakeTheEngineDefaults) {
    GameObject& object = Load(R"({"name": "Bare", "components": [{"type": "MeshRenderer"}, {"type": "Light"},
        {"type": "Animator", "states": [{"name": "idle"}, {"name": "run"}]}, {"type": "CapsuleCollider"}]})",
                              "Bare");
    const auto* renderer = object.GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->mesh, PrimitiveMesh::Box);
    EXPECT_EQ(renderer->color, Color::white());
    EXPECT_TRUE(renderer->castShadows);
    // With no material block the renderer must carry no properties at all, not a set filled with
    // default values.
    EXPECT_TRUE(renderer->properties().isEmpty());
    EXPECT_EQ(object.GetComponent<Light>()->type, LightType::Directional);
    EXPECT_EQ(object.GetComponent<Animator>()->currentState(), "idle") << "the first state plays";
    EXPECT_EQ(object.GetComponent<CapsuleCollider>()->direction, CapsuleCollider::Direction::Y);
}

// The scene has two roots. "Later" comes after W in the file, so Awake can find it only if loading
// builds the complete scene before waking anything.
TEST_F(SceneFileTest, AGameFactoryReceivesItsFieldsAndTheComponentWakesWithThemAndItsTree) {
    RegisterWaypoint();
    GameObject& object = Load(R"({"name": "W", "components": [
        {"type": "SphereCollider", "radius": 0.5, "isTrigger": true},
        {"type": "Waypoint", "next": 3, "weight": 0.25, "label": "bridge", "offset": [1, 0, -1], "tint": "#33e0c8",
         "oneWay": true}],
        "children": [{"name": "Marker"}]},
        {"name": "Later"})",
                              "W");
    const auto* waypoint = object.GetComponent<Waypoint>();
    ASSERT_TRUE(waypoint);
    EXPECT_EQ(waypoint->iNext, 3);
    EXPECT_FLOAT_EQ(waypoint->fWeight, 0.25f);
    EXPECT_EQ(waypoint->strLabel, "bridge");
    ExpectNear(waypoint->kOffset, {1, 0, -1});
    ExpectColor(waypoint->kTint, "#33e0c8");
    EXPECT_TRUE(waypoint->bOneWay);
    EXPECT_EQ(waypoint->iAwakeCount, 1);
    EXPECT_TRUE(waypoint->bAwokeWithFields);
    EXPECT_TRUE(waypoint->bAwokeWithTree) << "children, later components and later roots stand before anything wakes";
}

TEST_F(SceneFileTest, AGameFactorysOwnChecksAndUnreadFieldsNameTheField) {
    RegisterWaypoint();
    // szFields is spliced into the Waypoint's JSON after its type, and szField is the field path
    // the error must report.
    struct Case {
        const char* szFields;
        const char* szField;
    };
    // The four cases fail in different ways: the factory's own range check, a field "nxt" that the
    // factory never reads, a string where a number belongs, and an array too short for a vector.
    // All must be reported in the same form, with the component's index in front.
    for (const Case& test :
         {Case{R"("next": -2)", "components[0].next"}, Case{R"("next": 1, "nxt": 2)", "components[0].nxt"},
          Case{R"("next": "1")", "components[0].next"}, Case{R"("next": 1, "offset": [1])", "components[0].offset"}}) {
        SCOPED_TRACE(test.szFields);
        // The closing "}]}]}" ends, in turn, the component, the components array, W, the children
        // array and A.
        WriteScene(std::string(R"({"name": "A", "children": [{"name": "W", "components": [{"type": "Waypoint", )") +
                   test.szFields + "}]}]}");
        // The exception is caught by hand because its path and field are examined. An exception of
        // another type leaves the test and fails it.
        try {
            SceneFile::LoadScene(m_kWorld, m_kContent.path(), "T");
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& error) {
            EXPECT_EQ(error.ObjectPath(), "A/W");
            EXPECT_EQ(error.Field(), test.szField);
        }
        // A failed load must take its partly built objects down again. The cases share one world,
        // so leftovers would also spoil the count of the next case.
        EXPECT_EQ(m_kWorld.scene().ObjectCount(), 0u);
    }
}

TEST_F(SceneFileTest, ObjectsInsideSwitchedOffObjectsWakeWhenSwitchedOn) {
    RegisterWaypoint();
    GameObject& object = Load(R"({"name": "Off", "active": false, "children": [
        {"name": "W", "components": [{"type": "Waypoint", "next": 1}]}]})",
                              "Off/W");
    // The object exists and can be found by path while its parent is off; only its Awake is held
    // back.
    EXPECT_EQ(object.GetComponent<Waypoint>()->iAwakeCount, 0);
    // No Step follows, so the waking must happen inside SetActive itself.
    m_kWorld.scene().Find("Off")->SetActive(true);
    EXPECT_EQ(object.GetComponent<Waypoint>()->iAwakeCount, 1);
}

// The first instance overrides some fields and the second none, so each value can be traced to
// either the scene or the prefab file. Both replace the prefab's own name and are found under the
// new one.
TEST_F(SceneFileTest, APrefabInstanceTakesItsOverridesAndKeepsTheRest) {
    Write("maps/Arena.json", R"({"object": {"name": "Arena", "position": [5, 0, 0], "rotation": [0, 90, 0],
        "scale": [2, 1, 2], "layer": "Ground", "tag": "Map",
        "components": [{"type": "BoxCollider", "size": [30, 1, 30]}],
        "children": [{"name": "SpawnPositions", "children": [{"name": "0", "position": [1, 0, 0]}]}]}})");
    GameObject& instance = Load(R"({"name": "Enviroment", "children": [
        {"name": "ArenaRuins", "prefab": "maps/Arena.json", "active": false, "position": [0, 0, 9], "layer": "Default"},
        {"name": "ArenaAgain", "prefab": "maps/Arena.json"}]})",
                                "Enviroment/ArenaRuins");
    EXPECT_FALSE(instance.activeSelf());
    ExpectNear(instance.transform().localPosition, {0, 0, 9});
    // The prefab says "Ground", which is 21, and the instance goes back to "Default", which is 0.
    // An override to a default value must therefore count as an override.
    EXPECT_EQ(instance.layer, 0);
    ExpectNear(instance.transform().localScale, {2, 1, 2});
    ExpectNear(instance.transform().forward(), {1, 0, 0});
    EXPECT_EQ(instance.tag, "Map");
    ASSERT_TRUE(instance.GetComponent<BoxCollider>());
    ExpectNear(instance.GetComponent<BoxCollider>()->size, {30, 1, 30});
    ASSERT_TRUE(instance.Find("SpawnPositions/0"));

    GameObject& again = *m_kWorld.scene().Find("Enviroment/ArenaAgain");
    EXPECT_TRUE(again.activeSelf());
    ExpectNear(again.transform().localPosition, {5, 0, 0});
    EXPECT_EQ(again.layer, 21);
    EXPECT_NE(again.Find("SpawnPositions/0"), instance.Find("SpawnPositions/0")) << "each instance its own objects";
}

// Each level gives its own position, 1, 2 and 4 on every axis, so the result shows which one was
// applied last. Active is set only in the middle file and the scale only in the base, which shows
// that fields fall through one or two levels.
TEST_F(SceneFileTest, OverridesOfNestedPrefabsApplyOutermostLast) {
    Write("prefabs/Base.json", R"({"object": {"name": "Base", "position": [1, 1, 1], "scale": [3, 3, 3],
        "children": [{"name": "Part"}]}})");
    Write("prefabs/Middle.json", R"({"object": {"name": "Middle", "prefab": "prefabs/Base.json",
        "position": [2, 2, 2], "active": false}})");
    GameObject& outer = Load(R"({"name": "Outer", "prefab": "prefabs/Middle.json", "position": [4, 4, 4]})", "Outer");
    ExpectNear(outer.transform().localPosition, {4, 4, 4});
    EXPECT_FALSE(outer.activeSelf()) << "the middle prefab's override holds where the outer one says nothing";
    ExpectNear(outer.transform().localScale, {3, 3, 3});
    EXPECT_TRUE(outer.Find("Part"));
}

TEST_F(SceneFileTest, ObjectsNestedToTheBoundLoad) {
    std::string text, path;
    // The loop includes the bound, so the chain is exactly MAX_DEPTH objects deep. For a depth of
    // 3 the path would be "n/n/n".
    for (int depth = 1; depth <= SceneFile::MAX_DEPTH; ++depth) {
        text += R"({"name": "n", "children": [)";
        path += depth > 1 ? "/n" : "n";
    }
    // Closes the innermost object, and the loop below closes the other MAX_DEPTH - 1, so openings
    // and closings match.
    text += "]}";
    for (int depth = 1; depth < SceneFile::MAX_DEPTH; ++depth) text += "]}";
    GameObject& deepest = Load(text, path);
    EXPECT_TRUE(deepest.children().empty());
    EXPECT_EQ(m_kWorld.scene().ObjectCount(), static_cast<size_t>(SceneFile::MAX_DEPTH));
}

TEST_F(SceneFileTest, ARegisteredPrefabIsReadOnceAndBuildsManyIndependentCopies) {
    Write("prefabs/Crate.json", R"({"object": {"name": "Crate", "layer": "Obstacle",
        "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "color": "#8a5a2b"}],
        "children": [{"name": "Lid", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer"}]}]}})");
    SceneFile::RegisterPrefab(m_kWorld, m_kContent.path(), "Crate", "prefabs/Crate.json");
    EXPECT_EQ(m_kWorld.scene().ObjectCount(), 0u) << "the check build leaves nothing behind";
    EXPECT_TRUE(m_pRegistry.meshes.empty());
    // With the file gone, the copies below can only come from what registration kept in memory.
    std::filesystem::remove(m_kContent.path() / "prefabs/Crate.json");

    GameObject* parent = m_kWorld.scene().CreateGameObject("Crates");
    parent->transform().localPosition = {0, 10, 0};
    constexpr int COPIES = 500;
    std::vector<GameObject*> crates;
    for (int i = 0; i < COPIES; ++i) crates.push_back(m_kWorld.scene().Instantiate("Crate", parent));
    for (GameObject* crate : crates) {
        ASSERT_TRUE(crate);
        EXPECT_EQ(crate->parent(), parent);
        EXPECT_EQ(crate->layer, 22);
        EXPECT_TRUE(crate->activeInHierarchy());
        ASSERT_TRUE(crate->Find("Lid"));
        // World height is the parent's 10, plus 0 for the crate, plus the lid's local 0.5.
        ExpectNear(crate->Find("Lid")->transform().position(), {0, 10.5f, 0});
    }
    // One parent and two objects per crate, the crate and its lid, give 1 + 2 * 500 = 1001. Both
    // carry a renderer, hence 1000 in the registry.
    EXPECT_EQ(m_kWorld.scene().ObjectCount(), 1u + 2u * COPIES);
    EXPECT_EQ(m_pRegistry.meshes.size(), 2u * COPIES);
    // Recolours the first copy and looks at the last, which would change too if copies shared
    // their renderer state.
    crates.front()->GetComponent<MeshRenderer>()->color = Color::red();
    ExpectColor(crates.back()->GetComponent<MeshRenderer>()->color, "#8a5a2b");
}

}  // namespace
