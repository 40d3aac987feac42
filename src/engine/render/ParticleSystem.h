#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace vornith::engine {

// A value picked at random between min and max (equal for a constant).
struct RandomRange {
    float min = 0;
    float max = 0;
    constexpr RandomRange() = default;
    constexpr RandomRange(float fConstant) : min(fConstant), max(fConstant) {}
    constexpr RandomRange(float fMin, float fMax) : min(fMin), max(fMax) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

enum class ParticleBlend { Alpha, Additive };
// Sphere: outwards in all directions. Hemisphere: the upper (+y) half. Cone: around the object's
// forward axis, spread by shapeAngle. Circle: outwards in the object's xz plane.
enum class ParticleShape { Sphere, Hemisphere, Cone, Circle };
enum class ParticleSpace { World, Local };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    Color color;     // at birth; colour over life multiplies it
    float size = 0;  // at birth
    float age = 0;
    float lifetime = 1;
};

class RenderRegistry;

// Particles simulated in the engine, so a headless run sees the same Play/Stop state and live count
// as a window. The buffer is allocated once (maxParticles); nothing allocates while it runs.
class ParticleSystem : public Component, public RenderListEntry {
public:
    static constexpr int DEFAULT_MAX_PARTICLES = 256;
    explicit ParticleSystem(int iMaxParticles = DEFAULT_MAX_PARTICLES);

    // Playback.
    float duration = 1.0f;
    bool loop = true;
    // Starts on its own when enabled (checked on the next update, after the builder set it up).
    bool playOnAwake = true;
    float startDelay = 0.0f;
    bool useUnscaledTime = false;
    ParticleSpace simulationSpace = ParticleSpace::World;

    // Birth.
    RandomRange startLifetime{1.0f};
    RandomRange startSpeed{2.0f};
    RandomRange startSize{0.2f};
    // Each particle's colour lies at random between these two.
    Color startColor = Color::white();
    Color startColor2 = Color::white();

    // Emission.
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    float shapeAngle = 25.0f;  // cone half-angle in degrees

    // Over each particle's life: its colour is multiplied by a blend from lifeStartTint to lifeEndTint
    // (fading out by default) and its size by a blend from 1 to endSizeFactor.
    Color lifeStartTint = Color::white();
    Color lifeEndTint = Color::white().WithAlpha(0.0f);
    float endSizeFactor = 1.0f;
    // Multiplies a downward 9.81 m/s^2.
    float gravityModifier = 0.0f;
    // Fraction of speed lost per second.
    float drag = 0.0f;

    // Drawing.
    ParticleBlend blend = ParticleBlend::Alpha;
    std::string sprite = "particle";

    // 0 picks a seed from creation order.
    void SetRandomSeed(uint32_t seed) { m_iRandom = seed ? seed : 0x9e3779b9u; }

    // Starts emitting from the beginning of the cycle; does nothing while already playing.
    void Play();
    void Stop(ParticleStopBehavior eBehavior = ParticleStopBehavior::StopEmitting);
    void Clear();
    // Emits count particles now (as many as fit).
    void Emit(int count);
    // Advances the simulation; Update calls it with the frame's delta time.
    void Simulate(float deltaTime);

    // True from Play until Stop, or until a non-looping system has ended and its last particle died.
    bool isPlaying() const { return m_bPlaying; }
    bool isEmitting() const { return m_bEmitting; }
    // Playing or still showing particles.
    bool IsAlive() const { return m_bPlaying || m_iCount > 0; }
    int particleCount() const { return m_iCount; }
    int maxParticles() const { return static_cast<int>(m_kParticles.size()); }
    // Reallocates the buffer (keeps what fits); for setup, not for every frame.
    void SetMaxParticles(int iMax);
    // Seconds into the current cycle.
    float time() const { return m_fCycleTime; }

    std::span<const Particle> particles() const { return {m_kParticles.data(), static_cast<size_t>(m_iCount)}; }
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Vector3 WorldPositionOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    float Pick(RandomRange range) { return range.min + (range.max - range.min) * Random01(); }
    Vector3 RandomDirection();
    void Spawn(const Matrix4x4& toWorld, Quaternion rotation);
    // A birth where nothing draws paths: everything but its place.
    void SpawnUnplaced();
    // Ages the particles and drops the dead, the last one filling a dead one's slot; with MOVES also moves them.
    // Where nothing draws paths they are not moved, in the same order, so both keep the same particles.
    template <bool MOVES>
    void Advance(float fDeltaTime, Vector3 kFall, float fDamping);

    std::vector<Particle> m_kParticles;
    int m_iCount = 0;
    bool m_bPlaying = false;
    bool m_bEmitting = false;
    bool m_bAutoPlayPending = false;
    float m_fCycleTime = 0;
    float m_fDelayLeft = 0;
    float m_fEmitDebt = 0;
    uint32_t m_iRandom;
    RenderRegistry* m_pRegistry = nullptr;
};

}  // namespace vornith::engine
