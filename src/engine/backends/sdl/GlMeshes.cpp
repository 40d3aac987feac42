/*
 * Generates the primitive meshes, keeps each in its own static vertex and index buffers, and draws
 * them instanced. Upload needs a current GL context and has to run before Draw, which skips a mesh
 * that has no vertex array yet. The instances handed to Draw must already be in their own buffer,
 * since drawing only points attributes at it.
 */
#include "engine/backends/sdl/GlMeshes.h"
#include "engine/backends/sdl/GlShader.h"

#include <cstddef>

namespace vornith::engine::sdl {

GlMeshes::~GlMeshes() {
    for (auto& levels : m_kMeshes)
        for (Buffers& b : levels) {
            if (b.vbo) glDeleteBuffers(1, &b.vbo);
            if (b.ibo) glDeleteBuffers(1, &b.ibo);
            if (b.vao) glDeleteVertexArrays(1, &b.vao);
        }
}

void GlMeshes::Upload() {
    // One counter walks both enums: with three detail levels, slot 7 would be kind 2 at detail 1.
    for (int slot = 0; slot < static_cast<int>(PrimitiveMesh::Count) * static_cast<int>(MeshDetail::Count); ++slot) {
        const auto kind = static_cast<PrimitiveMesh>(slot / static_cast<int>(MeshDetail::Count));
        const auto detail = static_cast<MeshDetail>(slot % static_cast<int>(MeshDetail::Count));
        Buffers& b = At(kind, detail);
        // At folds the details of a shape without curves onto its full level, so its later slots
        // end here, as does a repeated Upload.
        if (b.vao) continue;
        const MeshData mesh = BuildPrimitiveMesh(kind, detail);
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        // The index buffer binding is recorded in the bound vertex array, so the array must be
        // bound before this.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        const auto attrib = [](GLuint index, GLint size, size_t offset) {
            VertexAttrib(index, size, GL_FLOAT, false, sizeof(MeshVertex), offset);
        };
        attrib(0, 3, offsetof(MeshVertex, position));
        attrib(1, 3, offsetof(MeshVertex, normal));
        attrib(2, 2, offsetof(MeshVertex, uv));
        attrib(3, 3, offsetof(MeshVertex, smoothNormal));
        glBindVertexArray(0);
        b.indexCount = static_cast<GLsizei>(mesh.indices.size());
        ++m_iUploads;
    }
}

void GlMeshes::Draw(PrimitiveMesh kind, MeshDetail detail, const MeshInstances& kInstances, size_t iFirst,
                    size_t iCount) const {
    const Buffers& b = At(kind, detail);
    if (!b.vao || iCount == 0) return;
    glBindVertexArray(b.vao);
    // Attributes 0 to 3 stay as Upload set them; the per-instance ones are pointed anew because
    // the range differs between draws.
    kInstances.Point(iFirst);
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(iCount));
}

}  // namespace vornith::engine::sdl
