#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderList.h"

namespace vornith::engine {

// Draws one primitive mesh with the object's transform. Colour alpha below one draws it see-through.
class MeshRenderer : public Component, public RenderListEntry {
public:
    explicit MeshRenderer(PrimitiveMesh eMesh = PrimitiveMesh::Box, Color kColor = Color::white())
        : mesh(eMesh), color(kColor) {}

    PrimitiveMesh mesh;
    Color color;
    // A soft blob on the ground under the object.
    bool castShadows = true;
    // Off: drawn in its flat colour, no light or shade (team rings, markers).
    bool lit = true;
    // Where it goes among see-through meshes (RenderRegistry::DrawsBefore); opaque meshes sort by depth alone.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Per-renderer material parameters (see MaterialPropertyBlock for the names the renderer knows).
    void SetFloat(std::string_view name, float value) { m_kProperties.SetFloat(name, value); }
    void SetColor(std::string_view name, Color value) { m_kProperties.SetColor(name, value); }
    void SetTexture(std::string_view name, std::string_view spriteName) { m_kProperties.SetTexture(name, spriteName); }
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        return m_kProperties.GetFloat(name, fallback);
    }
    Color GetColor(std::string_view name, Color fallback = Color::clear()) const {
        return m_kProperties.GetColor(name, fallback);
    }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_kProperties = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_kProperties; }
    const MaterialPropertyBlock& properties() const { return m_kProperties; }

    float outlineWidth() const { return m_kProperties.GetFloat("_Outline"); }
    Color glowColor() const { return m_kProperties.GetColor("_GlowColor"); }

    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPropertyBlock m_kProperties;
};

}  // namespace vornith::engine
