/*
 * Simulates a particle effect in a fixed-capacity array whose first m_iCount elements are the live
 * particles. Update drives Simulate, which ages and moves what exists, then walks the emission
 * cycle and has Emit add births at the end of the live range. When the registry says particle
 * paths are not shown, movement and placement are skipped but ageing and random draws go on.
 * Updates are switched off once nothing is alive, and Play and Emit switch them on again.
 */
#include "engine/render/ParticleSystem.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

namespace {

constexpr float GRAVITY = 9.81f;
// Cycles shorter than this are treated as this long, so a zero duration cannot spin the emitter.
constexpr float MINIMUM_DURATION = 0.01f;
// Leftovers of float rounding: a cycle boundary that falls on a frame's end belongs to the next frame.
constexpr float TIME_SLIVER = 1e-6f;

// The multiplier is odd, so different counter values give different seeds and systems created
// together do not look alike.
uint32_t NextSeed() {
    static std::atomic<uint32_t> counter{1};
    return counter.fetch_add(1) * 0x9e3779b9u + 0x7f4a7c15u;
}

}  // namespace

ParticleSystem::ParticleSystem(int iMaxParticles) : m_kParticles(static_cast<size_t>(std::max(iMaxParticles, 1))) {
    SetRandomSeed(NextSeed());
}

void ParticleSystem::OnEnable() {
    m_pRegistry = &world().GetService<RenderRegistry>();
    m_pRegistry->particleSystems.Add(this);
    // Starting waits for the first Update, so settings made right after enabling, such as
    // playOnAwake or startDelay, still count.
    m_bAutoPlayPending = true;
    SetWantsUpdate(true);
}

void ParticleSystem::OnDisable() {
    Stop(ParticleStopBehavior::StopEmittingAndClear);
    m_bAutoPlayPending = false;
    if (m_pRegistry) m_pRegistry->particleSystems.Remove(this);
}

void ParticleSystem::Update() {
    if (m_bAutoPlayPending) {
        m_bAutoPlayPending = false;
        if (playOnAwake) Play();
    }
    if (IsAlive()) {
        const Time& clock = world().time();
        Simulate(useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    }
    // Nothing to age or emit until Play or Emit: pooled effects that have ended cost the frame nothing.
    if (!IsAlive()) SetWantsUpdate(false);
}

void ParticleSystem::Play() {
    m_bAutoPlayPending = false;
    // Calling this on a playing system does not restart it; Stop it first.
    if (m_bPlaying) return;
    SetWantsUpdate(true);
    m_bPlaying = true;
    m_bEmitting = true;
    m_fCycleTime = 0;
    m_fDelayLeft = startDelay;
    m_fEmitDebt = 0;
}

void ParticleSystem::Stop(ParticleStopBehavior eBehavior) {
    // Also cancels a start still waiting from OnEnable.
    m_bAutoPlayPending = false;
    m_bPlaying = false;
    m_bEmitting = false;
    if (eBehavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { m_iCount = 0; }

void ParticleSystem::SetMaxParticles(int iMax) {
    m_kParticles.resize(static_cast<size_t>(std::max(iMax, 1)));
    // Shrinking discards the particles past the new end, so the count must follow.
    m_iCount = std::min(m_iCount, maxParticles());
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and repeatable for a given seed.
    m_iRandom ^= m_iRandom << 13;
    m_iRandom ^= m_iRandom >> 17;
    m_iRandom ^= m_iRandom << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(m_iRandom >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::RandomDirection() {
    // An even draw of height plus an even angle covers the sphere evenly; drawing two angles would
    // crowd the poles.
    const float y = Random01() * 2.0f - 1.0f;
    const float a = Random01() * 2.0f * Mathf::PI;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(a), y, r * std::sin(a)};
}

void ParticleSystem::Emit(int count) {
    // Births beyond the capacity are dropped, not queued.
    if (count <= 0 || m_iCount >= maxParticles()) return;
    SetWantsUpdate(true);
    if (m_pRegistry && !m_pRegistry->particlePathsShown) {
        for (int i = 0; i < count && m_iCount < maxParticles(); ++i) SpawnUnplaced();
        return;
    }
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    const Quaternion rotation = transform().rotation();
    for (int i = 0; i < count && m_iCount < maxParticles(); ++i) Spawn(toWorld, rotation);
}

void ParticleSystem::SpawnUnplaced() {
    // The same draws as a placed birth, so counts, lifetimes and later births match a drawn run; the shape's and
    // the speed's draws only place the particle, which nothing shows.
    const int iShapeDraws = shape == ParticleShape::Circle ? 2 : 3;
    // One draw more than the shape needs, for the speed: 3 for a circle, 4 for the others. A
    // change to the draws in Spawn must be matched here.
    for (int i = 0; i <= iShapeDraws; ++i) Random01();
    Particle& p = m_kParticles[static_cast<size_t>(m_iCount++)];
    p.position = p.velocity = Vector3{};
    p.color = Color::Lerp(startColor, startColor2, Random01());
    p.size = Pick(startSize);
    p.age = 0;
    p.lifetime = std::max(Pick(startLifetime), 1e-3f);
}

void ParticleSystem::Spawn(const Matrix4x4& toWorld, Quaternion rotation) {
    Vector3 direction;
    Vector3 offset;
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            direction = RandomDirection();
            if (shape == ParticleShape::Hemisphere) direction.y = std::fabs(direction.y);
            offset = direction * (shapeRadius * Random01());
            break;
        case ParticleShape::Cone: {
            // The square root spreads directions evenly over the cone's cross-section instead of
            // bunching them at the axis. At 45 degrees a draw of 0.25 gives a spread of 0.5. The
            // clamp stays clear of 90 degrees, where the tangent blows up.
            const float spread =
                std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad) * std::sqrt(Random01());
            const float a = Random01() * 2.0f * Mathf::PI;
            const Vector3 across{std::cos(a), std::sin(a), 0};
            direction = (Vector3::forward() + across * spread).Normalized();
            // Using the same sideways vector as the direction makes particles lean away from the
            // axis on the side where they are born.
            offset = across * (shapeRadius * std::sqrt(Random01()));
            break;
        }
        case ParticleShape::Circle: {
            const float a = Random01() * 2.0f * Mathf::PI;
            direction = {std::cos(a), 0, std::sin(a)};
            offset = direction * (shapeRadius * Random01());
            break;
        }
    }
    Particle& p = m_kParticles[static_cast<size_t>(m_iCount++)];
    const Vector3 velocity = direction * Pick(startSpeed);
    // World particles are placed once and stay behind when the emitter moves; local ones follow
    // it, as WorldPositionOf applies the transform when asked. The emitter's scale affects a world
    // particle's position but not its speed.
    if (simulationSpace == ParticleSpace::World) {
        p.position = toWorld.MultiplyPoint3x4(offset);
        p.velocity = rotation * velocity;
    } else {
        p.position = offset;
        p.velocity = velocity;
    }
    p.color = Color::Lerp(startColor, startColor2, Random01());
    p.size = Pick(startSize);
    p.age = 0;
    // The floor keeps the age ratio in ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(Pick(startLifetime), 1e-3f);
}

// Removes a dead particle by copying the last live one over it, which is cheap but does not keep
// the order.
template <bool MOVES>
void ParticleSystem::Advance(float fDeltaTime, Vector3 kFall, float fDamping) {
    Particle* pFirst = m_kParticles.data();
    Particle* pEnd = pFirst + m_iCount;
    for (Particle* p = pFirst; p != pEnd;) {
        p->age += fDeltaTime;
        if (p->age >= p->lifetime) {
            *p = *--pEnd;
            // The pointer stays put, because the particle just copied in has not been aged yet.
            continue;
        }
        if constexpr (MOVES) {
            p->velocity = (p->velocity + kFall) * fDamping;
            p->position += p->velocity * fDeltaTime;
        }
        ++p;
    }
    m_iCount = static_cast<int>(pEnd - pFirst);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0) return;
    // With drag 2 and a step of 0.1 seconds, velocity keeps 0.8 of itself; the floor at zero makes
    // a long step stop particles rather than reverse them.
    const float damping = std::max(0.0f, 1.0f - drag * deltaTime);
    const Vector3 fall{0, -GRAVITY * gravityModifier * deltaTime, 0};
    // Runs before emission, so particles born in this step start at age zero.
    if (m_pRegistry && !m_pRegistry->particlePathsShown)
        Advance<false>(deltaTime, fall, damping);
    else
        Advance<true>(deltaTime, fall, damping);

    float remaining = deltaTime;
    if (m_bEmitting && m_fDelayLeft > 0) {
        // Only the rest of the step emits: with 0.05 seconds of delay left, a step of 0.1 emits
        // for 0.05.
        const float waited = std::min(remaining, m_fDelayLeft);
        m_fDelayLeft -= waited;
        remaining -= waited;
    }
    const float cycle = std::max(duration, MINIMUM_DURATION);
    while (m_bEmitting && remaining > TIME_SLIVER) {
        // Steps are cut at the cycle's end: at 0.95 of a 1 second cycle, a 0.1 step becomes 0.05
        // here and 0.05 in the next cycle.
        const float step = std::min(remaining, cycle - m_fCycleTime);
        const float from = m_fCycleTime, to = from + step;
        // The start is included and the end is not, so a burst on the border of two steps fires
        // once.
        for (const ParticleBurst& burst : bursts)
            if (burst.time >= from && burst.time < to) Emit(burst.count);
        // Fractions carry over: at 10 per second and steps of 0.016, each step adds 0.16, and the
        // seventh reaches 1.12, which emits one particle and keeps 0.12.
        m_fEmitDebt += rateOverTime * step;
        const int due = static_cast<int>(m_fEmitDebt);
        m_fEmitDebt -= static_cast<float>(due);
        // Most steps of a slow emitter are due nothing: no call at all.
        if (due > 0) Emit(due);
        m_fCycleTime = to;
        remaining -= step;
        if (m_fCycleTime >= cycle) {
            if (loop)
                m_fCycleTime = 0;
            else
                m_bEmitting = false;
        }
    }
    // A system that has finished emitting counts as playing until its last particle dies.
    if (m_bPlaying && !m_bEmitting && m_iCount == 0) m_bPlaying = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return p.color * Color::Lerp(lifeStartTint, lifeEndTint, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // With size 2 and endSizeFactor 0.5, a particle halfway through its life measures 1.5.
    return p.size * Mathf::Lerp(1.0f, endSizeFactor, p.age / p.lifetime);
}

Vector3 ParticleSystem::WorldPositionOf(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

}  // namespace vornith::engine
