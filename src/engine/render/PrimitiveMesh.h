#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace vornith::engine {

// The shapes a MeshRenderer can show. Sizes at scale one, centred on the object's origin:
//  Box       1 x 1 x 1
//  Sphere    diameter 1
//  Capsule   radius 0.5, height 2 along y
//  Cylinder  radius 0.5, height 2 along y
//  Cone      base radius 0.5 at y = -0.5, apex at y = +0.5
//  Plane     1 x 1 in the xz plane, facing +y
//  Disc      radius 0.5 in the xz plane, facing +y
//  Ring      outer radius 0.5, inner radius 0.4, in the xz plane, facing +y
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane, Disc, Ring, Count };

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    // Averaged over every vertex at this position, so an outline pushed out along it has no cracks at hard edges.
    Vector3 smoothNormal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles (a, b, c) with cross(b - a, c - a) along the outward normal
};

// How finely the round shapes are cut: small on screen, few segments.
enum class MeshDetail { Low, Medium, Full, Count };
int RoundSegments(MeshDetail detail);
// Every shape but the box and the plane has curves that the detail level cuts.
bool IsRound(PrimitiveMesh kind);
// The coarsest level whose outline strays less than half a pixel from the true curve of a round shape this many
// pixels in radius on screen.
MeshDetail DetailForScreenRadius(float pixels);

// Geometry of one primitive; generated once by the backend and uploaded once per detail level.
MeshData BuildPrimitiveMesh(PrimitiveMesh kind, MeshDetail detail = MeshDetail::Full);

// Half extents of the primitive at scale one (for ground shadows and bounds).
Vector3 PrimitiveHalfExtents(PrimitiveMesh kind);

const char* PrimitiveMeshName(PrimitiveMesh kind);

}  // namespace vornith::engine
