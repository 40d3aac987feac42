/*
 * Builds the vertices and indices of the primitive shapes in memory and picks how finely the round
 * ones are cut. BuildPrimitiveMesh sends a kind to its generator, which fills a MeshBuilder with
 * vertices and triangles and ends with Finish. Finish depends on the whole mesh being there: it
 * turns the triangles outward by their vertex normals and then averages the normals by position.
 * The generators, the half extents and the sizes listed in the header describe the same shapes, so
 * a change to one has to be made in the others.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

namespace vornith::engine {

namespace {

constexpr float RING_INNER_RADIUS = 0.4f;
// Segments around a round shape, by detail level.
constexpr int ROUND_SEGMENTS[] = {8, 16, 32};
// How far (in pixels) a flat edge of a round outline may stray from the true curve.
constexpr float MAX_EDGE_ERROR_PIXELS = 0.5f;

// Collects one mesh. Vertices are only appended, so an index handed out stays valid until Finish
// moves the data out, after which the builder is spent.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshDetail eDetail = MeshDetail::Full) : m_iSegments(RoundSegments(eDetail)) {}
    int segments() const { return m_iSegments; }

    // Normalizes the normal, so callers may pass one of any non-zero length, as Cone does. The
    // smooth normal stays empty until Finish. The index is cut to 16 bits, so a mesh must stay
    // within 65536 vertices; the full capsule has 18 rows of 33, or 594.
    uint16_t Vertex(Vector3 position, Vector3 normal, Vector2 uv) {
        m_kData.vertices.push_back({position, normal.Normalized(), uv, {}});
        return static_cast<uint16_t>(m_kData.vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { m_kData.indices.insert(m_kData.indices.end(), {a, b, c}); }
    // The corners must run around the outline, in either direction, because the split goes along
    // a-c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Rows of (columns + 1) vertices each, joined into quads.
    void Grid(uint16_t first, int rows, int columns) {
        // A row has one vertex more than it has quads: the last sits where the first does but
        // carries u = 1, so the texture does not run backwards across the seam.
        const int stride = columns + 1;
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const auto at = [&](int rr, int cc) { return static_cast<uint16_t>(first + rr * stride + cc); };
                Quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
            }
    }

    // The rim circles the y axis at height y whatever the centre is, so the centre has to lie on
    // that axis at the same height for a flat disc.
    void Fan(Vector3 centre, Vector3 normal, float radius, float y) {
        const uint16_t mid = Vertex(centre, normal, {0.5f, 0.5f});
        const uint16_t first = static_cast<uint16_t>(m_kData.vertices.size());
        // The rim's first point is repeated at the end, so triangle i can use i and i + 1 without
        // wrapping round.
        for (int i = 0; i <= m_iSegments; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(m_iSegments);
            const float x = std::cos(a) * radius, z = std::sin(a) * radius;
            // With a radius of 0.5 the uv runs from 0 to 1 across the disc.
            Vertex({x, y, z}, normal, {0.5f + x, 0.5f + z});
        }
        for (int i = 0; i < m_iSegments; ++i)
            Triangle(mid, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1));
    }

    // Generators need not care about winding: each triangle is turned to face along its vertex normals,
    // and the smooth normals for outlines are averaged per position.
    MeshData Finish() {
        auto& v = m_kData.vertices;
        auto& idx = m_kData.indices;
        // A negative dot product means the face looks against its normals, and swapping two
        // corners turns it round. The triangles that collapse at a sphere's poles have a cross
        // product of about zero, so their order does not matter.
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            const Vector3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
            if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) std::swap(idx[t + 1], idx[t + 2]);
        }
        // Positions are compared in steps of 0.0001, since the sine and cosine of a full turn do
        // not give exactly the values of angle zero.
        const auto key = [](Vector3 p) {
            return std::tuple{static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
                              static_cast<int>(std::lround(p.z * 1e4f))};
        };
        // Copies at one position with the same normal (uv seams) count once.
        std::map<std::tuple<int, int, int>, std::vector<Vector3>> normalsAt;
        for (const MeshVertex& vert : v) {
            auto& normals = normalsAt[key(vert.position)];
            bool duplicate = false;
            // Normals less than about 2.6 degrees apart count as the same. Without this, the seam
            // of a cylinder would add its wall normal twice and tilt the smooth normal there.
            for (const Vector3& n : normals) duplicate = duplicate || Vector3::Dot(n, vert.normal) > 0.999f;
            if (!duplicate) normals.push_back(vert.normal);
        }
        for (MeshVertex& vert : v) {
            Vector3 sum;
            for (const Vector3& n : normalsAt[key(vert.position)]) sum += n;
            // A box corner adds up three face normals and points along the diagonal. Normals that
            // cancel out leave no direction to normalize, so the vertex keeps its own.
            vert.smoothNormal = sum.SqrMagnitude() > Mathf::Epsilon ? sum.Normalized() : vert.normal;
        }
        return std::move(m_kData);
    }

private:
    MeshData m_kData;
    int m_iSegments;
};

// Each face gets four vertices of its own, 24 in all, because a corner shared between faces could
// hold only one normal and the edges would shade as if rounded.
MeshData Box() {
    MeshBuilder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            // The two side axes do not change with the sign, so one of each pair of opposite faces
            // is wound the wrong way until Finish turns it.
            const Vector3 u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
            const uint16_t first = b.Vertex(n * 0.5f - u * 0.5f - w * 0.5f, n, {0, 0});
            b.Vertex(n * 0.5f + u * 0.5f - w * 0.5f, n, {1, 0});
            b.Vertex(n * 0.5f + u * 0.5f + w * 0.5f, n, {1, 1});
            b.Vertex(n * 0.5f - u * 0.5f + w * 0.5f, n, {0, 1});
            b.Quad(first, first + 1, first + 2, first + 3);
        }
    return b.Finish();
}

// Latitude rings from the top pole down; rings above the equator are raised by halfHeight, rings
// below lowered, so a capsule gets its straight middle and a sphere passes zero.
MeshData RoundBody(float halfHeight, MeshDetail detail) {
    MeshBuilder b(detail);
    const int segments = b.segments();
    // Segment counts have to be multiples of four, so that the number of rings is even and the
    // middle one falls exactly on the equator: 32 segments give 16 rings and the equator at ring
    // 8.
    const int rings = segments / 2;
    const uint16_t first = static_cast<uint16_t>(0);
    int rows = 0;
    for (int ring = 0; ring <= rings; ++ring) {
        const float phi = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        const bool equator = ring == rings / 2;
        // A capsule has its equator twice, once raised and once lowered, and the quads between the
        // two copies are the straight wall. A sphere needs it once.
        for (int copy = 0; copy < (equator && halfHeight > 0 ? 2 : 1); ++copy) {
            const float offset = (ring < rings / 2 || (equator && copy == 0)) ? halfHeight : -halfHeight;
            for (int seg = 0; seg <= segments; ++seg) {
                const float theta = 2.0f * Mathf::PI * static_cast<float>(seg) / segments;
                const Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
                // Maps height to v, from 0 at the top pole to 1 at the bottom one. For a capsule
                // with halfHeight 0.5 the upper equator gives 1 - 1.5 / 2 = 0.25 and the lower
                // 0.75.
                const float v = 1.0f - (n.y * 0.5f + offset + 0.5f + halfHeight) / (1.0f + 2.0f * halfHeight);
                b.Vertex(n * 0.5f + Vector3{0, offset, 0}, n, {static_cast<float>(seg) / segments, v});
            }
            ++rows;
        }
    }
    b.Grid(first, rows, segments);
    return b.Finish();
}

MeshData Cylinder(MeshDetail detail) {
    MeshBuilder b(detail);
    const int segments = b.segments();
    // The wall goes in first, so its rows start at vertex 0 as Grid is told.
    const uint16_t first = static_cast<uint16_t>(0);
    for (float y : {1.0f, -1.0f})
        for (int seg = 0; seg <= segments; ++seg) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(seg) / segments;
            const Vector3 n{std::cos(theta), 0, std::sin(theta)};
            b.Vertex(n * 0.5f + Vector3{0, y, 0}, n, {static_cast<float>(seg) / segments, y > 0 ? 1.0f : 0.0f});
        }
    b.Grid(first, 2, segments);
    // The caps bring their own rim vertices with vertical normals, which keeps the edge to the
    // wall sharp.
    b.Fan({0, 1, 0}, Vector3::up(), 0.5f, 1.0f);
    b.Fan({0, -1, 0}, Vector3::down(), 0.5f, -1.0f);
    return b.Finish();
}

MeshData Cone(MeshDetail detail) {
    MeshBuilder b(detail);
    const int segments = b.segments();
    for (int seg = 0; seg < segments; ++seg) {
        const float t0 = 2.0f * Mathf::PI * static_cast<float>(seg) / segments;
        const float t1 = 2.0f * Mathf::PI * static_cast<float>(seg + 1) / segments;
        // The tip has no single normal, so each segment gets its own apex vertex, facing the
        // middle of that segment.
        const float tm = (t0 + t1) * 0.5f;
        // Slope normal of a cone of radius 0.5 and height 1.
        const auto slope = [](float t) { return Vector3{std::cos(t), 0.5f, std::sin(t)}; };
        const uint16_t apex = b.Vertex({0, 0.5f, 0}, slope(tm), {0.5f, 1});
        const uint16_t a =
            b.Vertex({std::cos(t0) * 0.5f, -0.5f, std::sin(t0) * 0.5f}, slope(t0), {t0 / (2 * Mathf::PI), 0});
        const uint16_t c =
            b.Vertex({std::cos(t1) * 0.5f, -0.5f, std::sin(t1) * 0.5f}, slope(t1), {t1 / (2 * Mathf::PI), 0});
        b.Triangle(apex, a, c);
    }
    b.Fan({0, -0.5f, 0}, Vector3::down(), 0.5f, -0.5f);
    return b.Finish();
}

MeshData Plane() {
    MeshBuilder b;
    const uint16_t first = b.Vertex({-0.5f, 0, -0.5f}, Vector3::up(), {0, 0});
    b.Vertex({0.5f, 0, -0.5f}, Vector3::up(), {1, 0});
    b.Vertex({0.5f, 0, 0.5f}, Vector3::up(), {1, 1});
    b.Vertex({-0.5f, 0, 0.5f}, Vector3::up(), {0, 1});
    b.Quad(first, first + 1, first + 2, first + 3);
    return b.Finish();
}

MeshData Disc(MeshDetail detail) {
    MeshBuilder b(detail);
    b.Fan({0, 0, 0}, Vector3::up(), 0.5f, 0.0f);
    return b.Finish();
}

MeshData Ring(MeshDetail detail) {
    MeshBuilder b(detail);
    const int segments = b.segments();
    const uint16_t first = static_cast<uint16_t>(0);
    // The outer and inner circles serve as two grid rows, so the quads between them form the flat
    // band.
    for (float radius : {0.5f, RING_INNER_RADIUS})
        for (int seg = 0; seg <= segments; ++seg) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(seg) / segments;
            const float x = std::cos(theta) * radius, z = std::sin(theta) * radius;
            b.Vertex({x, 0, z}, Vector3::up(), {0.5f + x, 0.5f + z});
        }
    b.Grid(first, 2, segments);
    return b.Finish();
}

}  // namespace

int RoundSegments(MeshDetail detail) {
    // The clamp keeps a detail outside the table in range; MeshDetail::Count, for example, gives
    // the 32 segments of Full.
    return ROUND_SEGMENTS[std::clamp(static_cast<int>(detail), 0, static_cast<int>(std::size(ROUND_SEGMENTS)) - 1)];
}

bool IsRound(PrimitiveMesh kind) { return kind != PrimitiveMesh::Box && kind != PrimitiveMesh::Plane; }

MeshDetail DetailForScreenRadius(float pixels) {
    // Full is not tested, as there is nothing finer to fall back on.
    for (int level = 0; level + 1 < static_cast<int>(MeshDetail::Count); ++level) {
        // The middle of a flat edge lies r * (1 - cos(pi / n)) inside the circle. At 20 pixels, 8
        // segments stray by 1.52 and 16 by 0.38, so Medium is chosen; Low is enough up to about
        // 6.5 pixels and Medium up to about 26.
        const float error = pixels * (1.0f - std::cos(Mathf::PI / static_cast<float>(ROUND_SEGMENTS[level])));
        if (error <= MAX_EDGE_ERROR_PIXELS) return static_cast<MeshDetail>(level);
    }
    return MeshDetail::Full;
}

// Box and Plane ignore the detail. Count or an unknown value gives an empty mesh.
MeshData BuildPrimitiveMesh(PrimitiveMesh kind, MeshDetail detail) {
    switch (kind) {
        case PrimitiveMesh::Box: return Box();
        case PrimitiveMesh::Sphere: return RoundBody(0.0f, detail);
        // Half the length of the straight part; with the two round ends of 0.5 the capsule is 2
        // high.
        case PrimitiveMesh::Capsule: return RoundBody(0.5f, detail);
        case PrimitiveMesh::Cylinder: return Cylinder(detail);
        case PrimitiveMesh::Cone: return Cone(detail);
        case PrimitiveMesh::Plane: return Plane();
        case PrimitiveMesh::Disc: return Disc(detail);
        case PrimitiveMesh::Ring: return Ring(detail);
        case PrimitiveMesh::Count: break;
    }
    return {};
}

// The flat shapes have no height, so callers must not divide by y.
Vector3 PrimitiveHalfExtents(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Capsule:
        case PrimitiveMesh::Cylinder: return {0.5f, 1.0f, 0.5f};
        case PrimitiveMesh::Plane:
        case PrimitiveMesh::Disc:
        case PrimitiveMesh::Ring: return {0.5f, 0.0f, 0.5f};
        default: return {0.5f, 0.5f, 0.5f};
    }
}

const char* PrimitiveMeshName(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Box: return "Box";
        case PrimitiveMesh::Sphere: return "Sphere";
        case PrimitiveMesh::Capsule: return "Capsule";
        case PrimitiveMesh::Cylinder: return "Cylinder";
        case PrimitiveMesh::Cone: return "Cone";
        case PrimitiveMesh::Plane: return "Plane";
        case PrimitiveMesh::Disc: return "Disc";
        case PrimitiveMesh::Ring: return "Ring";
        case PrimitiveMesh::Count: break;
    }
    return "?";
}

}  // namespace vornith::engine
