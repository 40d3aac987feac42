/*
 * Feeds the scene loader broken scene and prefab files and checks that each fault is reported by
 * file, object path and field, and that a failed load leaves no objects behind. Small helpers
 * build the JSON text, a table pairs each set of files with the expected report, and one loop
 * writes the files, loads the scene and compares. Two further tests cover prefab registration and
 * scene names that point out of their folder. To cover a new kind of fault, a row in the table is
 * usually enough.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SceneFileFixture.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

using namespace vornith::engine;

namespace {

// One row of the table: the files to write and the three parts of the error they must cause. The
// parts are compared for equality, so a change in how the loader words its paths or indexes breaks
// the rows.
struct MalformedCase {
    const char* Label;
    // Files relative to the content folder; the load is always of scenes/T.json.
    std::vector<std::pair<std::string, std::string>> Files;
    // The file that holds the fault, which may be a prefab although the load began at the scene.
    std::string File;
    // Names from the root down to the object, joined by '/'. Empty when the fault belongs to no
    // named object, such as a root without a name or a file that does not parse.
    std::string ObjectPath;
    // The field inside that object, with list positions counted from 0, as in
    // components[0].states[1].length. Empty when no single field is at fault.
    std::string Field;
};

// Inside this namespace the name Scene means this function and hides the engine class of the same
// name.
std::string Scene(const std::string& strObjects) { return "{\"objects\": [" + strObjects + "]}"; }
std::string Prefab(const std::string& strObject) { return "{\"object\": " + strObject + "}"; }
// Puts the component on a root object named A, which is why rows built with it expect the path "A"
// and fields that begin with components[0].
std::string On(const std::string& strComponent) {
    return Scene(R"({"name": "A", "components": [)" + strComponent + "]}");
}

// A chain of objects strDepth deep, each named by its depth.
std::string Chain(int iDepth) {
    // The first loop opens the objects, the second closes them from the inside out. Only the
    // deepest has no children list, so it closes with one brace. Chain(2) gives {"name": "1",
    // "children": [{"name": "2"}]}.
    std::string text;
    for (int depth = 1; depth <= iDepth; ++depth)
        text += "{\"name\": \"" + std::to_string(depth) + "\"" + (depth < iDepth ? ", \"children\": [" : "");
    for (int depth = iDepth; depth >= 1; --depth) text += depth < iDepth ? "]}" : "}";
    return text;
}

// The object path that leads to the given depth of such a chain: ChainPath(3) is "1/2/3".
std::string ChainPath(int iDepth) {
    std::string path;
    for (int depth = 1; depth <= iDepth; ++depth) path += (depth > 1 ? "/" : "") + std::to_string(depth);
    return path;
}

// maps/P0.json is an instance of maps/P1.json, and so on to maps/P<iCount - 1>.json.
std::vector<std::pair<std::string, std::string>> PrefabChain(int iCount) {
    // With a count of 3, the scene uses P0, P0 uses P1 and P1 uses P2, which refers to nothing.
    // Each object is an instance of the next, not its parent, so the object path stays "X" however
    // long the chain gets.
    std::vector<std::pair<std::string, std::string>> files{
        {"scenes/T.json", Scene(R"({"name": "X", "prefab": "maps/P0.json"})")}};
    for (int i = 0; i < iCount; ++i) {
        // The last file gets no reference, so the chain ends cleanly and only its length can be
        // the fault.
        const std::string inner = i + 1 < iCount ? ", \"prefab\": \"maps/P" + std::to_string(i + 1) + ".json\"" : "";
        files.emplace_back("maps/P" + std::to_string(i) + ".json", Prefab("{\"name\": \"P\"" + inner + "}"));
    }
    return files;
}

// 300 instances of a prefab of 300 objects: small files, more objects than one load may make.
std::vector<std::pair<std::string, std::string>> Multiplying() {
    // Each instance adds 301 objects, its root and 300 children. With R and the complete instances
    // 0 to 216 that makes 1 + 217 * 301 = 65318 objects, and the bound is crossed among the
    // children of instance 217. The expected path R/217/c depends on this, so changing either 300
    // or the bound moves it.
    std::string instances, children;
    for (int i = 0; i < 300; ++i) {
        const char* separator = i ? "," : "";
        instances += separator;
        instances += R"({"name": ")" + std::to_string(i) + R"(", "prefab": "maps/B.json"})";
        children += separator;
        children += R"({"name": "c"})";
    }
    // The error names maps/B.json, because the child that goes over the bound is written there,
    // while the path still starts at the scene's R.
    return {{"scenes/T.json", Scene(R"({"name": "R", "children": [)" + instances + "]}")},
            {"maps/B.json", Prefab(R"({"name": "B", "children": [)" + children + "]}")}};
}

const std::string T = "scenes/T.json";

// The rows follow the field order of the struct. An object without a usable name cannot appear in
// a path, so it is reported through its parent and its position: with B fine and a nameless second
// child under A, the path is "A" and the field children[1].name. For a root there is no parent, so
// the path is empty and the field is objects[0].name. A component fault is placed by the
// component's position in its list, so a good Light before an unknown Lamp gives
// components[1].type.
std::vector<MalformedCase> Cases() {
    // Shared by the rows about maps. The instance is named M in the scene, so a fault inside
    // maps/M.json is reported under Enviroment/M, with the prefab as the file.
    const std::string map = R"({"name": "Enviroment", "children": [{"name": "M", "prefab": "maps/M.json"}]})";
    // A reference that cannot be followed is charged to the file that wrote it, as is a wrong
    // override beside it. For the nesting bound, MAX_PREFAB_NESTING + 1 files are numbered from 0,
    // so the refused reference stands in the file numbered MAX_PREFAB_NESTING - 1. For the depth
    // bound, the deepest object still allowed is named, with its children field. The size row pads
    // a valid scene with spaces, which JSON permits, so size alone can fail it. The 100000 nested
    // lists are balanced for the same reason: only their depth is wrong.
    return {
        {"a root without a name", {{T, Scene(R"({"active": true})")}}, T, "", "objects[0].name"},
        {"a child without a name",
         {{T, Scene(R"({"name": "A", "children": [{"name": "B"}, {}]})")}},
         T,
         "A",
         "children[1].name"},
        {"a name that is not text", {{T, Scene(R"({"name": 5})")}}, T, "", "objects[0].name"},
        {"an empty name", {{T, Scene(R"({"name": ""})")}}, T, "", "objects[0].name"},
        {"a slash in a name",
         {{T, Scene(R"({"name": "A", "children": [{"name": "B/C"}]})")}},
         T,
         "A",
         "children[0].name"},
        {"an object that is not an object", {{T, Scene(R"({"name": "A", "children": [5]})")}}, T, "A", "children[0]"},
        {"an unknown object field", {{T, Scene(R"({"name": "A", "colour": "#ffffff"})")}}, T, "A", "colour"},
        {"active as text", {{T, Scene(R"({"name": "A", "active": "yes"})")}}, T, "A", "active"},
        {"a position of two numbers", {{T, Scene(R"({"name": "A", "position": [1, 2]})")}}, T, "A", "position"},
        {"a rotation that is not a list", {{T, Scene(R"({"name": "A", "rotation": 90})")}}, T, "A", "rotation"},
        {"a scale beyond a float", {{T, Scene(R"({"name": "A", "scale": [1, 1e39, 1]})")}}, T, "A", "scale"},
        {"an unknown layer", {{T, Scene(R"({"name": "A", "layer": "Heroes"})")}}, T, "A", "layer"},
        {"a tag that is not text", {{T, Scene(R"({"name": "A", "tag": 3})")}}, T, "A", "tag"},
        {"children that are not a list", {{T, Scene(R"({"name": "A", "children": {}})")}}, T, "A", "children"},
        {"components that are not a list", {{T, Scene(R"({"name": "A", "components": {}})")}}, T, "A", "components"},
        {"a component without a type", {{T, On(R"({"size": [1, 1, 1]})")}}, T, "A", "components[0].type"},
        {"an unknown component type, deeper down",
         {{T,
           Scene(
               R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Light"}, {"type": "Lamp"}]}]})")}},
         T,
         "A/B",
         "components[1].type"},
        {"an unknown component field",
         {{T, On(R"({"type": "BoxCollider", "sise": [1, 1, 1]})")}},
         T,
         "A",
         "components[0].sise"},
        {"a flag given as text",
         {{T, On(R"({"type": "BoxCollider", "isTrigger": "yes"})")}},
         T,
         "A",
         "components[0].isTrigger"},
        {"a negative size", {{T, On(R"({"type": "BoxCollider", "size": [1, -1, 1]})")}}, T, "A", "components[0].size"},
        {"a negative radius",
         {{T, On(R"({"type": "SphereCollider", "radius": -0.5})")}},
         T,
         "A",
         "components[0].radius"},
        {"a capsule direction past z",
         {{T, On(R"({"type": "CapsuleCollider", "direction": 3})")}},
         T,
         "A",
         "components[0].direction"},
        {"a whole number given as a fraction",
         {{T, On(R"({"type": "CapsuleCollider", "direction": 1.5})")}},
         T,
         "A",
         "components[0].direction"},
        {"a colour without '#'",
         {{T, On(R"({"type": "MeshRenderer", "color": "ffffff"})")}},
         T,
         "A",
         "components[0].color"},
        {"a colour of five digits",
         {{T, On(R"({"type": "MeshRenderer", "color": "#fffff"})")}},
         T,
         "A",
         "components[0].color"},
        {"an unknown mesh", {{T, On(R"({"type": "MeshRenderer", "mesh": "Teapot"})")}}, T, "A", "components[0].mesh"},
        {"a material parameter that is a flag",
         {{T, On(R"({"type": "MeshRenderer", "material": {"_Outline": true}})")}},
         T,
         "A",
         "components[0].material._Outline"},
        {"a material colour that is not one",
         {{T, On(R"({"type": "MeshRenderer", "material": {"_GlowColor": "green"}})")}},
         T,
         "A",
         "components[0].material._GlowColor"},
        {"an unknown light kind", {{T, On(R"({"type": "Light", "kind": "Spot"})")}}, T, "A", "components[0].kind"},
        {"a camera whose far plane is before its near one",
         {{T, On(R"({"type": "Camera", "near": 5, "far": 1})")}},
         T,
         "A",
         "components[0].far"},
        {"a text that is a number", {{T, On(R"({"type": "Text3D", "text": 7})")}}, T, "A", "components[0].text"},
        {"animator states that are not a list",
         {{T, On(R"({"type": "Animator", "states": {"name": "idle"}})")}},
         T,
         "A",
         "components[0].states"},
        {"an animator state of no length",
         {{T, On(R"({"type": "Animator", "states": [{"name": "idle"}, {"name": "run", "length": 0}]})")}},
         T,
         "A",
         "components[0].states[1].length"},
        {"an unknown field in an animator state",
         {{T, On(R"({"type": "Animator", "states": [{"name": "idle", "speed": 2}]})")}},
         T,
         "A",
         "components[0].states[0].speed"},
        {"two animator states of one name",
         {{T, On(R"({"type": "Animator", "states": [{"name": "idle"}, {"name": "idle"}]})")}},
         T,
         "A",
         "components[0].states[1].name"},
        {"a default state that is not a state",
         {{T, On(R"({"type": "Animator", "states": [{"name": "idle"}], "defaultState": "run"})")}},
         T,
         "A",
         "components[0].defaultState"},
        {"a missing prefab file", {{T, Scene(map)}}, T, "Enviroment/M", "prefab"},
        {"a prefab path out of the content folder",
         {{T, Scene(R"({"name": "A", "prefab": "../secret.json"})")}},
         T,
         "A",
         "prefab"},
        {"a prefab path that is absolute",
         {{T, Scene(R"({"name": "A", "prefab": "/etc/passwd.json"})")}},
         T,
         "A",
         "prefab"},
        {"a prefab that is not a .json file",
         {{T, Scene(R"({"name": "A", "prefab": "maps/M.txt"})")}},
         T,
         "A",
         "prefab"},
        {"children beside a prefab",
         {{T, Scene(R"({"name": "A", "prefab": "maps/M.json", "children": []})")}},
         T,
         "A",
         "children"},
        {"a tag beside a prefab", {{T, Scene(R"({"name": "A", "prefab": "maps/M.json", "tag": "x"})")}}, T, "A", "tag"},
        {"a fault inside a map names the map and the whole path",
         {{T, Scene(map)},
          {"maps/M.json", Prefab(R"({"name": "M", "children": [{"name": "SpawnPositions", "children": [{"name": "Blue",
               "children": [{"name": "0", "position": [0, "x", 0]}]}]}]})")}},
         "maps/M.json",
         "Enviroment/M/SpawnPositions/Blue/0",
         "position"},
        {"a component fault inside a map",
         {{T, Scene(map)}, {"maps/M.json", Prefab(R"({"name": "M", "children": [{"name": "Ground", "components": [
               {"type": "BoxCollider", "size": 30}]}]})")}},
         "maps/M.json",
         "Enviroment/M/Ground",
         "components[0].size"},
        {"an override of the wrong kind names the file that wrote it",
         {{T, Scene(R"({"name": "A", "prefab": "maps/M.json", "active": 1})")},
          {"maps/M.json", Prefab(R"({"name": "M"})")}},
         T,
         "A",
         "active"},
        {"a prefab that is an instance of itself",
         {{T, Scene(R"({"name": "X", "prefab": "maps/A.json"})")},
          {"maps/A.json", Prefab(R"({"name": "A", "prefab": "maps/A.json"})")}},
         "maps/A.json",
         "X",
         "prefab"},
        {"a prefab cycle through a child",
         {{T, Scene(R"({"name": "X", "prefab": "maps/A.json"})")},
          {"maps/A.json", Prefab(R"({"name": "A", "children": [{"name": "ToB", "prefab": "maps/B.json"}]})")},
          {"maps/B.json", Prefab(R"({"name": "B", "children": [{"name": "ToA", "prefab": "maps/A.json"}]})")}},
         "maps/B.json",
         "X/ToB/ToA",
         "prefab"},
        {"prefabs nested past the bound", PrefabChain(SceneFile::MAX_PREFAB_NESTING + 1),
         "maps/P" + std::to_string(SceneFile::MAX_PREFAB_NESTING - 1) + ".json", "X", "prefab"},
        {"a scene file named as a prefab",
         {{T, Scene(R"({"name": "X", "prefab": "maps/S.json"})")}, {"maps/S.json", Scene("")}},
         "maps/S.json",
         "",
         "objects"},
        {"a prefab file that is not JSON",
         {{T, Scene(R"({"name": "X", "prefab": "maps/S.json"})")}, {"maps/S.json", "{"}},
         "maps/S.json",
         "",
         ""},
        {"a missing scene file", {}, T, "", ""},
        {"a scene that is not JSON", {{T, R"({"objects": [{"name": "A",]})"}}, T, "", ""},
        {"a scene file holding one object", {{T, Prefab(R"({"name": "A"})")}}, T, "", "object"},
        {"a scene file with more than its objects", {{T, R"({"objects": [], "version": 2})"}}, T, "", "version"},
        {"objects nested past the depth bound",
         {{T, Scene(Chain(SceneFile::MAX_DEPTH + 1))}},
         T,
         ChainPath(SceneFile::MAX_DEPTH),
         "children"},
        {"lists nested without end",
         {{T, Scene(R"({"name": "A", "components": [{"type": "X", "v": )" + std::string(100000, '[') +
                    std::string(100000, ']') + "}]}")}},
         T,
         "",
         ""},
        {"a scene file over the size bound",
         {{T, Scene(R"({"name": "A"})") + std::string(SceneFile::MAX_FILE_BYTES, ' ')}},
         T,
         "",
         ""},
        {"prefab instances multiplying past the object bound", Multiplying(), "maps/B.json", "R/217/c", ""},
    };
}

// Adds nothing to the shared fixture; it only gives these tests a group name of their own.
class SceneFileErrorTest : public SceneFileFixture {};

// All rows share one world, so a row that left objects behind would be noticed by its own count
// check rather than spoil the next row's.
TEST_F(SceneFileErrorTest, MalformedInputsNameTheFileTheObjectAndTheFieldAndLeaveNothingBehind) {
    for (const MalformedCase& test : Cases()) {
        // Adds the row's label to each failure below, as the loop gives all rows the same source
        // lines.
        SCOPED_TRACE(test.Label);
        std::filesystem::remove_all(m_kContent.path());
        for (const auto& [file, text] : test.Files) Write(file, text);
        // Counted anew for each row, so the check compares with the state just before this load,
        // not with zero.
        const size_t before = m_kWorld.scene().ObjectCount();
        try {
            SceneFile::LoadScene(m_kWorld, m_kContent.path(), "T");
            // Reached only if the load did not throw. Without this line a fault that the loader
            // accepts would pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& error) {
            EXPECT_EQ(error.File(), test.File) << error.what();
            EXPECT_EQ(error.ObjectPath(), test.ObjectPath) << error.what();
            EXPECT_EQ(error.Field(), test.Field) << error.what();
            const std::string message = error.what();
            // The message must also carry the parts in readable form, not only through the
            // accessors. An empty part is found in any string, so it demands nothing here.
            for (const std::string& part : {test.File, test.ObjectPath, test.Field})
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
        // Destroys are deferred, so objects made before the fault was met may still be waiting for
        // removal. Counting without the flush could report them as left behind.
        m_kWorld.scene().FlushDestroys();
        EXPECT_EQ(m_kWorld.scene().ObjectCount(), before);
    }
}

TEST_F(SceneFileErrorTest, AFaultyPrefabFailsAtRegistrationAndRegistersNothing) {
    Write("prefabs/Bad.json", Prefab(R"({"name": "Bad", "children": [{"name": "Ring", "components": [
        {"type": "MeshRenderer", "mesh": "Ring", "glow": 1}]}]})"));
    try {
        // No instance is ever made here, so the fault deep in the prefab has to be found during
        // registration itself. With no scene around it, the object path starts at the prefab's own
        // root, giving "Bad/Ring".
        SceneFile::RegisterPrefab(m_kWorld, m_kContent.path(), "Bad", "prefabs/Bad.json");
        ADD_FAILURE() << "registered";
    } catch (const SceneError& error) {
        EXPECT_EQ(error.File(), "prefabs/Bad.json");
        EXPECT_EQ(error.ObjectPath(), "Bad/Ring");
        EXPECT_EQ(error.Field(), "components[0].glow");
    }
    // Both traces of a half-done registration are ruled out: a template under the name, and
    // objects built while reading the file.
    EXPECT_FALSE(m_kWorld.scene().HasTemplate("Bad"));
    EXPECT_EQ(m_kWorld.scene().ObjectCount(), 0u);
}

TEST_F(SceneFileErrorTest, ASceneNameCannotLeaveTheScenesFolder) {
    // A well-formed scene, so its content gives the loader no reason to throw. From the scenes
    // folder, the name "../secret" points at this file.
    Write("secret.json", Scene(R"({"name": "A"})"));
    EXPECT_THROW(SceneFile::LoadScene(m_kWorld, m_kContent.path(), "../secret"), SceneError);
    EXPECT_EQ(m_kWorld.scene().ObjectCount(), 0u);
}

}  // namespace
