#pragma once

#include <epoxy/gl.h>

#include <memory>

#include "engine/backends/sdl/GlShader.h"
#include "engine/core/Math.h"

namespace vornith::engine::sdl {

// The lit mesh shader, one program per mix of the parts a draw needs. A software rasteriser runs every branch of
// a shader for every pixel, taken or not, so a part a mesh does not use must not be in its program at all.
class MeshPrograms {
public:
    enum Feature : unsigned {
        LIT = 1,
        TEXTURE = 2,
        TILE = 4,
        // The outline hull: pushed out along the smooth normals and filled with one colour; takes no other part.
        OUTLINE = 8,
        // The rim light of a glowing mesh.
        GLOW = 16,
        // A mesh that lies in one plane: one normal, so its light but for the highlight is the same all over.
        FLAT = 32,
    };
    // What every mesh of one camera's pass shares.
    struct Pass {
        Matrix4x4 viewProjection;
        Vector3 toLight;
        Color light;
        Color ambient;
        Vector3 eye;
    };

    MeshPrograms() = default;
    // False when the plain lit program does not build; the others are built as they are first asked for.
    bool Init();
    void BeginPass(const Pass& kPass);
    // The variant with these features in use, the pass's values set on it; false when it does not build. What
    // differs between meshes comes with each instance.
    bool Use(unsigned iFeatures);
    // Programs built so far (each mix once, ever).
    int builtCount() const { return m_iBuilt; }

private:
    static constexpr unsigned VARIANTS = FLAT * 2;
    struct Variant {
        std::unique_ptr<GlShader> pShader;
        GLint iViewProjection = -1, iToLight = -1, iLightColor = -1, iAmbient = -1, iCameraPos = -1;
        int iPass = -1;
        bool bFailed = false;
    };
    bool Build(unsigned iFeatures);

    Variant m_aVariants[VARIANTS];
    Pass m_kPass{};
    int m_iPass = 0;
    unsigned m_iCurrent = VARIANTS;
    int m_iBuilt = 0;
};

}  // namespace vornith::engine::sdl
