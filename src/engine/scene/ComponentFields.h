#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vornith::engine {

// The fields of one component in a scene or prefab file, read by name. A field left out reads as the default
// given; a field of the wrong kind throws a SceneError naming it. Every field must be read: once the factory
// returns, a field nobody asked for is an error, so a misspelt name never silently reads as its default.
class ComponentFields {
public:
    enum class Kind { Missing, Bool, Number, Text, List, Object };

    // The component's "type", as written.
    std::string_view Type() const;
    // What the field holds; asking does not count as reading it.
    Kind KindOf(std::string_view strName) const;
    bool Has(std::string_view strName) const { return KindOf(strName) != Kind::Missing; }

    bool GetBool(std::string_view strName, bool bDefault = false) const;
    // A whole number that fits an int.
    int GetInt(std::string_view strName, int iDefault = 0) const;
    float GetFloat(std::string_view strName, float fDefault = 0.0f) const;
    std::string GetString(std::string_view strName, std::string_view strDefault = {}) const;
    // [x, y, z]
    Vector3 GetVector3(std::string_view strName, Vector3 kDefault = {}) const;
    // "#rrggbb" or "#rrggbbaa"
    Color GetColor(std::string_view strName, Color kDefault = Color::white()) const;
    // A nested object, read the same way (its unread fields are errors too); no fields when left out.
    ComponentFields GetObject(std::string_view strName) const;
    // A list of objects; empty when left out.
    std::vector<ComponentFields> GetObjects(std::string_view strName) const;
    // The field names this object holds, in name order; for objects whose names are data (material parameters).
    std::vector<std::string> Names() const;

    // Stops loading with a SceneError that names this field, the object and the file.
    [[noreturn]] void Fail(std::string_view strField, std::string_view strProblem) const;

    // The loader's side: the file text behind the fields and which of them were read.
    struct Reading;
    ComponentFields(Reading& kReading, size_t iView) : m_pReading(&kReading), m_iView(iView) {}

private:
    Reading* m_pReading;
    size_t m_iView;
};

}  // namespace vornith::engine
