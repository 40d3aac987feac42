#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

#include "engine/core/World.h"
#include "engine/render/RenderList.h"

namespace vornith::engine {

class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class Text3D;
class Camera;
class Light;

// What there is to draw: each render component adds itself while it is enabled in an active object,
// so a backend walks these lists instead of the scene.
class RenderRegistry : public Service {
public:
    RenderList<MeshRenderer> meshes;
    RenderList<SpriteRenderer> sprites;
    RenderList<ParticleSystem> particleSystems;
    RenderList<Text3D> texts;
    RenderList<Camera> cameras;
    RenderList<Light> lights;

    // False when nothing draws (headless): particles then keep their count, ages and birth state but not their
    // paths, which only a picture shows.
    bool particlePathsShown = true;

    // Height of the ground that blob shadows fall on.
    float shadowPlaneHeight = 0.0f;

    // Sorting layers in drawing order: see-through meshes of a later layer draw over those of an earlier one.
    std::vector<std::string> sortingLayers{"Default"};
    // The position of the named layer in sortingLayers; 0 for a name that is not there.
    int SortingLayerValue(std::string_view name) const;
    // Drawing order of see-through meshes: by sorting layer, then sortingOrder (lower first), then farther from the
    // eye first.
    bool DrawsBefore(const MeshRenderer& kA, const MeshRenderer& kB, Vector3 kEye) const;
};

}  // namespace vornith::engine
