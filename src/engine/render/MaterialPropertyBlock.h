#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vornith::engine {

// Named material parameters of one renderer. The desktop renderer understands:
//  "_Outline"    float, outline width in world units (0 = none)
//  "_GlowColor"  colour of the outline and of a soft rim glow
//  "_Tile"       float, size of a stone-tile pattern in world units (ground surfaces)
//  "_MainTex"    sprite name wrapped over the mesh (its uv 0..1 spans the sprite)
// Setting an existing name again reuses its slot, so per-frame updates do not allocate.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    void SetTexture(std::string_view name, std::string_view spriteName);

    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    Color GetColor(std::string_view name, Color fallback = Color::clear()) const;
    // Empty when not set.
    std::string_view GetTexture(std::string_view name) const;

    bool HasFloat(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    bool isEmpty() const { return m_kEntries.empty(); }
    void Clear() { m_kEntries.clear(); }

private:
    enum class Kind { Float, Color, Texture };
    struct Entry {
        std::string name;
        Kind kind = Kind::Float;
        float number = 0;
        Color color;
        std::string texture;
    };
    Entry& Slot(std::string_view name, Kind kind);
    const Entry* Find(std::string_view name, Kind kind) const;

    std::vector<Entry> m_kEntries;
};

}  // namespace vornith::engine
