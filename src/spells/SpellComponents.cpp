#include "spells/SpellComponents.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "spells/SpellAOE.h"
#include "spells/SpellBolt.h"
#include "spells/SpellProjectile.h"

namespace vornith {

namespace {

using Projectile = SpellProjectile::ProjectileTypes;

constexpr std::pair<std::string_view, Projectile> PROJECTILE_TYPES[] = {
    {"FollowTarget", Projectile::FollowTarget},
    {"FollowTargetAccelerate", Projectile::FollowTargetAccelerate},
    {"SkillshotDirectional", Projectile::SkillshotDirectional},
    {"StraightPath", Projectile::StraightPath},
};

constexpr std::pair<std::string_view, engine::ParticleShape> SHAPES[] = {
    {"Sphere", engine::ParticleShape::Sphere},
    {"Hemisphere", engine::ParticleShape::Hemisphere},
    {"Cone", engine::ParticleShape::Cone},
    {"Circle", engine::ParticleShape::Circle},
};

// Particles one look may hold at once.
constexpr int MAX_PARTICLES = 128;

template <class T, size_t N>
T Pick(const engine::ComponentFields& kFields, std::string_view strField,
       const std::pair<std::string_view, T> (&kNames)[N], T eDefault) {
    if (!kFields.Has(strField)) return eDefault;
    const std::string name = kFields.GetString(strField);
    for (const auto& [text, value] : kNames)
        if (text == name) return value;
    std::string expected;
    for (const auto& [text, value] : kNames) expected += (expected.empty() ? "" : ", ") + std::string(text);
    kFields.Fail(strField, "expected one of " + expected);
}

engine::Component& MakeParticles(engine::GameObject& kObject, const engine::ComponentFields& kFields) {
    auto* particles = kObject.AddComponent<engine::ParticleSystem>(MAX_PARTICLES);
    particles->startColor = kFields.GetColor("color");
    particles->startColor2 = kFields.GetColor("accent", particles->startColor);
    particles->rateOverTime = kFields.GetFloat("rate", 30.0f);
    const int iBurst = kFields.GetInt("burst", 0);
    if (iBurst < 0 || iBurst > MAX_PARTICLES) kFields.Fail("burst", "expected 0 to 128");
    if (iBurst > 0) particles->bursts.push_back({0.0f, iBurst});
    const float fLifetime = kFields.GetFloat("lifetime", 0.4f);
    particles->startLifetime = {fLifetime * 0.7f, fLifetime};
    const float fSpeed = kFields.GetFloat("speed", 0.4f);
    particles->startSpeed = {fSpeed * 0.5f, fSpeed};
    const float fSize = kFields.GetFloat("size", 0.15f);
    particles->startSize = {fSize * 0.7f, fSize};
    particles->endSizeFactor = kFields.GetFloat("endSize", 0.3f);
    particles->shape = Pick(kFields, "shape", SHAPES, engine::ParticleShape::Sphere);
    particles->shapeRadius = kFields.GetFloat("radius", 0.1f);
    particles->shapeAngle = kFields.GetFloat("angle", 25.0f);
    particles->blend =
        kFields.GetBool("additive", true) ? engine::ParticleBlend::Additive : engine::ParticleBlend::Alpha;
    particles->loop = kFields.GetBool("loop", true);
    particles->duration = kFields.GetFloat("duration", 1.0f);
    particles->simulationSpace =
        kFields.GetBool("local", false) ? engine::ParticleSpace::Local : engine::ParticleSpace::World;
    return *particles;
}

}  // namespace

void RegisterSpellComponents(engine::ComponentTypes& kTypes) {
    kTypes.Register("SpellProjectile",
                    [](engine::GameObject& kObject, const engine::ComponentFields& kFields) -> engine::Component& {
                        return *kObject.AddComponent<SpellProjectile>(
                            Pick(kFields, "ProjectileType", PROJECTILE_TYPES, Projectile::FollowTarget));
                    });
    kTypes.Register("SpellAOE", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<SpellAOE>();
    });
    kTypes.Register("Incinerate",
                    [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
                        return *kObject.AddComponent<Incinerate>();
                    });
    kTypes.Register("Thunderbolt",
                    [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
                        return *kObject.AddComponent<Thunderbolt>();
                    });
    kTypes.Register("SpellParticles", MakeParticles);
}

}  // namespace vornith
