/*
 * Keeps the layer names in one table shared by the whole program and turns names into layer
 * numbers and bit masks. Lookup is a plain scan by name; SetLayerName runs it before it writes, so
 * that no two layers share a non-empty name, and GetMask builds its bits on it.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace vornith::engine {

namespace {

std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}

}  // namespace

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (!IsValidLayer(layer)) {
        LogError("LayerMask: layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has passes, and so does an empty name, which several
    // layers may share.
    if (!name.empty() && existing >= 0 && existing != layer) {
        LogError("LayerMask: layer name \"" + std::string(name) + "\" is already layer " + std::to_string(existing));
        return false;
    }
    LayerNames()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (names[static_cast<size_t>(layer)] == name) return layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return IsValidLayer(layer) ? LayerNames()[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) LogWarning("LayerMask: no layer named \"" + std::string(name) + "\"");
        // LayerBit(-1) is 0, so an unknown name leaves the mask alone; layers 0 and 3 give 1 | 8 =
        // 9.
        mask |= LayerBit(layer);
    }
    return mask;
}

}  // namespace vornith::engine
