#pragma once

#include <epoxy/gl.h>

#include "engine/render/PrimitiveMesh.h"

namespace vornith::engine::sdl {

// Every primitive mesh, generated and uploaded once into its own static buffers.
class GlMeshes {
public:
    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    void Upload();
    // Binds the mesh's vertex array and draws its triangles.
    void Draw(PrimitiveMesh kind) const;
    int TriangleCount(PrimitiveMesh kind) const { return m_kMeshes[static_cast<int>(kind)].indexCount / 3; }
    // Buffer uploads done so far (one per mesh kind, ever).
    int uploadCount() const { return m_iUploads; }

private:
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    Buffers m_kMeshes[static_cast<int>(PrimitiveMesh::Count)];
    int m_iUploads = 0;
};

}  // namespace vornith::engine::sdl
