#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/GlMeshes.h"
#include "engine/backends/sdl/GlShader.h"
#include "engine/backends/sdl/MeshInstances.h"
#include "engine/backends/sdl/MeshPrograms.h"
#include "engine/backends/sdl/OpaqueOrder.h"
#include "engine/backends/sdl/QuadBatch.h"
#include "engine/backends/sdl/TextLayout.h"
#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

namespace vornith::engine {
class Camera;
class MeshRenderer;
class ParticleSystem;
class RenderRegistry;
class SpriteRenderer;
class Text3D;
}  // namespace vornith::engine

namespace vornith::engine::sdl {

class SpriteAtlas;
class GlyphAtlas;

// The 3-D pass: for each camera in depth order, lit primitive meshes (nearest first) with outlines, blob shadows,
// see-through meshes, then sprites, particles and 3-D text back to front.
class SceneRenderer {
public:
    SceneRenderer() = default;
    bool Init(SpriteAtlas& sprites, GlyphAtlas& glyphs, std::string& error);

    // Draws every camera of the registry into the bound framebuffer of the given size.
    void Render(RenderRegistry& registry, int width, int height);

    const GlMeshes& meshes() const { return m_kMeshes; }
    int drawCalls() const { return m_iDrawCalls; }
    int triangles() const { return m_iTriangles; }

private:
    struct Lighting {
        Vector3 toLight;
        Color light;
        Color ambient;
    };
    struct Blended {
        float depth;
        int kind;  // 0 mesh, 1 sprite, 2 particles, 3 text
        const void* item;
    };
    Lighting GatherLights(const RenderRegistry& registry) const;
    void DrawCamera(RenderRegistry& registry, Camera& camera, const Lighting& lighting);
    // Which program, shape and detail the mesh is drawn with: meshes of one key can share an instanced draw.
    uint16_t KeyOf(const MeshRenderer& mesh, bool outlinePass) const;
    void AddInstance(const MeshRenderer& mesh, bool outlinePass);
    // One instanced draw per stretch of equal keys, the instances of kDraws laid out from iFirstInstance on.
    void DrawMeshes(const std::vector<OpaqueDraw>& kDraws, size_t iFirstInstance, bool outlinePass);
    // The detail a round mesh needs at the size it shows through the current camera.
    MeshDetail DetailOf(const MeshRenderer& mesh) const;
    void AddShadows(RenderRegistry& registry, const Camera& camera, Vector3 toLight);
    void AddBillboards(RenderRegistry& registry, const Camera& camera);
    void AddSprite(const SpriteRenderer& sprite, const Camera& camera);
    void AddParticles(const ParticleSystem& system, const Camera& camera);
    void AddText(const Text3D& text, const Camera& camera);
    // Markup of a 3-D text parsed once per change, not every frame.
    const std::vector<ui::TextRun>& RunsOf(const Text3D& text);

    SpriteAtlas* m_pSprites = nullptr;
    GlyphAtlas* m_pGlyphs = nullptr;
    std::unique_ptr<TextLayout> m_pLayout;
    GlMeshes m_kMeshes;
    MeshPrograms m_kPrograms;
    QuadBatch m_kQuads;
    std::vector<Camera*> m_kCameras;
    std::vector<Blended> m_kBlended;
    MeshInstances m_kInstances;
    std::vector<OpaqueDraw> m_kOpaque, m_kOutlines, m_kTransparent;
    std::vector<DrawRun> m_kRuns;
    struct ParsedText {
        const Text3D* owner;
        std::string text;
        bool bold;
        std::vector<ui::TextRun> runs;
        int lastFrame;
    };
    std::vector<ParsedText> m_kParsed;
    std::vector<TextSpan> m_kSpans;
    int m_iFrame = 0;
    int m_iDrawCalls = 0;
    int m_iTriangles = 0;
    int m_iWidth = 1, m_iHeight = 1;
    // The current camera: where it is, where it looks, and pixels per world unit at unit depth (or at any depth
    // when orthographic).
    Vector3 m_kEye, m_kForward;
    Matrix4x4 m_kViewProjection;
    float m_fPixelsPerUnit = 1.0f;
    bool m_bOrthographic = false;
};

}  // namespace vornith::engine::sdl
