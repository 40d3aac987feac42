#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vornith::engine {

// A set of physics layers as bits (layer n is bit 1 << n), plus the project's 32 layer names.
// Layer 0 is "Default"; the game names the others once at start-up, on the main thread.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kNothing = 0;
    static constexpr int kEverything = -1;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    // The bit of one layer; 0 for a layer outside 0..31.
    static constexpr int LayerBit(int layer) { return IsValidLayer(layer) ? static_cast<int>(1u << layer) : 0; }
    constexpr bool Contains(int layer) const { return (value & LayerBit(layer)) != 0; }

    // Names layer (0..31); an empty name clears it. False, with a log line, for a layer out of range or a
    // name another layer already has.
    static bool SetLayerName(int layer, std::string_view name);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; an unknown name adds nothing and logs a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace vornith::engine
