#include "engine/backends/sdl/MeshPrograms.h"

#include <string>

namespace vornith::engine::sdl {

namespace {

const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec3 aSmooth;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform float uOutline;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
#ifdef OUTLINE
    world.xyz += normalize(uNormalMatrix * aSmooth) * uOutline;
#endif
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV;
    gl_Position = uViewProjection * world;
}
)";

const char* MESH_FRAGMENT = R"(
uniform vec4 uColor;
uniform vec4 uGlow;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uTile;
uniform vec4 uTexRect;
uniform sampler2D uSprites;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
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
    fragColor = vec4(uColor.rgb * uColor.a, uColor.a);
#else
    vec4 base = uColor;
#ifdef TEXTURE
    base *= texture(uSprites, uTexRect.xy + vUV * uTexRect.zw);
#endif
#ifdef TILE
    vec2 cell = vWorld.xz / uTile;
    base.rgb *= 0.9 + 0.1 * Hash(floor(cell));
    vec2 f = abs(fract(cell) - 0.5);
    float seam = smoothstep(0.46, 0.49, max(f.x, f.y));
    base.rgb *= 1.0 - 0.22 * seam;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 view = normalize(uCameraPos - vWorld);
    vec3 color = base.rgb;
#ifdef LIT
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 sky = mix(uAmbient * 0.55, uAmbient, n.y * 0.5 + 0.5);
    float spec = Pow32(max(dot(n, normalize(uToLight + view)), 0.0)) * 0.18;
    color = base.rgb * (sky + uLightColor * diffuse) + uLightColor * spec;
#endif
    // No glow has alpha 0 and adds nothing.
    float edge = 1.0 - max(dot(n, view), 0.0);
    color += uGlow.rgb * (edge * edge * edge * uGlow.a * 0.8);
    fragColor = vec4(color * base.a, base.a);
#endif
}
)";

std::string Defines(unsigned iFeatures) {
    std::string defines;
    if (iFeatures & MeshPrograms::LIT) defines += "#define LIT\n";
    if (iFeatures & MeshPrograms::TEXTURE) defines += "#define TEXTURE\n";
    if (iFeatures & MeshPrograms::TILE) defines += "#define TILE\n";
    if (iFeatures & MeshPrograms::OUTLINE) defines += "#define OUTLINE\n";
    return defines;
}

}  // namespace

bool MeshPrograms::Init() { return Build(LIT); }

bool MeshPrograms::Build(unsigned iFeatures) {
    Variant& v = m_aVariants[iFeatures];
    const std::string defines = Defines(iFeatures);
    auto shader = std::make_unique<GlShader>();
    if (!shader->Build("mesh", defines + MESH_VERTEX, defines + MESH_FRAGMENT)) {
        v.bFailed = true;
        return false;
    }
    const GlShader& s = *shader;
    v.kUniforms = {s.Uniform("uModel"), s.Uniform("uNormalMatrix"), s.Uniform("uOutline"), s.Uniform("uColor"),
                   s.Uniform("uGlow"),  s.Uniform("uTile"),         s.Uniform("uTexRect")};
    v.iViewProjection = s.Uniform("uViewProjection");
    v.iToLight = s.Uniform("uToLight");
    v.iLightColor = s.Uniform("uLightColor");
    v.iAmbient = s.Uniform("uAmbient");
    v.iCameraPos = s.Uniform("uCameraPos");
    s.Use();
    glUniform1i(s.Uniform("uSprites"), 0);
    v.pShader = std::move(shader);
    m_iCurrent = iFeatures;
    ++m_iBuilt;
    return true;
}

void MeshPrograms::BeginPass(const Pass& kPass) {
    m_kPass = kPass;
    ++m_iPass;
    m_iCurrent = VARIANTS;
}

const MeshPrograms::Uniforms* MeshPrograms::Use(unsigned iFeatures) {
    if (iFeatures & OUTLINE) iFeatures = OUTLINE;
    iFeatures %= VARIANTS;
    Variant& v = m_aVariants[iFeatures];
    if (!v.pShader && (v.bFailed || !Build(iFeatures))) return nullptr;
    if (m_iCurrent != iFeatures) {
        v.pShader->Use();
        m_iCurrent = iFeatures;
    }
    if (v.iPass != m_iPass) {
        v.iPass = m_iPass;
        glUniformMatrix4fv(v.iViewProjection, 1, GL_FALSE, m_kPass.viewProjection.m);
        glUniform3f(v.iToLight, m_kPass.toLight.x, m_kPass.toLight.y, m_kPass.toLight.z);
        glUniform3f(v.iLightColor, m_kPass.light.r, m_kPass.light.g, m_kPass.light.b);
        glUniform3f(v.iAmbient, m_kPass.ambient.r, m_kPass.ambient.g, m_kPass.ambient.b);
        glUniform3f(v.iCameraPos, m_kPass.eye.x, m_kPass.eye.y, m_kPass.eye.z);
    }
    return &v.kUniforms;
}

}  // namespace vornith::engine::sdl
