#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Math.h"

namespace vornith::engine::sdl {

// What differs between the meshes of one instanced draw, streamed through one kept buffer per frame.
class MeshInstances {
public:
    struct Instance {
        float aModel[16];
        // Inverse transpose of the model's upper 3x3, column-major.
        float aNormal[9];
        float aColor[4];
        float aGlow[4];
        // Where the mesh's uv lands in the sprite atlas: origin and extent.
        float aTexRect[4];
        float fTile;
        float fOutline;
    };

    MeshInstances() = default;
    ~MeshInstances();
    MeshInstances(const MeshInstances&) = delete;
    MeshInstances& operator=(const MeshInstances&) = delete;

    void Init();
    void Clear() { m_kInstances.clear(); }
    Instance& Add(const Matrix4x4& kModel);
    size_t count() const { return m_kInstances.size(); }
    void Upload();
    // Points the bound vertex array's per-instance attributes at the instances from iFirst on.
    void Point(size_t iFirst) const;

private:
    std::vector<Instance> m_kInstances;
    GLuint m_iVbo = 0;
    size_t m_iBufferBytes = 0;
};

}  // namespace vornith::engine::sdl
