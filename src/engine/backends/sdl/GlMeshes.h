#pragma once

#include <epoxy/gl.h>

#include "engine/backends/sdl/MeshInstances.h"
#include "engine/render/PrimitiveMesh.h"

namespace vornith::engine::sdl {

// Every primitive mesh at every detail level its shape has, generated and uploaded once into static buffers.
class GlMeshes {
public:
    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    void Upload();
    // Binds the mesh's vertex array and draws its triangles once for each of iCount instances from iFirst on.
    void Draw(PrimitiveMesh kind, MeshDetail detail, const MeshInstances& kInstances, size_t iFirst,
              size_t iCount) const;
    int TriangleCount(PrimitiveMesh kind, MeshDetail detail = MeshDetail::Full) const {
        return At(kind, detail).indexCount / 3;
    }
    // Buffer uploads done so far (one per shape and detail level, ever).
    int uploadCount() const { return m_iUploads; }

private:
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // Shapes without curves have one level, kept as the full one.
    Buffers& At(PrimitiveMesh kind, MeshDetail detail) {
        return m_kMeshes[static_cast<int>(kind)][static_cast<int>(IsRound(kind) ? detail : MeshDetail::Full)];
    }
    const Buffers& At(PrimitiveMesh kind, MeshDetail detail) const {
        return const_cast<GlMeshes*>(this)->At(kind, detail);
    }
    Buffers m_kMeshes[static_cast<int>(PrimitiveMesh::Count)][static_cast<int>(MeshDetail::Count)];
    int m_iUploads = 0;
};

}  // namespace vornith::engine::sdl
