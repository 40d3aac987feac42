/*
 * Collects per-instance data on the CPU, streams it into one vertex buffer and describes it to the
 * bound vertex array. Init creates the buffer; after that the order is Clear, Add for each mesh,
 * Upload, and then Point before each draw. Point reads nothing from the vector, so the instances
 * it addresses must have been uploaded.
 */
#include "engine/backends/sdl/MeshInstances.h"

#include <algorithm>
#include <cstddef>

namespace vornith::engine::sdl {

namespace {

// After the mesh's own position, normal, uv and smooth normal.
constexpr GLuint MODEL_LOCATION = 4;
// A matrix takes one location per column: the model fills 4 to 7 and the normal matrix 8 to 10.
// The numbers must match the layout locations in MESH_VERTEX.
constexpr GLuint NORMAL_LOCATION = 8;
constexpr GLuint COLOR_LOCATION = 11;
constexpr GLuint GLOW_LOCATION = 12;
constexpr GLuint TEXRECT_LOCATION = 13;
constexpr GLuint EXTRA_LOCATION = 14;

void InstanceAttrib(GLuint iIndex, GLint iSize, size_t iOffset) {
    glEnableVertexAttribArray(iIndex);
    glVertexAttribPointer(iIndex, iSize, GL_FLOAT, GL_FALSE, sizeof(MeshInstances::Instance),
                          reinterpret_cast<const void*>(iOffset));
    // Divisor 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(iIndex, 1);
}

}  // namespace

MeshInstances::~MeshInstances() {
    if (m_iVbo) glDeleteBuffers(1, &m_iVbo);
}

void MeshInstances::Init() {
    if (!m_iVbo) glGenBuffers(1, &m_iVbo);
}

// Fields other than the two matrices start at zero for the caller to fill. The reference is good
// only until the next Add, which may move the vector's storage.
MeshInstances::Instance& MeshInstances::Add(const Matrix4x4& kModel) {
    Instance& instance = m_kInstances.emplace_back();
    std::copy(std::begin(kModel.m), std::end(kModel.m), instance.aModel);
    const Matrix4x4 inverse = kModel.Inverse();
    // Reading the inverse with swapped indices transposes it, which keeps normals perpendicular
    // under uneven scaling.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) instance.aNormal[column * 3 + row] = inverse.at(column, row);
    return instance;
}

void MeshInstances::Upload() {
    if (m_kInstances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_iVbo);
    const size_t bytes = m_kInstances.size() * sizeof(Instance);
    m_iBufferBytes = std::max(bytes, m_iBufferBytes);
    // Fresh storage spares GL from waiting for draws that still read the old data. Its size never
    // shrinks: after 10 instances (1560 bytes), 4 instances write 624 bytes into a store of 1560.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iBufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_kInstances.data());
}

void MeshInstances::Point(size_t iFirst) const {
    glBindBuffer(GL_ARRAY_BUFFER, m_iVbo);
    // The offset stands in for a first-instance argument: iFirst = 3 starts at byte 468.
    const size_t base = iFirst * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        InstanceAttrib(MODEL_LOCATION + column, 4, base + offsetof(Instance, aModel) + column * 4 * sizeof(float));
    for (GLuint column = 0; column < 3; ++column)
        InstanceAttrib(NORMAL_LOCATION + column, 3, base + offsetof(Instance, aNormal) + column * 3 * sizeof(float));
    InstanceAttrib(COLOR_LOCATION, 4, base + offsetof(Instance, aColor));
    InstanceAttrib(GLOW_LOCATION, 4, base + offsetof(Instance, aGlow));
    InstanceAttrib(TEXRECT_LOCATION, 4, base + offsetof(Instance, aTexRect));
    // Reads fTile and fOutline as one vec2, so the two fields must stay adjacent.
    InstanceAttrib(EXTRA_LOCATION, 2, base + offsetof(Instance, fTile));
}

}  // namespace vornith::engine::sdl
