/*
 * Draws the 3-D scene for each camera in rising depth order: meshes, blob shadows, sprites,
 * particles and text. A camera's pass sorts its meshes into opaque, outline and see-through lists,
 * writes one instance per entry in that order, and draws runs of equal keys as instanced draws.
 * Shadows and billboards gather in one quad batch split by marks, and see-through meshes are drawn
 * between the two. DrawCamera first sets the eye, view axis and pixel scale, which the helpers
 * read, so their results belong to the current pass. Init comes before Render, with a GL context
 * current.
 */
#include "engine/backends/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/GlyphAtlas.h"
#include "engine/backends/sdl/SpriteAtlas.h"
#include "engine/backends/sdl/UiListPainter.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text3D.h"

namespace vornith::engine::sdl {

namespace {

// Glyphs of 3-D text are rendered at this size and scaled into the world.
constexpr int TEXT_RASTER_SIZE = 48;
const Color DEFAULT_AMBIENT{0.36f, 0.41f, 0.52f};
const Color DEFAULT_LIGHT{1.0f, 0.92f, 0.78f};
const Color NO_CAMERA_COLOR = Color::FromHex("#10141c");
const Color OUTLINE_COLOR = Color::FromHex("#101418");

bool IsFlat(PrimitiveMesh kind) {
    return kind == PrimitiveMesh::Plane || kind == PrimitiveMesh::Disc || kind == PrimitiveMesh::Ring;
}

float Luminance(Color c) { return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f; }

}  // namespace

// Keeps the addresses of both atlases, so they must outlive the renderer. After a false return it
// is partly set up and must not render.
bool SceneRenderer::Init(SpriteAtlas& sprites, GlyphAtlas& glyphs, std::string& error) {
    m_pSprites = &sprites;
    m_pGlyphs = &glyphs;
    m_pLayout = std::make_unique<TextLayout>(glyphs);
    if (!m_kPrograms.Init()) {
        error = "the mesh shader does not build";
        return false;
    }
    if (!m_kQuads.Init(error)) return false;
    m_kMeshes.Upload();
    m_kInstances.Init();
    return true;
}

// Ambient lights add up, while of the directional ones the brightest alone counts; other kinds are
// passed over. A light in the scene replaces its default even at intensity 0, so one black ambient
// light turns the ambient term off.
SceneRenderer::Lighting SceneRenderer::GatherLights(const RenderRegistry& registry) const {
    Lighting lighting{Vector3(-0.55f, 0.75f, -0.35f).Normalized(), DEFAULT_LIGHT, Color::black()};
    const Light* brightest = nullptr;
    bool anyAmbient = false;
    for (const Light* light : registry.lights) {
        if (light->type == LightType::Ambient) {
            anyAmbient = true;
            lighting.ambient = {lighting.ambient.r + light->color.r * light->intensity,
                                lighting.ambient.g + light->color.g * light->intensity,
                                lighting.ambient.b + light->color.b * light->intensity};
        } else if (light->type == LightType::Directional &&
                   (!brightest ||
                    light->intensity * Luminance(light->color) > brightest->intensity * Luminance(brightest->color))) {
            // Colour and intensity count together: a grey of 0.5 at intensity 2 scores 1.0 and
            // beats white at 0.8. The test is strict, so the first light listed wins a tie.
            brightest = light;
        }
    }
    if (!anyAmbient) lighting.ambient = DEFAULT_AMBIENT;
    if (brightest) {
        lighting.toLight = -brightest->transform().forward();
        lighting.light = {brightest->color.r * brightest->intensity, brightest->color.g * brightest->intensity,
                          brightest->color.b * brightest->intensity};
    }
    return lighting;
}

void SceneRenderer::Render(RenderRegistry& registry, int width, int height) {
    m_iDrawCalls = 0;
    m_iTriangles = 0;
    // At least 1 each, as AddParticles divides by both.
    m_iWidth = std::max(width, 1);
    m_iHeight = std::max(height, 1);
    glViewport(0, 0, m_iWidth, m_iHeight);
    // Few cameras: an insertion sort keeps equal depths in order and needs no scratch buffer.
    m_kCameras.clear();
    for (Camera* camera : registry.cameras) {
        m_kCameras.push_back(camera);
        for (size_t i = m_kCameras.size() - 1; i > 0 && m_kCameras[i - 1]->depth > m_kCameras[i]->depth; --i)
            std::swap(m_kCameras[i - 1], m_kCameras[i]);
    }
    if (m_kCameras.empty()) {
        glClearColor(NO_CAMERA_COLOR.r, NO_CAMERA_COLOR.g, NO_CAMERA_COLOR.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // RunsOf stamps the texts it serves with this number, and the erase below drops entries with
    // an older stamp, such as those of removed texts. A frame without a camera returns earlier and
    // keeps the cache.
    ++m_iFrame;
    const Lighting lighting = GatherLights(registry);
    for (Camera* camera : m_kCameras) DrawCamera(registry, *camera, lighting);
    std::erase_if(m_kParsed, [&](const ParsedText& p) { return p.lastFrame != m_iFrame; });
}

void SceneRenderer::DrawCamera(RenderRegistry& registry, Camera& camera, const Lighting& lighting) {
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector3 eye = camera.transform().position();
    m_kEye = eye;
    m_kForward = camera.transform().forward();
    m_bOrthographic = camera.orthographic;
    const float halfHeight = static_cast<float>(m_iHeight) * 0.5f;
    // Pixels per world unit at clip w of 1. A height of 720 gives 360 / 5 = 72 for an orthographic
    // size of 5, and 360 / tan(45) = 360 for a 90 degree view, which is 36 at depth 10. The clamps
    // keep the divisor above 0.
    m_fPixelsPerUnit =
        camera.orthographic
            ? halfHeight / std::max(camera.orthographicSize, 1e-4f)
            : halfHeight / std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two coplanar ground pieces the later one shows; GroupFrontToBack
    // keeps their order for this.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_pSprites->texture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_pGlyphs->texture());
    glActiveTexture(GL_TEXTURE0);

    m_kTransparent.clear();
    m_kOpaque.clear();
    m_kOutlines.clear();
    for (const MeshRenderer* mesh : registry.meshes) {
        if (!camera.ShowsLayer(mesh->gameObject().layer)) continue;
        const float depth = Vector3::Dot(mesh->transform().position() - eye, m_kForward);
        const bool flat = IsFlat(mesh->mesh);
        const auto order = static_cast<unsigned>(m_kOpaque.size() + m_kTransparent.size());
        // An alpha of 0.9995 still counts as opaque, so a small rounding error does not send a
        // solid mesh to the blended pass.
        auto& list = mesh->color.a < 0.999f ? m_kTransparent : m_kOpaque;
        list.push_back({depth, flat, order, mesh, KeyOf(*mesh, false)});
        if (mesh->outlineWidth() > 0) m_kOutlines.push_back({depth, flat, order, mesh, KeyOf(*mesh, true)});
    }
    GroupFrontToBack(m_kOpaque);
    // Hulls only show past the mesh they surround, so their order among themselves hardly matters.
    GroupFrontToBack(m_kOutlines);
    std::sort(m_kTransparent.begin(), m_kTransparent.end(), [&](const OpaqueDraw& a, const OpaqueDraw& b) {
        return registry.DrawsBefore(*static_cast<const MeshRenderer*>(a.pItem),
                                    *static_cast<const MeshRenderer*>(b.pItem), eye);
    });
    // Instances go in as opaque, outlines, see-through, each list in its sorted order, because
    // DrawMeshes finds them by position: with 5 opaque meshes and 2 outlines the see-through ones
    // start at 7. Sorting a list after this point would give its meshes each other's transforms.
    m_kInstances.Clear();
    for (const OpaqueDraw& draw : m_kOpaque) AddInstance(*static_cast<const MeshRenderer*>(draw.pItem), false);
    for (const OpaqueDraw& draw : m_kOutlines) AddInstance(*static_cast<const MeshRenderer*>(draw.pItem), true);
    for (const OpaqueDraw& draw : m_kTransparent) AddInstance(*static_cast<const MeshRenderer*>(draw.pItem), false);
    m_kInstances.Upload();

    m_kPrograms.BeginPass({viewProjection, lighting.toLight, lighting.light, lighting.ambient, eye});
    DrawMeshes(m_kOpaque, 0, false);
    // With front faces culled, what is left of the pushed-out hull is its far side, which the mesh
    // in front covers except around its edge.
    glCullFace(GL_FRONT);
    DrawMeshes(m_kOutlines, m_kOpaque.size(), true);
    glCullFace(GL_BACK);

    // Handed on now, a software rasteriser fills these meshes on its own threads while this one lays out the quads.
    glFlush();
    m_kQuads.Clear();
    m_kViewProjection = viewProjection;
    AddShadows(registry, camera, lighting.toLight);
    const size_t shadowsEnd = m_kQuads.Mark();
    AddBillboards(registry, camera);
    const size_t billboardsEnd = m_kQuads.Mark();
    // Text is laid out in AddBillboards, so glyphs that this put in the atlas have to be flushed
    // before the quads that sample them are drawn.
    m_pGlyphs->Flush();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_pGlyphs->texture());
    glActiveTexture(GL_TEXTURE0);
    m_kQuads.Upload();

    glEnable(GL_BLEND);
    // Colours arrive premultiplied. A source alpha of 0, as additive quads have, keeps the
    // background whole and adds to it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against the opaque depth but write none, so they do not cut
    // holes in what is drawn after them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows towards the eye in depth, so they do not flicker against the ground they
    // lie on.
    glPolygonOffset(-1.0f, -4.0f);
    m_kQuads.Draw(viewProjection, m_fPixelsPerUnit, 0, shadowsEnd);
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_iDrawCalls += m_kQuads.drawCalls();
    m_iTriangles += static_cast<int>(m_kQuads.quadCount() * 2);

    if (!m_kTransparent.empty()) {
        glEnable(GL_CULL_FACE);
        m_kPrograms.BeginPass({viewProjection, lighting.toLight, lighting.light, lighting.ambient, eye});
        DrawMeshes(m_kTransparent, m_kOpaque.size() + m_kOutlines.size(), false);
        glDisable(GL_CULL_FACE);
        glFlush();
    }

    m_kQuads.Draw(viewProjection, m_fPixelsPerUnit, shadowsEnd, billboardsEnd);
    m_iDrawCalls += m_kQuads.drawCalls();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Packs what a shared draw must have in common: detail in bits 0 and 1, shape in bits 2 to 4,
// features from bit 5. LIT and TEXTURE (3) on shape 2 at detail 1 make 96 + 8 + 1 = 105. Hulls
// carry no features, so those of one shape and detail share a key whatever their material.
uint16_t SceneRenderer::KeyOf(const MeshRenderer& mesh, bool outlinePass) const {
    unsigned features = 0;
    if (!outlinePass) {
        features = (mesh.lit ? MeshPrograms::LIT : 0u) |
                   (mesh.properties().GetTexture("_MainTex").empty() ? 0u : MeshPrograms::TEXTURE) |
                   (mesh.GetFloat("_Tile") > 0.0f ? MeshPrograms::TILE : 0u) |
                   (mesh.glowColor().a > 0 ? MeshPrograms::GLOW : 0u);
    }
    static_assert(((MeshPrograms::LIT | MeshPrograms::TEXTURE | MeshPrograms::TILE | MeshPrograms::GLOW) << 5 | 31u) <
                  DRAW_KEYS);
    return static_cast<uint16_t>(features << 5 | static_cast<unsigned>(mesh.mesh) << 2 |
                                 static_cast<unsigned>(DetailOf(mesh)));
}

void SceneRenderer::AddInstance(const MeshRenderer& mesh, bool outlinePass) {
    MeshInstances::Instance& instance = m_kInstances.Add(mesh.transform().localToWorldMatrix());
    const Color glow = mesh.glowColor();
    const Color color = !outlinePass ? mesh.color : glow.a > 0 ? glow.WithAlpha(1.0f) : OUTLINE_COLOR;
    const Color shine = outlinePass ? Color(0, 0, 0, 0) : glow;
    const float colors[2][4] = {{color.r, color.g, color.b, color.a}, {shine.r, shine.g, shine.b, shine.a}};
    std::copy(std::begin(colors[0]), std::end(colors[0]), instance.aColor);
    std::copy(std::begin(colors[1]), std::end(colors[1]), instance.aGlow);
    const std::string_view texture = outlinePass ? std::string_view() : mesh.properties().GetTexture("_MainTex");
    if (texture.empty()) {
        const float whole[4] = {0, 0, 1, 1};
        std::copy(std::begin(whole), std::end(whole), instance.aTexRect);
    } else {
        // A frame with v from 0.25 at the top to 0.5 at the bottom becomes origin 0.5 and extent
        // -0.25, so mesh v 0 lands on 0.5 and v 1 on 0.25.
        const SpriteFrame& f = m_pSprites->Find(texture);
        // Mesh uv runs up from the bottom; the atlas runs down from the top.
        const float rect[4] = {f.u0, f.v1, f.u1 - f.u0, f.v0 - f.v1};
        std::copy(std::begin(rect), std::end(rect), instance.aTexRect);
    }
    instance.fTile = outlinePass ? 0.0f : mesh.GetFloat("_Tile");
    instance.fOutline = outlinePass ? mesh.outlineWidth() : 0.0f;
}

// Draws one list whose instances begin at iFirstInstance, unpacking each run's key as KeyOf packed
// it: 105 gives features 3, shape 2 and detail 1. Culling must be enabled on entry, as it is
// switched back on after each flat run.
void SceneRenderer::DrawMeshes(const std::vector<OpaqueDraw>& kDraws, size_t iFirstInstance, bool outlinePass) {
    SplitRuns(
        0, kDraws.size(), [&](size_t i) { return kDraws[i].iKey; }, m_kRuns);
    for (const DrawRun& run : m_kRuns) {
        const auto kind = static_cast<PrimitiveMesh>((run.iKey >> 2) & 7u);
        const auto detail = static_cast<MeshDetail>(run.iKey & 3u);
        const bool flat = IsFlat(kind);
        const unsigned features =
            outlinePass ? unsigned{MeshPrograms::OUTLINE} : run.iKey >> 5u | (flat ? unsigned{MeshPrograms::FLAT} : 0u);
        // A variant that does not build costs the meshes of its own runs; the others are still
        // drawn.
        if (!m_kPrograms.Use(features)) continue;
        if (flat && !outlinePass) glDisable(GL_CULL_FACE);
        m_kMeshes.Draw(kind, detail, m_kInstances, iFirstInstance + run.iFirst, run.iCount);
        if (flat && !outlinePass) glEnable(GL_CULL_FACE);
        ++m_iDrawCalls;
        m_iTriangles += m_kMeshes.TriangleCount(kind, detail) * static_cast<int>(run.iCount);
    }
}

// Picks the detail from the radius in pixels. In perspective the near side of the bounding sphere
// sets the distance, so the size is judged on the large side: a radius of 1 at 360 pixels per
// unit, depth 12 and bound 2 gives 360 / 10 = 36, not 30.
MeshDetail SceneRenderer::DetailOf(const MeshRenderer& mesh) const {
    if (!IsRound(mesh.mesh)) return MeshDetail::Full;
    const Vector3 half = PrimitiveHalfExtents(mesh.mesh);
    const Vector3 scale = mesh.transform().lossyScale();
    // The curves run about the y axis (and along every axis of a sphere); the bound only places the mesh.
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    const float curve = 0.5f * (mesh.mesh == PrimitiveMesh::Sphere ? std::max({sx, sy, sz}) : std::max(sx, sz));
    if (m_bOrthographic) return DetailForScreenRadius(curve * m_fPixelsPerUnit);
    const float bound = Vector3{half.x * sx, half.y * sy, half.z * sz}.Magnitude();
    const float depth = Vector3::Dot(mesh.transform().position() - m_kEye, m_kForward);
    // Whatever reaches the camera's plane is as large as it gets.
    if (depth <= bound) return MeshDetail::Full;
    return DetailForScreenRadius(curve * m_fPixelsPerUnit / (depth - bound));
}

// Lays a soft dark square on the shadow plane for each standing caster that is centred on or above
// it. With unit scale, half extents of 0.5 and a centre 2 above the plane, the gap is 1.5, the
// radius 0.5 * 1.3 * 1.18 = 0.767 and the alpha 0.5 * 0.7 = 0.35.
void SceneRenderer::AddShadows(RenderRegistry& registry, const Camera& camera, Vector3 toLight) {
    const float plane = registry.shadowPlaneHeight + 0.01f;
    for (const MeshRenderer* mesh : registry.meshes) {
        if (!mesh->castShadows || IsFlat(mesh->mesh) || !camera.ShowsLayer(mesh->gameObject().layer)) continue;
        const Vector3 position = mesh->transform().position();
        const Vector3 scale = mesh->transform().lossyScale();
        const Vector3 half = PrimitiveHalfExtents(mesh->mesh);
        const float height = std::max(0.0f, position.y - std::fabs(scale.y) * half.y - registry.shadowPlaneHeight);
        if (position.y < registry.shadowPlaneHeight) continue;
        const float radius =
            std::max(std::fabs(scale.x) * half.x, std::fabs(scale.z) * half.z) * 1.3f * (1.0f + 0.12f * height);
        // Fading stops at a gap of 4, where 1 - 4 / 5 reaches the floor of 0.2. A see-through mesh
        // casts a fainter blob.
        const float alpha = 0.5f * Mathf::Clamp(1.0f - height / 5.0f, 0.2f, 1.0f) * mesh->color.a;
        // The blob slides a little away from the light as the object rises.
        const float lean = toLight.y > 0.2f ? 0.35f * height / toLight.y : 0.0f;
        const float cx = position.x - toLight.x * lean, cz = position.z - toLight.z * lean;
        const Vector3 corners[4] = {{cx - radius, plane, cz + radius},
                                    {cx + radius, plane, cz + radius},
                                    {cx + radius, plane, cz - radius},
                                    {cx - radius, plane, cz - radius}};
        m_kQuads.Add(corners, 0, 0, 1, 1, Color(0.02f, 0.03f, 0.06f, alpha), QuadBatch::Fill::Blob, false);
    }
}

// Sprites, particle systems and texts share one list sorted far to near, since they blend over
// each other without depth writes and quads are drawn in the order they are added. A particle
// system sorts as a whole, by its own position.
void SceneRenderer::AddBillboards(RenderRegistry& registry, const Camera& camera) {
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    const auto depthOf = [&](const Component& c) { return Vector3::Dot(c.transform().position() - eye, forward); };
    m_kBlended.clear();
    for (const SpriteRenderer* s : registry.sprites)
        if (camera.ShowsLayer(s->gameObject().layer)) m_kBlended.push_back({depthOf(*s), 1, s});
    for (const ParticleSystem* p : registry.particleSystems)
        if (p->particleCount() > 0 && camera.ShowsLayer(p->gameObject().layer))
            m_kBlended.push_back({depthOf(*p), 2, p});
    for (const Text3D* t : registry.texts)
        if (!t->text.empty() && camera.ShowsLayer(t->gameObject().layer)) m_kBlended.push_back({depthOf(*t), 3, t});
    std::sort(m_kBlended.begin(), m_kBlended.end(),
              [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    for (const Blended& b : m_kBlended) {
        // Tests the object's own position, so a particle system or text that fails is left out
        // whole.
        if (b.depth < camera.nearClipPlane * 0.5f) continue;
        switch (b.kind) {
            case 1: AddSprite(*static_cast<const SpriteRenderer*>(b.item), camera); break;
            case 2: AddParticles(*static_cast<const ParticleSystem*>(b.item), camera); break;
            case 3: AddText(*static_cast<const Text3D*>(b.item), camera); break;
            default: break;
        }
    }
}

void SceneRenderer::AddSprite(const SpriteRenderer& sprite, const Camera& camera) {
    const SpriteFrame& f = m_pSprites->Find(sprite.sprite);
    const Vector3 scale = sprite.transform().lossyScale();
    const Vector3 right =
        (sprite.billboard ? camera.transform().right() : sprite.transform().right()) * (sprite.size.x * scale.x * 0.5f);
    const Vector3 up =
        (sprite.billboard ? camera.transform().up() : sprite.transform().up()) * (sprite.size.y * scale.y * 0.5f);
    const Vector3 c = sprite.transform().position();
    const Vector3 corners[4] = {c - right + up, c + right + up, c + right - up, c - right - up};
    m_kQuads.Add(corners, f.u0, f.v0, f.u1, f.v1, sprite.color, QuadBatch::Fill::Sprite, sprite.additive);
}

// Sends a particle as one point where a point can stand for its square, and as a quad otherwise.
// In a local system the matrix moves the centre but does not scale the size.
void SceneRenderer::AddParticles(const ParticleSystem& system, const Camera& camera) {
    const SpriteFrame& f = m_pSprites->Find(system.sprite);
    const Vector3 right = camera.transform().right() * 0.5f, up = camera.transform().up() * 0.5f;
    const bool local = system.simulationSpace == ParticleSpace::Local;
    const Matrix4x4 toWorld = local ? system.transform().localToWorldMatrix() : Matrix4x4::Identity();
    const bool additive = system.blend == ParticleBlend::Additive;
    const Matrix4x4& clip = m_kViewProjection;
    const float largest = m_kQuads.maxPointSize(), smallest = m_kQuads.minPointSize();
    for (const Particle& p : system.particles()) {
        const Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        const float size = system.SizeOf(p);
        // A point is dropped whole once its centre leaves the view and has a largest size: the squares it cannot
        // stand for go as quads.
        const auto clipped = [&](int row) {
            return clip.at(row, 0) * c.x + clip.at(row, 1) * c.y + clip.at(row, 2) * c.z + clip.at(row, 3);
        };
        const float w = clipped(3);
        // The side in pixels; 0 marks a centre on or behind the eye's plane, which fails both
        // tests below and goes as a quad for GL to clip.
        const float pixels = w > 0 ? size * m_fPixelsPerUnit / w : 0.0f;
        // The margin in the test below is half the square in clip units: 80 pixels on a width of
        // 800 is 0.1, so the centre must lie past 1.1 w to be dropped.
        const float x = std::fabs(clipped(0)), y = std::fabs(clipped(1));
        // Wholly past a side of the view: nothing of it would be drawn.
        if (w > 0 && (x > w * (1.0f + pixels / static_cast<float>(m_iWidth)) ||
                      y > w * (1.0f + pixels / static_cast<float>(m_iHeight))))
            continue;
        if (pixels > 0 && pixels <= largest && x < w && y < w && std::fabs(clipped(2)) < w) {
            // A square smaller than the smallest point brings as much light as its share of that point.
            Color color = system.ColorOf(p);
            // With a smallest point of 1 pixel, a side of 0.5 covers a quarter of it, so alpha
            // drops to a quarter. The vertex shader multiplies colour by alpha, which dims
            // additive particles as well.
            if (pixels < smallest) color.a *= (pixels / smallest) * (pixels / smallest);
            m_kQuads.AddPoint(c, size, f.u0, f.v0, f.u1, f.v1, color, additive);
            continue;
        }
        const Vector3 r = right * size, u = up * size;
        const Vector3 corners[4] = {c - r + u, c + r + u, c + r - u, c - r - u};
        m_kQuads.Add(corners, f.u0, f.v0, f.u1, f.v1, system.ColorOf(p), QuadBatch::Fill::Sprite, additive);
    }
}

// Parsed runs are kept per text, found by its address, and parsed anew when the string or weight
// changes. The reference points into m_kParsed, which another text may grow, so it should be used
// up before the next call.
const std::vector<ui::TextRun>& SceneRenderer::RunsOf(const Text3D& text) {
    for (ParsedText& parsed : m_kParsed)
        if (parsed.owner == &text) {
            if (parsed.text != text.text || parsed.bold != text.bold) {
                parsed.text = text.text;
                parsed.bold = text.bold;
                ui::ParseRichText(text.text, {static_cast<float>(TEXT_RASTER_SIZE), text.bold}, parsed.runs);
            }
            parsed.lastFrame = m_iFrame;
            return parsed.runs;
        }
    ParsedText& added = m_kParsed.emplace_back(ParsedText{&text, text.text, text.bold, {}, m_iFrame});
    ui::ParseRichText(text.text, {static_cast<float>(TEXT_RASTER_SIZE), text.bold}, added.runs);
    return added.runs;
}

void SceneRenderer::AddText(const Text3D& text, const Camera& camera) {
    RunsToSpans(RunsOf(text), text.color, Color::white().WithAlpha(text.color.a), 1.0f, m_kSpans);
    const FontFace face = text.bold ? FontFace::Bold : FontFace::Regular;
    const float lineHeight = static_cast<float>(m_pGlyphs->Metrics(face, TEXT_RASTER_SIZE).lineHeight);
    // The text is laid out in raster pixels, and this is the world size of one: a line height of
    // 60 with size 1.2 at scale 1 gives 0.02.
    const float unit = text.size * text.transform().lossyScale().y / std::max(lineHeight, 1.0f);
    const Vector3 right = (text.faceCamera ? camera.transform().right() : text.transform().right()) * unit;
    const Vector3 up = (text.faceCamera ? camera.transform().up() : text.transform().up()) * unit;
    const Vector3 origin = text.transform().position();
    // An empty box with centred alignment puts the middle of the text on the origin.
    const TextBox box{{0, 0, 0, 0}, TextHAlign::Center, TextVAlign::Middle, false, 1.0f};
    const auto& glyphs = m_pLayout->Layout(m_kSpans, box);
    const auto emit = [&](Vector3 offset, Color tint, bool useGlyphColor) {
        for (const PlacedGlyph& g : glyphs) {
            const Vector3 tl = origin + offset + right * g.box.x - up * g.box.y;
            const Vector3 w = right * g.box.width, h = up * g.box.height;
            const Vector3 corners[4] = {tl, tl + w, tl + w - h, tl - h};
            m_kQuads.Add(corners, g.u0, g.v0, g.u1, g.v1, useGlyphColor ? g.color : tint, QuadBatch::Fill::Glyph,
                         false);
        }
    };
    // The shadow goes first: quads are drawn in the order they are added, without depth writes, so
    // the text lands on top of it. The offset is 2.5 raster pixels to the right and down.
    if (text.shadow) emit(right * 2.5f - up * 2.5f, Color(0, 0, 0, 0.65f * text.color.a), false);
    emit(Vector3{}, Color::white(), true);
}

}  // namespace vornith::engine::sdl
