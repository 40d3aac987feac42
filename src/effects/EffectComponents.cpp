/*
 * Builds effect components from authored fields. RegisterEffectComponents puts one factory under
 * each type name; a factory, when called, reads the fields and adds its component to the given
 * object. The small readers at the top supply defaults and reject bad values through Fail, naming
 * the field. The code relies on Fail not returning, since nothing after such a call deals with the
 * bad value.
 */
#include "effects/EffectComponents.h"

#include <cmath>
#include <string>
#include <string_view>

#include "effects/FloatingText.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace vornith {

namespace {

// Enough for a dense burst; the buffer is allocated once per system.
constexpr int MAX_PARTICLES = 1024;

// Written as !(value >= 0) because a NaN fails that comparison, while a test for value < 0 would
// let it through. Positive infinity passes it and is caught by isfinite.
float NonNegative(const engine::ComponentFields& kFields, std::string_view strName, float fDefault) {
    const float value = kFields.GetFloat(strName, fDefault);
    if (!(value >= 0) || !std::isfinite(value)) kFields.Fail(strName, "must be a finite number, not negative");
    return value;
}

// "startSpeed" alone is a constant; with "startSpeedMax" a range.
engine::RandomRange Range(const engine::ComponentFields& kFields, const std::string& strName,
                          engine::RandomRange kDefault) {
    const float fMin = NonNegative(kFields, strName, kDefault.min);
    const std::string max = strName + "Max";
    const float fMax = kFields.Has(max) ? NonNegative(kFields, max, fMin) : fMin;
    // Equal bounds are allowed; startSize 3 with startSizeMax 2 fails, and the error names
    // startSizeMax.
    if (fMax < fMin) kFields.Fail(max, "must not be below " + strName);
    return {fMin, fMax};
}

// The position in names becomes the enum value, so each list must follow its enum's order from 0.
// An absent field gives eDefault; an unknown name fails with the accepted ones listed.
template <class E, size_t N>
E Named(const engine::ComponentFields& kFields, std::string_view strField, const std::string_view (&names)[N],
        E eDefault) {
    if (!kFields.Has(strField)) return eDefault;
    const std::string value = kFields.GetString(strField);
    for (size_t i = 0; i < N; ++i)
        if (value == names[i]) return static_cast<E>(i);
    std::string known;
    for (std::string_view name : names) known += (known.empty() ? "" : ", ") + std::string(name);
    kFields.Fail(strField, "expected one of " + known);
}

// Order matters in these lists: "Cone" stands third and turns into the value 2.
constexpr std::string_view SHAPES[] = {"Sphere", "Hemisphere", "Cone", "Circle"};
constexpr std::string_view BLENDS[] = {"Alpha", "Additive"};
constexpr std::string_view SPACES[] = {"World", "Local"};

engine::Component& MakeParticleSystem(engine::GameObject& kObject, const engine::ComponentFields& kFields) {
    // Checked before AddComponent, which takes the limit as a constructor argument.
    const int iMax = kFields.GetInt("maxParticles", engine::ParticleSystem::DEFAULT_MAX_PARTICLES);
    if (iMax < 1 || iMax > MAX_PARTICLES)
        kFields.Fail("maxParticles", "expected 1 to " + std::to_string(MAX_PARTICLES));
    // A default-constructed system supplies the fallbacks for absent fields, so the engine's
    // defaults are not repeated here.
    const engine::ParticleSystem defaults;
    auto& system = *kObject.AddComponent<engine::ParticleSystem>(iMax);
    system.duration = NonNegative(kFields, "duration", defaults.duration);
    system.loop = kFields.GetBool("loop", defaults.loop);
    system.playOnAwake = kFields.GetBool("playOnAwake", defaults.playOnAwake);
    system.startDelay = NonNegative(kFields, "startDelay", defaults.startDelay);
    system.startLifetime = Range(kFields, "startLifetime", defaults.startLifetime);
    system.startSpeed = Range(kFields, "startSpeed", defaults.startSpeed);
    system.startSize = Range(kFields, "startSize", defaults.startSize);
    system.startColor = kFields.GetColor("startColor", defaults.startColor);
    // Falls back to the startColor just read, so a lone startColor sets both; this line has to
    // follow that one.
    system.startColor2 = kFields.GetColor("startColor2", system.startColor);
    system.rateOverTime = NonNegative(kFields, "rateOverTime", defaults.rateOverTime);
    // Each burst is a field object of its own, so a bad value is reported on the burst and not on
    // the system. A burst with no fields means 10 particles at time 0; a count of 0 is accepted.
    for (const engine::ComponentFields& burst : kFields.GetObjects("bursts")) {
        const float time = NonNegative(burst, "time", 0.0f);
        const int count = burst.GetInt("count", 10);
        if (count < 0 || count > MAX_PARTICLES) burst.Fail("count", "expected 0 to " + std::to_string(MAX_PARTICLES));
        system.bursts.push_back({time, count});
    }
    system.shape = Named(kFields, "shape", SHAPES, defaults.shape);
    system.shapeRadius = NonNegative(kFields, "shapeRadius", defaults.shapeRadius);
    system.shapeAngle = NonNegative(kFields, "shapeAngle", defaults.shapeAngle);
    system.lifeStartTint = kFields.GetColor("lifeStartTint", defaults.lifeStartTint);
    system.lifeEndTint = kFields.GetColor("lifeEndTint", defaults.lifeEndTint);
    system.endSizeFactor = NonNegative(kFields, "endSizeFactor", defaults.endSizeFactor);
    // Read without NonNegative, so a negative value is accepted.
    system.gravityModifier = kFields.GetFloat("gravityModifier", defaults.gravityModifier);
    system.drag = NonNegative(kFields, "drag", defaults.drag);
    system.blend = Named(kFields, "blend", BLENDS, defaults.blend);
    system.sprite = kFields.GetString("sprite", defaults.sprite);
    system.simulationSpace = Named(kFields, "simulationSpace", SPACES, defaults.simulationSpace);
    return system;
}

engine::Component& MakeSpriteRenderer(engine::GameObject& kObject, const engine::ComponentFields& kFields) {
    const std::string sprite = kFields.GetString("sprite", "white");
    const engine::Color color = kFields.GetColor("color");
    // Only x and y are used, and zero is allowed for both; z is ignored.
    const engine::Vector3 size = kFields.GetVector3("size", {1, 1, 0});
    if (size.x < 0 || size.y < 0) kFields.Fail("size", "must not be negative");
    const bool billboard = kFields.GetBool("billboard", true);
    const bool additive = kFields.GetBool("additive");
    // Added only after the size check, so a rejected size leaves the object without a renderer.
    auto& renderer = *kObject.AddComponent<engine::SpriteRenderer>(sprite, color);
    renderer.size = {size.x, size.y};
    renderer.billboard = billboard;
    renderer.additive = additive;
    return renderer;
}

engine::Component& MakeFloatingText(engine::GameObject& kObject, const engine::ComponentFields& kFields) {
    const float rise = kFields.GetFloat("Rise", 1.0f);
    const float duration = NonNegative(kFields, "Duration", 1.0f);
    const float fadeStart = NonNegative(kFields, "FadeStart", 0.5f);
    const float pop = NonNegative(kFields, "Pop", 0.0f);
    std::string prefix = kFields.GetString("Prefix");
    std::string suffix = kFields.GetString("Suffix");
    // Rise may be negative, so only its finiteness is checked. For FadeStart, NonNegative has
    // already covered the lower bound.
    if (!std::isfinite(rise)) kFields.Fail("Rise", "must be a finite number");
    if (fadeStart > 1) kFields.Fail("FadeStart", "expected 0 to 1");
    auto& text = *kObject.AddComponent<FloatingText>();
    text.Rise = rise;
    text.Duration = duration;
    text.FadeStart = fadeStart;
    text.Pop = pop;
    text.Prefix = std::move(prefix);
    text.Suffix = std::move(suffix);
    return text;
}

// A factory already registered under the name stays in place, so RegisterEffectComponents can run
// more than once on the same types.
void RegisterOnce(engine::ComponentTypes& kTypes, const char* szName, engine::ComponentTypes::Factory fnFactory) {
    if (!kTypes.Find(szName)) kTypes.Register(szName, std::move(fnFactory));
}

}  // namespace

void RegisterEffectComponents(engine::ComponentTypes& kTypes) {
    RegisterOnce(kTypes, "ParticleSystem", MakeParticleSystem);
    RegisterOnce(kTypes, "SpriteRenderer", MakeSpriteRenderer);
    RegisterOnce(kTypes, "FloatingText", MakeFloatingText);
}

}  // namespace vornith
