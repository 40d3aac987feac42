/*
 * Checks the built-in shapes, the choice of detail level, and how mesh renderers enter and leave
 * the registry's list. Shapes are judged by geometry alone: winding against normals, extents,
 * triangle counts and enclosed volume. The renderer tests need a world with a RenderRegistry
 * service, and follow a renderer through enabling, parent activity and destruction. Material
 * values are set by name and read back through the renderer, singly or as a block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderRegistry.h"

using namespace vornith::engine;

namespace {

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveMesh> {};

TEST_P(PrimitiveMeshTest, TrianglesFaceAlongTheirNormalsAndStayInsideTheExtents) {
    for (MeshDetail detail : {MeshDetail::Low, MeshDetail::Medium, MeshDetail::Full}) {
        SCOPED_TRACE(RoundSegments(detail));
        const MeshData mesh = BuildPrimitiveMesh(GetParam(), detail);
        ASSERT_FALSE(mesh.vertices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        const Vector3 half = PrimitiveHalfExtents(GetParam());
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
            EXPECT_NEAR(v.smoothNormal.Magnitude(), 1.0f, 1e-4f);
            EXPECT_GT(Vector3::Dot(v.normal, v.smoothNormal), 0.0f) << "an outline pushes outwards";
            EXPECT_LE(std::fabs(v.position.x), half.x + 1e-4f);
            EXPECT_LE(std::fabs(v.position.y), half.y + 1e-4f);
            EXPECT_LE(std::fabs(v.position.z), half.z + 1e-4f);
        }
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            // at() throws on an index outside the vertex array, so a bad index fails the test
            // instead of reading stray memory.
            const MeshVertex& a = mesh.vertices.at(mesh.indices[t]);
            const MeshVertex& b = mesh.vertices.at(mesh.indices[t + 1]);
            const MeshVertex& c = mesh.vertices.at(mesh.indices[t + 2]);
            // The direction of this product follows from the order of the three corners. A
            // positive dot product with the summed normals means the winding and the normals agree
            // on which side is out.
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            if (face.SqrMagnitude() < 1e-10f) continue;  // the poles of round shapes
            EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
        }
    }
}

// Round shapes lose triangles level by level; the others have one level only.
TEST_P(PrimitiveMeshTest, CoarserDetailCutsOnlyRoundShapes) {
    // Three indices make one triangle, so comparing index counts compares triangle counts.
    const size_t low = BuildPrimitiveMesh(GetParam(), MeshDetail::Low).indices.size();
    const size_t medium = BuildPrimitiveMesh(GetParam(), MeshDetail::Medium).indices.size();
    const size_t full = BuildPrimitiveMesh(GetParam(), MeshDetail::Full).indices.size();
    if (IsRound(GetParam())) {
        EXPECT_LT(low, medium);
        EXPECT_LT(medium, full);
    } else {
        EXPECT_EQ(low, full);
        EXPECT_EQ(medium, full);
    }
}

// A round outline cut into n flat edges strays r (1 - cos(pi / n)) from the true curve.
TEST(MeshDetailTest, EveryScreenSizeGetsTheCoarsestLevelWithinHalfAPixel) {
    // For a radius of 20 pixels, 16 edges would stray by about 0.38 and 12 edges by about 0.68, so
    // only the former would fit within half a pixel.
    const auto error = [](float radius, MeshDetail detail) {
        return radius * (1.0f - std::cos(Mathf::PI / static_cast<float>(RoundSegments(detail))));
    };
    for (float radius = 0.0f; radius < 400.0f; radius += 0.25f) {
        const MeshDetail chosen = DetailForScreenRadius(radius);
        SCOPED_TRACE(radius);
        // Full has no finer level to turn to, so at a large radius it may stray by more than half
        // a pixel.
        if (chosen != MeshDetail::Full) {
            EXPECT_LE(error(radius, chosen), 0.5f);
        }
        if (chosen != MeshDetail::Low) {
            // Relies on the enum running from coarse to fine in steps of one; Low is left out
            // because nothing lies below it.
            EXPECT_GT(error(radius, static_cast<MeshDetail>(static_cast<int>(chosen) - 1)), 0.5f)
                << "a coarser one does";
        }
    }
    EXPECT_EQ(DetailForScreenRadius(4.0f), MeshDetail::Low);
    EXPECT_EQ(DetailForScreenRadius(20.0f), MeshDetail::Medium);
    EXPECT_EQ(DetailForScreenRadius(300.0f), MeshDetail::Full);
}

// Kept apart from PrimitiveMeshTest because a volume makes sense only for closed surfaces; Plane,
// Disc and Ring are not in its list.
class ClosedMeshTest : public ::testing::TestWithParam<PrimitiveMesh> {};

TEST_P(ClosedMeshTest, EnclosesTheVolumeOfItsShape) {
    const PrimitiveMesh kind = GetParam();
    const MeshData mesh = BuildPrimitiveMesh(kind);
    double volume = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vector3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                      c = mesh.vertices[mesh.indices[t + 2]].position;
        // Adds the signed volume of the tetrahedron between the triangle and the origin. The
        // corners (1,0,0), (0,1,0) and (0,0,1) give 1/6; triangles that face the origin count
        // negative, so the sum is what the surface encloses. Inverted winding would make the total
        // negative.
        volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    // Indexed by the enum value, so the entries must keep the order Box, Sphere, Capsule,
    // Cylinder, Cone. They fit a unit box and round shapes of radius 0.5: the cylinder is 2 high,
    // the cone 1, and the capsule is a cylinder 1 high plus a whole sphere.
    const double expected[] = {1.0, Mathf::PI / 6.0, Mathf::PI * 0.25 + Mathf::PI / 6.0, Mathf::PI * 0.5,
                               Mathf::PI / 12.0};
    // The leeway of 3 percent is for flat facets, which cut inside the true curve and lose some
    // volume.
    EXPECT_NEAR(volume, expected[static_cast<int>(kind)], expected[static_cast<int>(kind)] * 0.03);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                           PrimitiveMesh::Cylinder, PrimitiveMesh::Cone, PrimitiveMesh::Plane,
                                           PrimitiveMesh::Disc, PrimitiveMesh::Ring),
                         [](const auto& info) { return std::string(PrimitiveMeshName(info.param)); });
INSTANTIATE_TEST_SUITE_P(ClosedShapes, ClosedMeshTest,
                         ::testing::Values(PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                           PrimitiveMesh::Cylinder, PrimitiveMesh::Cone),
                         [](const auto& info) { return std::string(PrimitiveMeshName(info.param)); });

TEST(MeshRendererTest, ListedOnlyWhileEnabledInAnActiveObject) {
    World world;
    RenderRegistry& registry = world.AddService<RenderRegistry>();
    GameObject* parent = world.scene().CreateGameObject("Pillar");
    auto* mesh = world.scene().CreateGameObject("Body", parent)->AddComponent<MeshRenderer>(PrimitiveMesh::Cylinder);
    EXPECT_TRUE(registry.meshes.Contains(mesh));
    mesh->SetEnabled(false);
    EXPECT_FALSE(registry.meshes.Contains(mesh));
    mesh->SetEnabled(true);
    // The renderer itself stays enabled here; an inactive parent is enough to take it off the
    // list, and reactivating the parent brings it back.
    parent->SetActive(false);
    EXPECT_FALSE(registry.meshes.Contains(mesh));
    parent->SetActive(true);
    EXPECT_TRUE(registry.meshes.Contains(mesh));
    world.scene().Destroy(parent);
    // The list is checked after a Step, which gives the destruction of the parent and its child
    // the chance to be carried out.
    world.Step();
    EXPECT_TRUE(registry.meshes.empty());
}

TEST(MeshRendererTest, MaterialParametersByNameOverwriteInPlace) {
    World world;
    world.AddService<RenderRegistry>();
    auto* mesh = world.scene().CreateGameObject("Hero")->AddComponent<MeshRenderer>();
    EXPECT_EQ(mesh->outlineWidth(), 0.0f);
    mesh->SetFloat("_Outline", 0.18f);
    mesh->SetColor("_GlowColor", Color::green());
    // The second write under the same name must replace 0.18 and leave the colour set in between
    // as it was.
    mesh->SetFloat("_Outline", 0.0f);
    EXPECT_EQ(mesh->outlineWidth(), 0.0f);
    EXPECT_EQ(mesh->glowColor(), Color::green());
    // A name that was not set gives the caller's default.
    EXPECT_EQ(mesh->GetFloat("_Missing", 2.5f), 2.5f);

    MaterialPropertyBlock block;
    block.SetFloat("_Outline", 0.1f);
    // The block holds only _Outline, so the glow colour set earlier must be gone afterwards:
    // nothing is merged.
    mesh->SetPropertyBlock(block);
    EXPECT_EQ(mesh->outlineWidth(), 0.1f);
    EXPECT_FALSE(mesh->properties().HasColor("_GlowColor")) << "a block replaces the renderer's parameters";
}

}  // namespace

// The backend draws in enabling order: switching renderers off and on again, many times over, keeps that order and
// lists each once, and a renderer of another world is never in this one's list.
TEST(MeshRendererTest, TheListKeepsEnablingOrderThroughRemovals) {
    World world;
    World other;
    RenderRegistry& registry = world.AddService<RenderRegistry>();
    other.AddService<RenderRegistry>();
    std::vector<MeshRenderer*> meshes;
    for (int i = 0; i < 6; ++i)
        meshes.push_back(world.scene().CreateGameObject("Mesh")->AddComponent<MeshRenderer>(PrimitiveMesh::Box));
    auto* stranger = other.scene().CreateGameObject("Mesh")->AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    for (int round = 0; round < 50; ++round)
        for (size_t i : {1u, 3u, 4u}) {
            meshes[i]->SetEnabled(false);
            // Even rounds leave the three renderers off, and the repeated disabling must do no
            // harm; odd rounds switch them on again in the order 1, 3, 4. The last round is 49, so
            // they end up enabled.
            meshes[i]->SetEnabled(round % 2 == 1);
        }
    const std::vector<MeshRenderer*> listed(registry.meshes.begin(), registry.meshes.end());
    // 0, 2 and 5 were not touched and keep their places, while 1, 3 and 4 follow in the order they
    // were last enabled.
    EXPECT_EQ(listed, (std::vector<MeshRenderer*>{meshes[0], meshes[2], meshes[5], meshes[1], meshes[3], meshes[4]}));
    EXPECT_FALSE(registry.meshes.Contains(stranger));
    meshes[2]->SetEnabled(false);
    EXPECT_EQ(registry.meshes.size(), 5u);
    // With 2 gone the order is 0, 5, 1, 3, 4, so index 2 must give mesh 1: indexing counts live
    // entries and skips the hole.
    EXPECT_EQ(registry.meshes[2], meshes[1]);
}
