/*
 * Builds variants of one mesh shader from a set of feature bits and keeps their uniforms up to
 * date. BeginPass stores the camera and light, and Use is then called with the wanted features
 * before drawing. Use compiles a variant on first request, binds it when another is current and
 * sends it the pass values at most once per pass. Vertex inputs 0 to 3 come from the mesh and 4 to
 * 14 from MeshInstances.
 */
#include "engine/backends/sdl/MeshPrograms.h"

#include <string>

namespace vornith::engine::sdl {

namespace {

// OUTLINE pushes each vertex out by the outline width after the model transform, so the width is
// in world units and does not scale with the mesh. It follows the smooth normal because split
// normals at a hard edge would tear the shell open. Light fades the ambient term by direction:
// full for a normal facing up, 0.775 sideways and 0.55 facing down.
const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec3 aSmooth;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aColor;
layout(location = 12) in vec4 aGlow;
layout(location = 13) in vec4 aTexRect;
// Tile size, outline width.
layout(location = 14) in vec2 aExtra;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUV;
flat out vec4 vColor;
flat out vec4 vGlow;
flat out float vTile;
#ifdef FLAT
// One normal over the whole face: it and the light it takes on either side are worked out once, here.
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec3 vNormal;
flat out vec3 vFrontLight;
flat out vec3 vBackLight;
vec3 Light(vec3 n) {
    return mix(uAmbient * 0.55, uAmbient, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, uToLight), 0.0);
}
#else
out vec3 vNormal;
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
#ifdef OUTLINE
    world.xyz += normalize(aNormalMatrix * aSmooth) * aExtra.y;
#endif
    vWorld = world.xyz;
#ifdef FLAT
    vNormal = normalize(aNormalMatrix * aNormal);
    vFrontLight = Light(vNormal);
    vBackLight = Light(-vNormal);
#else
    vNormal = aNormalMatrix * aNormal;
#endif
    // Mesh uv runs up from the bottom; the atlas runs down from the top.
    vUV = aTexRect.xy + aUV * aTexRect.zw;
    vColor = aColor;
    vGlow = aGlow;
    vTile = aExtra.x;
    gl_Position = uViewProjection * world;
}
)";

const char* MESH_FRAGMENT = R"(
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform sampler2D uSprites;
in vec3 vWorld;
#ifdef FLAT
flat in vec3 vNormal;
flat in vec3 vFrontLight;
flat in vec3 vBackLight;
#else
in vec3 vNormal;
#endif
in vec2 vUV;
flat in vec4 vColor;
flat in vec4 vGlow;
flat in float vTile;
layout(location = 0) out vec4 fragColor;
// A hash without sin(): software rasterisers pay dearly for transcendental functions.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float Pow32(float x) { x *= x; x *= x; x *= x; x *= x; return x * x; }
void main() {
#ifdef OUTLINE
    fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
#else
    vec4 base = vColor;
#ifdef TEXTURE
    base *= texture(uSprites, vUV);
#endif
#ifdef TILE
    vec2 cell = vWorld.xz / vTile;
    base.rgb *= 0.9 + 0.1 * Hash(floor(cell));
    vec2 f = abs(fract(cell) - 0.5);
    float seam = smoothstep(0.46, 0.49, max(f.x, f.y));
    base.rgb *= 1.0 - 0.22 * seam;
#endif
    vec3 color = base.rgb;
#if defined(LIT) || defined(GLOW)
#ifdef FLAT
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
    vec3 view = normalize(uCameraPos - vWorld);
#endif
#ifdef LIT
    float spec = Pow32(max(dot(n, normalize(uToLight + view)), 0.0)) * 0.18;
#ifdef FLAT
    color = base.rgb * (gl_FrontFacing ? vFrontLight : vBackLight) + uLightColor * spec;
#else
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 sky = mix(uAmbient * 0.55, uAmbient, n.y * 0.5 + 0.5);
    color = base.rgb * (sky + uLightColor * diffuse) + uLightColor * spec;
#endif
#endif
#ifdef GLOW
    float edge = 1.0 - max(dot(n, view), 0.0);
    color += vGlow.rgb * (edge * edge * edge * vGlow.a * 0.8);
#endif
    fragColor = vec4(color * base.a, base.a);
#endif
}
)";

// The names emitted here must match the #ifdef tests in both sources. Build puts them ahead of the
// source, and GlShader puts the version line ahead of them.
std::string Defines(unsigned iFeatures) {
    std::string defines;
    if (iFeatures & MeshPrograms::LIT) defines += "#define LIT\n";
    if (iFeatures & MeshPrograms::TEXTURE) defines += "#define TEXTURE\n";
    if (iFeatures & MeshPrograms::TILE) defines += "#define TILE\n";
    if (iFeatures & MeshPrograms::OUTLINE) defines += "#define OUTLINE\n";
    if (iFeatures & MeshPrograms::GLOW) defines += "#define GLOW\n";
    if (iFeatures & MeshPrograms::FLAT) defines += "#define FLAT\n";
    return defines;
}

}  // namespace

// Compiles the plain lit variant up front, so a shader that cannot be built shows at start-up;
// other variants wait for their first Use.
bool MeshPrograms::Init() { return Build(LIT); }

bool MeshPrograms::Build(unsigned iFeatures) {
    Variant& v = m_aVariants[iFeatures];
    const std::string defines = Defines(iFeatures);
    auto shader = std::make_unique<GlShader>();
    if (!shader->Build("mesh", defines + MESH_VERTEX, defines + MESH_FRAGMENT)) {
        // Remembered so that Use gives up at once instead of compiling and logging again for every
        // draw.
        v.bFailed = true;
        return false;
    }
    const GlShader& s = *shader;
    // A uniform the variant does not use has location -1, which glUniform calls silently ignore,
    // so Use can set all of them without checking features.
    v.iViewProjection = s.Uniform("uViewProjection");
    v.iToLight = s.Uniform("uToLight");
    v.iLightColor = s.Uniform("uLightColor");
    v.iAmbient = s.Uniform("uAmbient");
    v.iCameraPos = s.Uniform("uCameraPos");
    s.Use();
    glUniform1i(s.Uniform("uSprites"), 0);
    v.pShader = std::move(shader);
    // Setting the sampler left this program bound, so Use need not bind it again.
    m_iCurrent = iFeatures;
    ++m_iBuilt;
    return true;
}

// Makes no GL calls: raising the pass number marks the uniforms of every variant as out of date,
// and each is refreshed when it is next used.
void MeshPrograms::BeginPass(const Pass& kPass) {
    m_kPass = kPass;
    ++m_iPass;
    // VARIANTS is never a valid index here, so the next Use binds its program even if other code
    // changed the binding between passes.
    m_iCurrent = VARIANTS;
}

bool MeshPrograms::Use(unsigned iFeatures) {
    // The outline code ignores lighting, texture and the other features, so OUTLINE with LIT
    // shares the program of OUTLINE alone rather than compiling a duplicate.
    if (iFeatures & OUTLINE) iFeatures = OUTLINE;
    iFeatures %= VARIANTS;
    Variant& v = m_aVariants[iFeatures];
    if (!v.pShader && (v.bFailed || !Build(iFeatures))) return false;
    if (m_iCurrent != iFeatures) {
        v.pShader->Use();
        m_iCurrent = iFeatures;
    }
    // Uniform values are kept per program and written to the bound one, so this check is made per
    // variant and only after the bind above.
    if (v.iPass != m_iPass) {
        v.iPass = m_iPass;
        glUniformMatrix4fv(v.iViewProjection, 1, GL_FALSE, m_kPass.viewProjection.m);
        glUniform3f(v.iToLight, m_kPass.toLight.x, m_kPass.toLight.y, m_kPass.toLight.z);
        glUniform3f(v.iLightColor, m_kPass.light.r, m_kPass.light.g, m_kPass.light.b);
        glUniform3f(v.iAmbient, m_kPass.ambient.r, m_kPass.ambient.g, m_kPass.ambient.b);
        glUniform3f(v.iCameraPos, m_kPass.eye.x, m_kPass.eye.y, m_kPass.eye.z);
    }
    return true;
}

}  // namespace vornith::engine::sdl
