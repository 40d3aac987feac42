/*
 * Renders a recipe to 16-bit samples. MakePlan flattens layers and sequences into a list of voices
 * and settles the frame count; RenderVoice then adds each voice into one float mix, running
 * oscillator, filter, envelope and tremolo in that order. Only when the whole mix is there does
 * SynthesizeSamples fade the end of a one-shot, scale to the peak and round. Rendering keeps its
 * state in local variables and shares only the constant sine table, so equal recipes give equal
 * samples.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace vornith::engine {

namespace {

// The table holds one entry more than this, so that interpolation can read the entry after the
// last index without wrapping.
constexpr int kSineTableSize = 4096;
constexpr int kFilterUpdateInterval = 32;   // samples between cutoff sweep updates
constexpr float kEdgeFadeSeconds = 0.003f;  // keeps a one-shot from ending on a click

// Built on first use; the language makes the initialisation of a local static safe when several
// threads arrive at once.
const std::array<float, kSineTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineTableSize));
        return t;
    }();
    return table;
}

// phase in cycles, 0..1
float Sine(const std::array<float, kSineTableSize + 1>& table, float phase) {
    const float x = phase * kSineTableSize;
    // A phase of exactly 1 would give index 4096 and a read past the end; held at 4095 with a
    // fraction of 1 it lands on the last entry.
    const int i = std::min(static_cast<int>(x), kSineTableSize - 1);
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Softens the jump of a saw or square edge, so high notes do not alias into noise.
float PolyBlep(float t, float dt) {
    // dt is the phase advance per sample, so only the sample on either side of the edge is
    // corrected. At phase 0 the result is -1 and just before 1 it nears 1, which brings a saw to
    // about 0 on both sides of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A second-order filter: the coefficients come from Set, the last two inputs and outputs are its
// memory. Set leaves the memory alone, so the cutoff can move in mid-note without restarting the
// filter.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Set(FilterType type, float cutoff, float q, float rate) {
        // Stays below half the sample rate, where the sine, and with it alpha, would fall to zero.
        // At 22050 Hz the ceiling is 9922.5 Hz.
        cutoff = std::clamp(cutoff, 20.0f, rate * 0.45f);
        const float w0 = 2.0f * std::numbers::pi_v<float> * cutoff / rate;
        const float c = std::cos(w0), alpha = std::sin(w0) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        switch (type) {
            case FilterType::LowPass:
                b0 = (1 - c) / 2;
                b1 = 1 - c;
                b2 = (1 - c) / 2;
                break;
            case FilterType::HighPass:
                b0 = (1 + c) / 2;
                b1 = -(1 + c);
                b2 = (1 + c) / 2;
                break;
            case FilterType::BandPass:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
            case FilterType::None:
                b0 = a0;
                b1 = 0;
                b2 = 0;
                break;
        }
        // Dividing everything by a0 here spares Process a division per sample.
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 = -2.0f * c / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float Process(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The envelope of one note, with its divisions done once.
class EnvelopeCurve {
public:
    EnvelopeCurve(const Envelope& e, float gate)
        : m_fAttack(e.attack),
          m_fInvAttack(e.attack > 0 ? 1.0f / e.attack : 0.0f),
          m_fDecayEnd(e.attack + e.decay),
          m_fInvDecay(e.decay > 0 ? 1.0f / e.decay : 0.0f),
          m_fSustain(e.sustain),
          m_fGate(gate),
          m_fInvRelease(e.release > 0 ? 1.0f / e.release : 0.0f),
          m_fGateLevel(Held(gate)) {}

    // Release starts from the level reached at the gate, not from full or sustain level. A note
    // let go halfway up its attack fades from 0.5, and as the fall is squared it is at a quarter
    // of that midway through the release.
    float At(float t) const {
        if (t < m_fGate) return Held(t);
        if (m_fInvRelease <= 0) return 0.0f;
        const float r = (t - m_fGate) * m_fInvRelease;
        if (r >= 1.0f) return 0.0f;
        const float x = 1.0f - r;
        return m_fGateLevel * x * x;
    }

private:
    // The level while the note is held. A zero attack or decay makes its time test fail, so the
    // inverse of 0 stored for it is never used.
    float Held(float t) const {
        if (t < m_fAttack) return t * m_fInvAttack;
        if (t < m_fDecayEnd) {
            const float x = (m_fDecayEnd - t) * m_fInvDecay;
            return m_fSustain + (1.0f - m_fSustain) * x * x;
        }
        return m_fSustain;
    }

    // The order matters: members are initialised as declared, and m_fGateLevel calls Held, which
    // reads the attack, decay and sustain fields before it.
    float m_fAttack, m_fInvAttack, m_fDecayEnd, m_fInvDecay, m_fSustain, m_fGate, m_fInvRelease, m_fGateLevel;
};

// Xorshift: a state of zero would stay zero for good, so callers must start from something else.
uint32_t NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Oscillator(Waveform wave, float phase, float dt, const std::array<float, kSineTableSize + 1>& table) {
    switch (wave) {
        case Waveform::Sine: return Sine(table, phase);
        case Waveform::Saw: return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        case Waveform::Square: {
            // The square's falling edge lies at phase 0.5, so the phase is shifted by half a cycle
            // to put that edge where PolyBlep looks for one.
            const float half = phase < 0.5f ? phase + 0.5f : phase - 0.5f;
            return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(half, dt);
        }
        case Waveform::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Waveform::Noise: break;
    }
    return 0.0f;
}

// One layer sounding one or more notes at once. The notes of a chord share the layer's envelope and
// filter, so they are summed before filtering: the same result as one layer per note, for less work.
struct Voice {
    SoundLayer layer;
    std::array<float, kMaxChordNotes> notes{};
    int noteCount = 0;
};

// Adds one voice into mix. Loops wrap what runs past the end round to the start.
void RenderVoice(const Voice& voice, float pitch, float rate, uint32_t seed, bool bWrap, std::vector<float>& mix) {
    const SoundLayer& layer = voice.layer;
    const auto& table = SineTable();
    const size_t total = mix.size();
    const size_t first = static_cast<size_t>(std::lround(layer.start * rate));
    // The release is part of the voice, so the tail is rendered after the held time.
    const size_t count = static_cast<size_t>(std::lround((layer.duration + layer.envelope.release) * rate));
    if (count == 0 || (!bWrap && first >= total)) return;
    const float nyquistish = rate * 0.45f;
    const float dtSample = 1.0f / rate;

    std::array<float, kMaxChordNotes> freq{}, phase{};
    for (int n = 0; n < voice.noteCount; ++n) freq[n] = voice.notes[n] * pitch;
    float sweepRatio = 1.0f;
    size_t sweepSamples = 0;
    if (layer.sweepTo > 0) {
        const float sweepTime = layer.sweepTime > 0 ? layer.sweepTime : layer.duration + layer.envelope.release;
        sweepSamples = std::max<size_t>(1, static_cast<size_t>(sweepTime * rate));
        // A constant factor per sample makes the glide even in pitch. From 440 to 880 Hz over 2205
        // samples it is 2 to the power 1/2205, about 1.000314. The recipe's pitch is left out of
        // the ratio, so start and target shift together.
        sweepRatio = std::pow(layer.sweepTo / layer.frequency, 1.0f / static_cast<float>(sweepSamples));
    }
    Biquad filter;
    const bool bFiltered = layer.filter != FilterType::None;
    const bool bSweepCutoff = layer.cutoffTo > 0;
    // The cutoff moves by a fixed ratio once per block of 32 samples. Over 3200 samples from 1000
    // to 4000 Hz there are 100 updates of about 1.014 each.
    const float cutoffRatioPerUpdate =
        bSweepCutoff ? std::pow(layer.cutoffTo / layer.cutoff,
                                static_cast<float>(kFilterUpdateInterval) / static_cast<float>(count))
                     : 1.0f;
    float cutoff = layer.cutoff;
    if (bFiltered) filter.Set(layer.filter, cutoff, layer.resonance, rate);
    // The seed passed in is a sum that can wrap round to zero, which would silence the noise.
    uint32_t noise = seed ? seed : 1;
    float vibPhase = 0, tremPhase = 0;
    const EnvelopeCurve envelope(layer.envelope, layer.duration);

    for (size_t i = 0; i < count; ++i) {
        size_t at = first + i;
        if (at >= total) {
            if (!bWrap) break;
            // A voice longer than the loop goes round more than once and adds to itself. The total
            // cannot be zero, as SynthesizeSamples turns back empty plans.
            at %= total;
        }
        float s = 0;
        if (layer.wave == Waveform::Noise) {
            // The top 24 bits fit a float exactly and are mapped from -1 to just under 1.
            s = static_cast<float>(NextNoise(noise) >> 8) * (2.0f / 16777216.0f) - 1.0f;
        } else {
            float bend = 1.0f;
            if (layer.vibratoDepth > 0) {
                // Depth is in semitones: 12 swings between half and double the frequency. The bend
                // is applied to this sample's step only and never stored in freq, so it does not
                // disturb the sweep.
                bend = std::exp2(layer.vibratoDepth / 12.0f * Sine(table, vibPhase));
                vibPhase += layer.vibratoRate * dtSample;
                if (vibPhase >= 1.0f) vibPhase -= 1.0f;
            }
            for (int n = 0; n < voice.noteCount; ++n) {
                // The step stays below half a cycle, so a single subtraction is enough to wrap the
                // phase.
                const float dt = std::min(std::min(freq[n] * bend, nyquistish) * dtSample, 0.5f);
                s += Oscillator(layer.wave, phase[n], dt, table);
                phase[n] += dt;
                if (phase[n] >= 1.0f) phase[n] -= 1.0f;
                if (i < sweepSamples) freq[n] *= sweepRatio;
            }
        }
        if (bFiltered) {
            if (bSweepCutoff && i % kFilterUpdateInterval == 0) {
                filter.Set(layer.filter, cutoff, layer.resonance, rate);
                cutoff *= cutoffRatioPerUpdate;
            }
            s = filter.Process(s);
        }
        float amp = layer.gain * envelope.At(static_cast<float>(i) * dtSample);
        if (layer.tremoloDepth > 0) {
            // Tremolo only lowers the level: a depth of 0.4 moves it between 0.6 and 1.
            amp *= 1.0f - layer.tremoloDepth * (0.5f - 0.5f * Sine(table, tremPhase));
            tremPhase += layer.tremoloRate * dtSample;
            if (tremPhase >= 1.0f) tremPhase -= 1.0f;
        }
        mix[at] += s * amp;
    }
}

Voice SingleNote(const SoundLayer& layer) {
    Voice voice{layer};
    voice.notes[0] = layer.frequency;
    voice.noteCount = 1;
    return voice;
}

// A sequence becomes one voice per hit, sounding the step's chord.
void ExpandSequence(const ChordSequence& seq, std::vector<Voice>& out) {
    const float beat = 60.0f / seq.bpm;
    const float stepTime = seq.stepBeats * beat;
    // The count is rounded and the hits then share the step evenly, so they always fill it. A step
    // of 4 beats with hitBeats 1.5 gets 3 hits of 1.33 beats; an interval longer than the step
    // still gives one hit.
    const int hits = seq.hitBeats > 0 ? std::max(1, static_cast<int>(std::lround(seq.stepBeats / seq.hitBeats))) : 1;
    const float hitTime = stepTime / static_cast<float>(hits);
    for (int r = 0; r < seq.repeat; ++r) {
        for (size_t s = 0; s < seq.steps.size(); ++s) {
            const std::vector<float>& chord = seq.steps[s];
            // A rest adds no voice but keeps its time, since start times are worked out from the
            // step index.
            if (chord.empty()) continue;
            const float stepStart = seq.start + static_cast<float>(r * seq.steps.size() + s) * stepTime;
            for (int h = 0; h < hits; ++h) {
                Voice voice{seq.voice};
                voice.layer.frequency = chord[0];
                voice.layer.sweepTo = 0;
                voice.layer.start = stepStart + static_cast<float>(h) * hitTime;
                voice.layer.duration = hitTime * seq.gate;
                voice.noteCount = static_cast<int>(std::min(chord.size(), voice.notes.size()));
                std::copy_n(chord.begin(), voice.noteCount, voice.notes.begin());
                out.push_back(voice);
            }
        }
    }
}

// The voices of a recipe and the frames they fill.
struct Plan {
    std::vector<Voice> voices;
    size_t frames = 0;
};

// Layers come before sequences, and a voice's place in this list decides its noise seed, so a new
// order would change how noisy clips sound.
Plan MakePlan(const SoundRecipe& recipe) {
    Plan plan;
    for (const SoundLayer& layer : recipe.layers) plan.voices.push_back(SingleNote(layer));
    float sequenceEnd = 0;
    for (const ChordSequence& seq : recipe.sequences) {
        ExpandSequence(seq, plan.voices);
        sequenceEnd = std::max(sequenceEnd, seq.start + seq.length());
    }
    float length = recipe.length;
    // A loop ends with its last step and not with the release, whose tail wraps to the start. A
    // one-shot runs until its last voice has died away.
    if (length <= 0) {
        if (recipe.loop)
            length = sequenceEnd;
        else
            for (const Voice& voice : plan.voices) length = std::max(length, voice.layer.end());
    }
    plan.frames = static_cast<size_t>(std::lround(length * static_cast<float>(recipe.sampleRate)));
    return plan;
}

}  // namespace

size_t RecipeFrames(const SoundRecipe& recipe) { return MakePlan(recipe).frames; }

std::optional<AudioClip> Synthesize(const SoundRecipe& recipe, std::string& error) {
    std::optional<std::vector<int16_t>> samples = SynthesizeSamples(recipe, error);
    if (!samples) return std::nullopt;
    return AudioClip(recipe.name, recipe.sampleRate, 1, std::move(*samples));
}

// Returns nothing and fills error when the plan has no frames or the mix is too quiet to scale.
// The odd multiplier gives each voice a different seed, so layered noises do not repeat one
// another.
std::optional<std::vector<int16_t>> SynthesizeSamples(const SoundRecipe& recipe, std::string& error) {
    error.clear();
    const Plan plan = MakePlan(recipe);
    const std::vector<Voice>& voices = plan.voices;
    const size_t frames = plan.frames;
    const float rate = static_cast<float>(recipe.sampleRate);
    if (frames == 0) {
        error = "sound '" + recipe.name + "' has no length";
        return std::nullopt;
    }
    std::vector<float> mix(frames, 0.0f);
    for (size_t i = 0; i < voices.size(); ++i)
        RenderVoice(voices[i], recipe.pitch, rate, recipe.seed + static_cast<uint32_t>(i) * 2654435761u, recipe.loop,
                    mix);

    if (!recipe.loop) {
        // At 22050 Hz this is 66 samples, the very last of which becomes 0. Loops skip it because
        // a fade would be heard at the join.
        const size_t fade = std::min(frames, static_cast<size_t>(kEdgeFadeSeconds * rate));
        for (size_t i = 0; i < fade; ++i) mix[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float loudest = 0;
    for (float s : mix) loudest = std::max(loudest, std::fabs(s));
    // Guards the division below, and keeps a nearly silent mix from being blown up to full level.
    if (!(loudest > 1e-5f) || !std::isfinite(loudest)) {
        error = "sound '" + recipe.name + "' is silent";
        return std::nullopt;
    }
    // Scaling to the loudest sample means gain only sets the balance between layers; the clip's
    // own level comes from peak.
    const float scale = recipe.peak * 32767.0f / loudest;
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] =
            static_cast<int16_t>(std::clamp(mix[i] * scale + (mix[i] < 0 ? -0.5f : 0.5f), -32767.0f, 32767.0f));
    return samples;
}

}  // namespace vornith::engine
