/*
 * Reads scene and prefab JSON into a flat SceneTree and checks its structure before any object is
 * made. CompileScene and CompilePrefab fetch the top file through Load, seed a stack and leave the
 * rest to Walk, which pulls in further prefab files through the same Load; each file is parsed
 * once and then found by name. Component fields are not checked here: the tree points into the
 * JSON, and the documents travel with it. The tree is moved out at the end while the table of
 * loaded files stays behind, so one compiler serves one compile.
 */
#include "engine/scene/internal/SceneCompiler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/physics/LayerMask.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace vornith::engine {

using nlohmann::json;

namespace {

// An object at depth d sits 2d + 1 containers deep in its file; its fields add a few more.
constexpr int MAX_JSON_NESTING = 2 * SceneFile::MAX_DEPTH + 8;

// A field added to the format has to be listed here as well, or CheckObject refuses it.
constexpr std::array<std::string_view, 10> OBJECT_FIELDS = {"name",  "active", "position", "rotation",   "scale",
                                                            "layer", "tag",    "prefab",   "components", "children"};
// What may stand beside "prefab". Tag, components and children come from the prefab alone.
constexpr std::array<std::string_view, 7> INSTANCE_FIELDS = {"name",  "active", "position", "rotation",
                                                             "scale", "layer",  "prefab"};

bool Contains(const auto& kNames, std::string_view strName) {
    return std::find(kNames.begin(), kNames.end(), strName) != kNames.end();
}

// An empty parent adds no slash: "" and "Arena" give "Arena", while "Arena" and "Blue" give
// "Arena/Blue".
std::string Join(const std::string& strParent, const std::string& strName) {
    return strParent.empty() ? strName : strParent + "/" + strName;
}

// The parser keeps its own stack, but a file nested without end would still cost memory before any check of
// ours saw it; one pass over the text bounds the nesting first.
void CheckNesting(const std::string& strText, const std::string& strFile) {
    int depth = 0;
    bool inString = false, escaped = false;
    // Brackets inside a text must not count, so quotes and escapes are followed: an escaped quote
    // leaves the text open, and a '[' after it is still skipped. Whether brackets match is left to
    // the parser.
    for (const char c : strText) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit comes to 2 * 64 + 8 = 136, so the 137th bracket open at once throws.
            if (++depth > MAX_JSON_NESTING)
                throw SceneError(strFile, "", "", "nested more than " + std::to_string(MAX_JSON_NESTING) + " deep");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// False when there is no such file; a file too large or unreadable throws.
bool ReadText(const std::filesystem::path& kPath, const std::string& strFile, std::string& strText) {
    std::error_code error;
    // With an error code a failed query gives false instead of an exception. A folder of that name
    // counts as no file too.
    if (!std::filesystem::is_regular_file(kPath, error)) return false;
    const auto size = std::filesystem::file_size(kPath, error);
    if (error) throw SceneError(strFile, "", "", "cannot read " + kPath.string() + ": " + error.message());
    // Spares reading a file already known to be too large; the loop below holds the bytes really
    // read to the same limit.
    if (size > SceneFile::MAX_FILE_BYTES) throw SceneError(strFile, "", "", "larger than 4 MiB");
    std::ifstream in(kPath, std::ios::binary);
    if (!in) throw SceneError(strFile, "", "", "cannot open " + kPath.string());
    // Read to the end rather than to the size taken, which the file may have outgrown since.
    strText.clear();
    strText.reserve(static_cast<size_t>(size) + 1);
    std::array<char, 64 * 1024> chunk;
    // The last chunk is usually short: read then reports failure, but gcount still tells how many
    // bytes came. A file of 70000 bytes arrives as 65536 and then 4464, and the next round gets 0
    // and ends.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        strText.append(chunk.data(), static_cast<size_t>(in.gcount()));
        if (strText.size() > SceneFile::MAX_FILE_BYTES) throw SceneError(strFile, "", "", "larger than 4 MiB");
    }
    return true;
}

Vector3 ReadVector(const json& kValue, const std::string& strFile, const std::string& strPath, const char* szField) {
    // Throws on every call, so the lines after a check may rely on it having passed.
    const auto fail = [&](const char* szProblem) { throw SceneError(strFile, strPath, szField, szProblem); };
    if (!kValue.is_array() || kValue.size() != 3) fail("expected [x, y, z]");
    float axes[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!kValue[i].is_number()) fail("expected [x, y, z]");
        axes[i] = static_cast<float>(kValue[i].get<double>());
        // Tested after the conversion, because a number can fit a double and not a float, such as
        // 1e39.
        if (!std::isfinite(axes[i])) fail("the number is out of range");
    }
    return {axes[0], axes[1], axes[2]};
}

}  // namespace

SceneCompiler::SceneCompiler(std::filesystem::path kContentRoot, const ComponentTypes& kTypes)
    : m_kContentRoot(std::move(kContentRoot)), m_kTypes(kTypes) {}

// Judges the text alone, without looking at the disk. Each step between slashes must be something
// other than empty, "." or "..": "maps/A.json" passes, while "/maps/A.json", "maps//A.json" and
// "maps/../A.json" fail.
bool SceneCompiler::IsContentPath(std::string_view strPath) {
    if (!strPath.ends_with(".json") || strPath.find('\\') != std::string_view::npos ||
        strPath.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = strPath.find('/', start);
        // When no slash is left, npos as the length takes the rest, so the file name is checked
        // like the folders before it.
        const std::string_view step = strPath.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Returns the file's index in the tree, reading it on first use only. fnMissing gives the caller
// the chance to throw an error that names the object asking for the file; if it returns, the plain
// error below follows. The tree and the table change only after every check has passed.
int SceneCompiler::Load(const std::string& strFile, FileKind eKind, const std::function<void()>& fnMissing) {
    const char* list = eKind == FileKind::Scene ? "objects" : "object";
    const char* shape = eKind == FileKind::Scene ? "a scene file holds {\"objects\": [...]}"
                                                 : "a prefab file holds {\"object\": {...}}";
    if (const auto it = m_kLoaded.find(strFile); it != m_kLoaded.end()) {
        // The table goes by path alone, so a scene file that is also named as a prefab is found
        // here and refused by its kind.
        if (it->second.second != eKind) throw SceneError(strFile, "", "", shape);
        return it->second.first;
    }
    std::string text;
    if (!ReadText(m_kContentRoot / strFile, strFile, text)) {
        fnMissing();
        throw SceneError(strFile, "", "", "no such file in " + m_kContentRoot.string());
    }
    CheckNesting(text, strFile);
    auto document = std::make_shared<json>();
    try {
        *document = json::parse(text);
    } catch (const json::parse_error& e) {
        throw SceneError(strFile, "", "", std::string("not valid JSON: ") + e.what());
    }
    if (!document->is_object()) throw SceneError(strFile, "", "", shape);
    for (const auto& item : document->items())
        if (item.key() != list) throw SceneError(strFile, "", item.key(), std::string("unknown field; ") + shape);
    const auto it = document->find(list);
    if (it == document->end() || (eKind == FileKind::Scene ? !it->is_array() : !it->is_object()))
        throw SceneError(strFile, "", list, shape);

    // One index serves both Files and Documents, so the two must grow together.
    const int index = static_cast<int>(m_kTree.Files.size());
    m_kTree.Files.push_back(strFile);
    // Only the pointer moves. The JSON stays where it is, so pointers into it hold while the list
    // grows.
    m_kTree.Documents.push_back(std::move(document));
    m_kLoaded.emplace(strFile, std::pair{index, eKind});
    return index;
}

SceneTree SceneCompiler::CompileScene(const std::string& strFile) {
    const int file = Load(strFile, FileKind::Scene, [] {});
    const json& objects = m_kTree.Documents[static_cast<size_t>(file)]->at("objects");
    std::vector<Work> stack;
    // Pushed from last to first, so that objects[0] is popped first and the roots keep the file's
    // order. They start with no parent, at depth 1 and outside any prefab.
    for (size_t i = objects.size(); i-- > 0;)
        stack.push_back(Work{&objects[i], file, -1, 1, -1, "objects[" + std::to_string(i) + "]"});
    Walk(stack);
    return std::move(m_kTree);
}

SceneTree SceneCompiler::CompilePrefab(const std::string& strFile) {
    const int file = Load(strFile, FileKind::Prefab, [] {});
    // The file itself counts as the outermost prefab, so a reference back to it from inside is
    // caught as a cycle and nesting starts at 1.
    m_kExpansions.push_back(Expansion{file, -1, 1});
    std::vector<Work> stack{
        Work{&m_kTree.Documents[static_cast<size_t>(file)]->at("object"), file, -1, 1, 0, "object"}};
    Walk(stack);
    return std::move(m_kTree);
}

// Returns the name as a reference into the JSON, good for as long as the document lives. Until the
// name is known to be usable, a fault is placed at the parent, with strWhere telling which entry
// is meant; after that it is placed at the object's own path.
const std::string& SceneCompiler::CheckObject(const json& kObject, int iFile, int iParent,
                                              const std::string& strWhere) const {
    const std::string& file = m_kTree.Files[static_cast<size_t>(iFile)];
    const auto fail = [&](const std::string& strField, const std::string& strProblem) {
        throw SceneError(file, m_kTree.PathOf(iParent), strField, strProblem);
    };
    if (!kObject.is_object()) fail(strWhere, "an object is a JSON object {...}");
    const auto name = kObject.find("name");
    if (name == kObject.end()) fail(strWhere + ".name", "every object needs a name");
    if (!name->is_string()) fail(strWhere + ".name", "expected a text");
    const std::string& text = name->get_ref<const std::string&>();
    if (text.empty()) fail(strWhere + ".name", "a name must not be empty");
    if (text.find('/') != std::string::npos) fail(strWhere + ".name", "a name must not hold '/'");

    const bool instance = kObject.contains("prefab");
    // Goes through the keys the file really has, so a misspelt one is reported instead of quietly
    // leaving a default in place.
    for (const auto& item : kObject.items()) {
        if (!Contains(OBJECT_FIELDS, item.key()))
            throw SceneError(file, Join(m_kTree.PathOf(iParent), text), item.key(), "unknown field of an object");
        if (instance && !Contains(INSTANCE_FIELDS, item.key()))
            throw SceneError(file, Join(m_kTree.PathOf(iParent), text), item.key(),
                             "a prefab instance takes only name, active, position, rotation, scale and layer");
    }
    return text;
}

// Writes only the fields that are present and leaves the rest of kNode alone. Walk depends on this
// to lay an instance's values over those of its prefab.
void SceneCompiler::ReadFields(const json& kObject, int iFile, const std::string& strPath, SceneNode& kNode) const {
    const std::string& file = m_kTree.Files[static_cast<size_t>(iFile)];
    const auto fail = [&](const char* szField, const std::string& strProblem) {
        throw SceneError(file, strPath, szField, strProblem);
    };
    if (const auto it = kObject.find("active"); it != kObject.end()) {
        if (!it->is_boolean()) fail("active", "expected true or false");
        kNode.Active = it->get<bool>();
    }
    if (const auto it = kObject.find("position"); it != kObject.end())
        kNode.Position = ReadVector(*it, file, strPath, "position");
    if (const auto it = kObject.find("rotation"); it != kObject.end())
        kNode.Rotation = Quaternion::Euler(ReadVector(*it, file, strPath, "rotation"));
    if (const auto it = kObject.find("scale"); it != kObject.end())
        kNode.Scale = ReadVector(*it, file, strPath, "scale");
    if (const auto it = kObject.find("layer"); it != kObject.end()) {
        if (!it->is_string()) fail("layer", "expected a layer name");
        const std::string& name = it->get_ref<const std::string&>();
        kNode.Layer = LayerMask::NameToLayer(name);
        // A negative number means that no layer has this name.
        if (kNode.Layer < 0) fail("layer", "no layer named \"" + name + "\"");
    }
    if (const auto it = kObject.find("tag"); it != kObject.end()) {
        if (!it->is_string()) fail("tag", "expected a text");
        kNode.Tag = it->get<std::string>();
    }
}

// Appends the object's components to the list shared by the whole tree. Fields stay unread, but an
// unknown type is refused here, before anything is built.
void SceneCompiler::ReadComponents(const json& kObject, int iFile, const std::string& strPath) {
    const auto it = kObject.find("components");
    if (it == kObject.end()) return;
    const std::string& file = m_kTree.Files[static_cast<size_t>(iFile)];
    if (!it->is_array()) throw SceneError(file, strPath, "components", "expected a list of components");
    for (size_t i = 0; i < it->size(); ++i) {
        const json& component = (*it)[i];
        const std::string field = "components[" + std::to_string(i) + "]";
        if (!component.is_object()) throw SceneError(file, strPath, field, "a component is a JSON object {...}");
        const auto type = component.find("type");
        if (type == component.end() || !type->is_string())
            throw SceneError(file, strPath, field + ".type", "every component needs a type name");
        const ComponentTypes::Factory* factory = m_kTypes.Find(type->get_ref<const std::string&>());
        if (!factory)
            throw SceneError(file, strPath, field + ".type",
                             "no component type named \"" + type->get<std::string>() + "\"");
        // Holds pointers to the factory and the JSON, so the service and the document must outlive
        // the tree's use. The index i is the place in this object's own list, for error texts.
        m_kTree.Components.push_back(SceneComponent{factory, &component, i});
    }
}

// Goes depth first over its own stack, so deep files cost no call stack. A node is appended before
// its children are even pushed, which puts each parent ahead of its children, as BuildSceneTree
// needs.
void SceneCompiler::Walk(std::vector<Work>& kStack) {
    std::vector<Layer> layers;
    while (!kStack.empty()) {
        // Taken out before the pop, as the pushes at the end may reuse or move the stack's
        // storage.
        const Work work = std::move(kStack.back());
        kStack.pop_back();
        const std::string& name = CheckObject(*work.Object, work.File, work.Parent, work.Where);
        const std::string path = Join(m_kTree.PathOf(work.Parent), name);

        // An instance is its prefab's object under the instance's overrides; that object may be an instance in
        // turn, so follow the chain down to an object written out in full.
        layers.assign(1, Layer{work.Object, work.File});
        // Starts at the prefab this object was written in and moves inward with each reference
        // followed.
        int expansion = work.Expansion;
        while (layers.back().Object->contains("prefab")) {
            const Layer outer = layers.back();
            const std::string& outerFile = m_kTree.Files[static_cast<size_t>(outer.File)];
            const auto fail = [&](const std::string& strProblem) {
                throw SceneError(outerFile, path, "prefab", strProblem);
            };
            const json& reference = outer.Object->at("prefab");
            if (!reference.is_string() || !IsContentPath(reference.get_ref<const std::string&>()))
                fail("expected a .json file inside the content folder, such as \"maps/ArenaRuins.json\"");
            const std::string& target = reference.get_ref<const std::string&>();
            // The callback reports a missing file against the object that refers to it.
            const int file = Load(target, FileKind::Prefab, [&] { fail("no prefab file " + target); });
            // Climbs from the current prefab to the outermost. Only files around this object
            // count, so one prefab may hold another twice side by side, while A holding B holding
            // A fails.
            for (int e = expansion; e >= 0; e = m_kExpansions[static_cast<size_t>(e)].Outer)
                if (m_kExpansions[static_cast<size_t>(e)].File == file)
                    fail("prefab cycle: " + target + " is already being built around this object");
            // A prefab named in a scene file has nesting 1 and one inside it 2; the ninth level is
            // refused.
            const int nesting = expansion < 0 ? 1 : m_kExpansions[static_cast<size_t>(expansion)].Nesting + 1;
            if (nesting > SceneFile::MAX_PREFAB_NESTING)
                fail("prefabs nested more than " + std::to_string(SceneFile::MAX_PREFAB_NESTING) + " deep");
            m_kExpansions.push_back(Expansion{file, expansion, nesting});
            expansion = static_cast<int>(m_kExpansions.size() - 1);
            const json& root = m_kTree.Documents[static_cast<size_t>(file)]->at("object");
            // The prefab's object needs a valid name even though the instance's name replaces it.
            CheckObject(root, file, work.Parent, "object");
            layers.push_back(Layer{&root, file});
        }

        // Tested before the node is added, so 65536 objects pass and the next one throws. Expanded
        // instances count, which also stops small files that multiply through nested prefabs.
        if (m_kTree.Nodes.size() >= SceneFile::MAX_OBJECTS)
            throw SceneError(m_kTree.Files[static_cast<size_t>(work.File)], path, "",
                             "more than " + std::to_string(SceneFile::MAX_OBJECTS) + " objects in one load");
        const Layer base = layers.back();
        SceneNode node;
        node.Name = name;
        node.Parent = work.Parent;
        node.File = base.File;
        // Runs from the innermost layer out, so later writes win: a prefab scale of [2, 2, 2]
        // under an instance scale of [3, 3, 3] ends as [3, 3, 3], and a field the instance leaves
        // out keeps the prefab's value.
        for (size_t i = layers.size(); i-- > 0;) ReadFields(*layers[i].Object, layers[i].File, path, node);
        // The node's components are the stretch added between the two readings of the list's size,
        // so nothing else may append to it in between.
        node.FirstComponent = m_kTree.Components.size();
        ReadComponents(*base.Object, base.File, path);
        node.ComponentCount = m_kTree.Components.size() - node.FirstComponent;

        const auto children = base.Object->find("children");
        const std::string& baseFile = m_kTree.Files[static_cast<size_t>(base.File)];
        if (children != base.Object->end()) {
            if (!children->is_array()) throw SceneError(baseFile, path, "children", "expected a list of objects");
            // An object at depth 64 may stand but not have children; an empty list is still
            // accepted there.
            if (!children->empty() && work.Depth >= SceneFile::MAX_DEPTH)
                throw SceneError(baseFile, path, "children",
                                 "objects nested more than " + std::to_string(SceneFile::MAX_DEPTH) + " deep");
        }
        m_kTree.Nodes.push_back(std::move(node));
        const int index = static_cast<int>(m_kTree.Nodes.size() - 1);
        if (children == base.Object->end()) continue;
        // Reverse order again, so children are popped in file order. They carry the innermost
        // expansion, which lets the cycle check see every prefab around them, and the base's file,
        // where they are written.
        for (size_t i = children->size(); i-- > 0;)
            kStack.push_back(Work{&(*children)[i], base.File, index, work.Depth + 1, expansion,
                                  "children[" + std::to_string(i) + "]"});
    }
}

}  // namespace vornith::engine
