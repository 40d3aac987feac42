/*
 * Reads a component's settings from JSON with type checks and remembers which keys were asked for,
 * so that leftover ones can be reported. A ComponentFields is an index into the views of a shared
 * Reading, one view for the component and one for each nested object fetched. A getter goes
 * through Take, which marks the key as read, then returns the default for a missing key or throws
 * through Fail for a wrong value. Finish has to come after the last getter, since a key not read
 * by then counts as unknown.
 */
#include "engine/scene/ComponentFields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/SceneError.h"
#include "engine/scene/internal/FieldReading.h"

namespace vornith::engine {

using nlohmann::json;

ComponentFields::Reading::Reading(const json& kComponent, std::string strPrefix, const std::string& strFile,
                                  std::function<std::string()> fnObjectPath)
    : File(strFile), ObjectPath(std::move(fnObjectPath)) {
    // The component is the first view, which Type and Finish rely on. Its "type" counts as read
    // from the start, or Finish would refuse it.
    AddView(kComponent, std::move(strPrefix));
    Views.front().Read.push_back("type");
}

// Only the address of the object is kept, so the JSON must outlive the reading. Views are named by
// index because the list may move its elements as it grows.
size_t ComponentFields::Reading::AddView(const json& kObject, std::string strPrefix) {
    Views.push_back(View{&kObject, std::move(strPrefix), {}});
    return Views.size() - 1;
}

// Null means the key is missing. A key holding a JSON null is found and marked, so the getters
// refuse it instead of using the default.
const json* ComponentFields::Reading::Take(size_t iView, std::string_view strName) {
    View& view = Views[iView];
    const auto it = view.Object->find(strName);
    if (it == view.Object->end()) return nullptr;
    if (std::find(view.Read.begin(), view.Read.end(), strName) == view.Read.end()) view.Read.push_back(it.key());
    return &*it;
}

// Always throws. The object's path is worked out only here, so a reading without errors does not
// pay for it.
void ComponentFields::Reading::Fail(size_t iView, std::string_view strField, std::string_view strProblem) const {
    throw SceneError(File, ObjectPath(), Views[iView].Prefix + std::string(strField), std::string(strProblem));
}

void ComponentFields::Reading::Finish() const {
    for (size_t i = 0; i < Views.size(); ++i) {
        const View& view = Views[i];
        // A nested object that was never fetched has no view, so it is reported by its own key in
        // the parent.
        for (const auto& item : view.Object->items()) {
            if (std::find(view.Read.begin(), view.Read.end(), item.key()) == view.Read.end())
                Fail(i, item.key(), "not a field of " + Views.front().Object->at("type").get<std::string>());
        }
    }
}

namespace {

ComponentFields::Kind KindOfJson(const json& kValue) {
    switch (kValue.type()) {
        case json::value_t::boolean: return ComponentFields::Kind::Bool;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return ComponentFields::Kind::Number;
        case json::value_t::string: return ComponentFields::Kind::Text;
        case json::value_t::array: return ComponentFields::Kind::List;
        case json::value_t::object: return ComponentFields::Kind::Object;
        // A JSON null ends up here and counts as missing.
        default: return ComponentFields::Kind::Missing;
    }
}

}  // namespace

// Needs a "type" that is a string, and returns a view into the JSON's own text.
std::string_view ComponentFields::Type() const {
    return m_pReading->Views.front().Object->at("type").get_ref<const std::string&>();
}

// Does not mark the key as read, so a caller that only looks at the kind still has to fetch the
// value before Finish.
ComponentFields::Kind ComponentFields::KindOf(std::string_view strName) const {
    const json& object = *m_pReading->Views[m_iView].Object;
    const auto it = object.find(strName);
    return it == object.end() ? Kind::Missing : KindOfJson(*it);
}

bool ComponentFields::GetBool(std::string_view strName, bool bDefault) const {
    const json* value = m_pReading->Take(m_iView, strName);
    if (!value) return bDefault;
    if (!value->is_boolean()) Fail(strName, "expected true or false");
    return value->get<bool>();
}

// A number written with a decimal point, even 3.0, is stored as floating point and refused, not
// rounded.
int ComponentFields::GetInt(std::string_view strName, int iDefault) const {
    const json* value = m_pReading->Take(m_iView, strName);
    if (!value) return iDefault;
    if (value->is_number_integer()) {
        const auto number = value->get<int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    } else if (value->is_number_unsigned()) {
        if (value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(value->get<uint64_t>());
    }
    Fail(strName, "expected a whole number");
}

float ComponentFields::GetFloat(std::string_view strName, float fDefault) const {
    const json* value = m_pReading->Take(m_iView, strName);
    if (!value) return fDefault;
    if (!value->is_number()) Fail(strName, "expected a number");
    const auto number = static_cast<float>(value->get<double>());
    // Checked after narrowing, because 1e40 is finite as a double but becomes infinity as a float.
    if (!std::isfinite(number)) Fail(strName, "the number is out of range");
    return number;
}

std::string ComponentFields::GetString(std::string_view strName, std::string_view strDefault) const {
    const json* value = m_pReading->Take(m_iView, strName);
    if (!value) return std::string(strDefault);
    if (!value->is_string()) Fail(strName, "expected a text");
    return value->get<std::string>();
}

Vector3 ComponentFields::GetVector3(std::string_view strName, Vector3 kDefault) const {
    const json* value = m_pReading->Take(m_iView, strName);
    if (!value) return kDefault;
    // The three axes come together or not at all; a shorter list is not filled up from the
    // default.
    if (!value->is_array() || value->size() != 3) Fail(strName, "expected [x, y, z]");
    float axes[3];
    for (size_t i = 0; i < 3; ++i) {
        const json& axis = (*value)[i];
        if (!axis.is_number()) Fail(strName, "expected [x, y, z]");
        axes[i] = static_cast<float>(axis.get<double>());
        if (!std::isfinite(axes[i])) Fail(strName, "the number is out of range");
    }
    return {axes[0], axes[1], axes[2]};
}

Color ComponentFields::GetColor(std::string_view strName, Color kDefault) const {
    const json* value = m_pReading->Take(m_iView, strName);
    if (!value) return kDefault;
    Color color;
    // The string test has to come first, as get_ref throws the JSON library's own error on another
    // type.
    if (!value->is_string() || !value->get_ref<const std::string&>().starts_with('#') ||
        !Color::TryParseHex(value->get_ref<const std::string&>(), color))
        Fail(strName, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return color;
}

ComponentFields ComponentFields::GetObject(std::string_view strName) const {
    // Stands in for a missing object, so its getters give their defaults. It is static because the
    // view keeps its address after this call.
    static const json EMPTY = json::object();
    const json* value = m_pReading->Take(m_iView, strName);
    if (value && !value->is_object()) Fail(strName, "expected an object");
    // Prefixes add up with depth: field "c" of object "b" inside "a" is reported as "a.b.c".
    const std::string prefix = m_pReading->Views[m_iView].Prefix + std::string(strName) + ".";
    // Each call adds a view with its own list of read keys, so fetching the same object twice
    // means reading all its keys through both.
    return ComponentFields(*m_pReading, m_pReading->AddView(value ? *value : EMPTY, prefix));
}

std::vector<ComponentFields> ComponentFields::GetObjects(std::string_view strName) const {
    const json* value = m_pReading->Take(m_iView, strName);
    std::vector<ComponentFields> objects;
    if (!value) return objects;
    if (!value->is_array()) Fail(strName, "expected a list of objects");
    objects.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
        // The index becomes part of the name, so an error in the third element reads like
        // "bursts[2].count".
        const std::string element = std::string(strName) + "[" + std::to_string(i) + "]";
        if (!(*value)[i].is_object()) Fail(element, "expected an object");
        objects.emplace_back(*m_pReading,
                             m_pReading->AddView((*value)[i], m_pReading->Views[m_iView].Prefix + element + "."));
    }
    return objects;
}

// Listing the names does not mark them as read.
std::vector<std::string> ComponentFields::Names() const {
    std::vector<std::string> names;
    for (const auto& item : m_pReading->Views[m_iView].Object->items()) names.push_back(item.key());
    return names;
}

void ComponentFields::Fail(std::string_view strField, std::string_view strProblem) const {
    m_pReading->Fail(m_iView, strField, strProblem);
}

}  // namespace vornith::engine
