#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornith::engine {

constexpr size_t kMaxChordNotes = 8;

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

// Attack to full level, decay to the sustain level while the note is held, release to silence after.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;  // 0..1
    float release = 0.05f;
};

// One oscillator or noise source with its envelope, pitch sweep, modulation and filter.
struct SoundLayer {
    Waveform wave = Waveform::Sine;
    float frequency = 440;  // Hz at the start
    float sweepTo = 0;      // Hz reached at the end of the sweep; 0 keeps the pitch
    float sweepTime = 0;    // seconds; 0 sweeps over the whole layer
    float start = 0;        // seconds into the clip
    float duration = 0.1f;  // seconds held before the release
    float gain = 1;
    Envelope envelope;
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // semitones
    float tremoloRate = 0;   // Hz
    float tremoloDepth = 0;  // 0..1
    FilterType filter = FilterType::None;
    float cutoff = 1000;  // Hz
    float cutoffTo = 0;   // Hz at the end of the layer; 0 keeps the cutoff
    float resonance = 0.707f;
    float end() const { return start + duration + envelope.release; }
};

// Chords (or single notes) played one step after another by one voice; a step may retrigger.
struct ChordSequence {
    float bpm = 90;
    float start = 0;
    float stepBeats = 4;  // length of a step
    float hitBeats = 0;   // retrigger interval inside a step; 0 plays once per step
    float gate = 0.9f;    // share of a hit that the notes are held
    int repeat = 1;
    std::vector<std::vector<float>> steps;  // frequencies per step (up to kMaxChordNotes); an empty step rests
    SoundLayer voice;                       // wave, envelope, gain, filter; frequency and timing come from the steps
    float length() const { return static_cast<float>(repeat * steps.size()) * stepBeats * 60.0f / bpm; }
};

// How one named clip is made. Loops wrap release tails round to the start so they join without a seam.
struct SoundRecipe {
    std::string name;
    int sampleRate = 22050;
    float peak = 0.5f;  // the loudest sample after normalising, 0..1
    float pitch = 1;    // scales every frequency (variants of one recipe differ by it)
    bool loop = false;
    float length = 0;   // seconds; 0 ends with the last layer (loops: the last sequence)
    uint32_t seed = 1;  // noise; derived from the name
    std::vector<SoundLayer> layers;
    std::vector<ChordSequence> sequences;
};

struct RecipeParseResult {
    std::vector<SoundRecipe> recipes;
    std::vector<std::string> errors;  // one line per rejected recipe, or one for an unreadable document
};

// Parses the sounds document:
//   { "sampleRate": 22050, "sounds": [ { "name": "click", "peak": 0.4, "layers": [ {...} ] }, ... ] }
// A sound with "variants": { "from": 1, "to": 3, "digits": 2, "pitchStep": 0.05 } becomes one recipe per
// number, named prefix + number ("fire_impact_01"), each a little higher in pitch and with its own noise.
// A broken sound is skipped with a line in errors; the others still load.
RecipeParseResult ParseSoundRecipes(std::string_view json);

// Frequency of a note name such as "A4" (440 Hz), "C#3" or "Bb2"; 0 when it is not one.
float NoteFrequency(std::string_view note);

// Clip names are plain words, so they can double as file names.
bool IsValidSoundName(std::string_view name);

}  // namespace vornith::engine
