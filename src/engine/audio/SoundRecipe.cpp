/*
 * Turns the JSON sounds document into a flat list of recipes, with a line of text for each thing
 * it refuses. ParseSoundRecipes checks the document itself, then hands each sound to ParseSound,
 * which gathers layers and sequences into a base recipe and emits either that or a run of numbered
 * variants. The small readers throw RecipeError at the first bad value, and the catch sits around
 * one sound, so the rest of the list goes on. The synthesiser divides by several of these values,
 * so their lower bounds matter there too.
 */
#include "engine/audio/SoundRecipe.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

namespace vornith::engine {

namespace {

using nlohmann::json;

// Bounds that keep a recipe's clip short enough to build at start-up.
constexpr float kMaxSeconds = 60;
// Counted after "repeat" has been expanded, so nine layers repeated 64 times (576) are too many.
constexpr size_t kMaxLayers = 512;

// The only exception type the catches below handle. That is why each reader tests the JSON type
// before calling get: the library's own type error would pass through them and end the whole
// parse.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Refuses keys outside the allowed list, so a misspelt "atack" is reported instead of quietly
// leaving the default in place. It also establishes that the value is an object, which the lookups
// that follow rely on.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const char* what) {
    if (!object.is_object()) throw RecipeError(std::string(what) + " must be an object");
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* name : allowed) known = known || key == name;
        if (!known) throw RecipeError(std::string("unknown key '") + key + "' in " + what);
    }
}

// The fallback is returned as it is, without a range check; only a value present in the document
// has to lie within lo and hi, both included.
float Number(const json& object, const char* key, float fallback, float lo, float hi) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) throw RecipeError(std::string("'") + key + "' must be a number");
    const double value = it->get<double>();
    // Compared as a double before narrowing, so a huge number is refused here and never reaches
    // the float conversion. The negated form would turn away a NaN as well.
    if (!(value >= lo && value <= hi))
        throw RecipeError(std::string("'") + key + "' must be between " + std::to_string(lo) + " and " +
                          std::to_string(hi));
    return static_cast<float>(value);
}

// Accepts only numbers written as integers: 3 passes, 3.0 does not. The range is checked on the
// wide type, so the cast to int cannot lose anything.
int Integer(const json& object, const char* key, int fallback, int lo, int hi) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number_integer()) throw RecipeError(std::string("'") + key + "' must be a whole number");
    const auto value = it->get<long long>();
    if (value < lo || value > hi)
        throw RecipeError(std::string("'") + key + "' must be between " + std::to_string(lo) + " and " +
                          std::to_string(hi));
    return static_cast<int>(value);
}

std::string Text(const json& object, const char* key, const std::string& fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) throw RecipeError(std::string("'") + key + "' must be text");
    return it->get<std::string>();
}

// A note name wins over the frequency key when both are given. The 20 to 20000 range applies to
// the frequency only: the note "C0", about 16.35 Hz, is accepted here.
float Pitch(const json& object, const char* freqKey, const char* noteKey, float fallback) {
    if (object.contains(noteKey)) {
        const std::string note = Text(object, noteKey, "");
        const float f = NoteFrequency(note);
        if (f <= 0) throw RecipeError("'" + note + "' is not a note name");
        return f;
    }
    return Number(object, freqKey, fallback, 20, 20000);
}

Waveform ParseWave(const std::string& name) {
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "saw") return Waveform::Saw;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "noise") return Waveform::Noise;
    throw RecipeError("unknown wave '" + name + "' (sine, square, saw, triangle or noise)");
}

FilterType ParseFilter(const std::string& name) {
    if (name == "none") return FilterType::None;
    if (name == "lowpass") return FilterType::LowPass;
    if (name == "highpass") return FilterType::HighPass;
    if (name == "bandpass") return FilterType::BandPass;
    throw RecipeError("unknown filter '" + name + "' (none, lowpass, highpass or bandpass)");
}

// The parts of a layer a sequence voice shares: sound, envelope, modulation and filter.
void ParseTimbre(const json& o, SoundLayer& layer) {
    layer.wave = ParseWave(Text(o, "wave", "sine"));
    layer.gain = Number(o, "gain", 1, 0, 4);
    // The fallbacks taken from the layer itself are the defaults in SoundLayer and Envelope, so
    // those are changed in the header and not here.
    layer.envelope.attack = Number(o, "attack", layer.envelope.attack, 0, kMaxSeconds);
    layer.envelope.decay = Number(o, "decay", layer.envelope.decay, 0, kMaxSeconds);
    layer.envelope.sustain = Number(o, "sustain", layer.envelope.sustain, 0, 1);
    layer.envelope.release = Number(o, "release", layer.envelope.release, 0, kMaxSeconds);
    layer.vibratoRate = Number(o, "vibratoRate", 0, 0, 100);
    layer.vibratoDepth = Number(o, "vibratoDepth", 0, 0, 24);
    layer.tremoloRate = Number(o, "tremoloRate", 0, 0, 100);
    layer.tremoloDepth = Number(o, "tremoloDepth", 0, 0, 1);
    layer.filter = ParseFilter(Text(o, "filter", "none"));
    layer.cutoff = Number(o, "cutoff", layer.cutoff, 20, 20000);
    layer.cutoffTo = Number(o, "cutoffTo", 0, 0, 20000);
    // The range above has to start at 0 because 0 means no sweep. This closes the gap it leaves,
    // so a cutoffTo of 10 is an error.
    if (layer.cutoffTo > 0 && layer.cutoffTo < 20) throw RecipeError("'cutoffTo' must be 0 (no sweep) or at least 20");
    // The lower bound keeps the filter's division by twice this value finite.
    layer.resonance = Number(o, "resonance", layer.resonance, 0.1f, 20);
}

constexpr std::initializer_list<const char*> kTimbreKeys = {
    "wave",         "gain",        "attack",       "decay",  "sustain", "release",  "vibratoRate",
    "vibratoDepth", "tremoloRate", "tremoloDepth", "filter", "cutoff",  "cutoffTo", "resonance"};

// A layer object; "repeat" and "every" turn it into several evenly spaced copies, each "repeatPitch"
// times the pitch of the one before.
void ParseLayer(const json& o, std::vector<SoundLayer>& out) {
    // A layer takes the timbre keys plus its own, and the joined list is built at run time, so it
    // is checked here and not through CheckKeys, which wants an initializer list.
    std::vector<const char*> keys(kTimbreKeys);
    for (const char* k :
         {"freq", "note", "sweepTo", "sweepToNote", "sweepTime", "start", "duration", "repeat", "every", "repeatPitch"})
        keys.push_back(k);
    for (const auto& [key, value] : o.items()) {
        bool known = false;
        for (const char* name : keys) known = known || key == name;
        if (!known) throw RecipeError("unknown key '" + key + "' in a layer");
    }
    SoundLayer layer;
    ParseTimbre(o, layer);
    layer.frequency = Pitch(o, "freq", "note", 440);
    // The empty frequency key is never looked up, since Pitch goes by the note once that key is
    // present. A note also passes the check below, so a sweepToNote of "C0" is refused although
    // "note" would take it.
    layer.sweepTo = o.contains("sweepToNote") ? Pitch(o, "", "sweepToNote", 0) : Number(o, "sweepTo", 0, 0, 20000);
    if (layer.sweepTo > 0 && layer.sweepTo < 20) throw RecipeError("'sweepTo' must be 0 (no sweep) or at least 20");
    layer.sweepTime = Number(o, "sweepTime", 0, 0, kMaxSeconds);
    layer.start = Number(o, "start", 0, 0, kMaxSeconds);
    layer.duration = Number(o, "duration", 0.1f, 0, kMaxSeconds);
    const int repeat = Integer(o, "repeat", 1, 1, 64);
    const float every = Number(o, "every", 0, 0, kMaxSeconds);
    const float repeatPitch = Number(o, "repeatPitch", 1, 0.1f, 10);
    // Without a spacing all the copies would start at the same moment and merely pile up.
    if (repeat > 1 && every <= 0) throw RecipeError("a repeated layer needs 'every'");
    for (int i = 0; i < repeat; ++i) {
        SoundLayer copy = layer;
        // Copy i is scaled by repeatPitch to the power i. With freq 440, every 0.2, repeat 3 and
        // repeatPitch 2 the copies start at 0, 0.2 and 0.4 s and sound at 440, 880 and 1760 Hz.
        // The sweep target is scaled as well, so each copy glides over the same interval.
        const float scale = std::pow(repeatPitch, static_cast<float>(i));
        copy.start += every * static_cast<float>(i);
        copy.frequency *= scale;
        copy.sweepTo *= scale;
        // Tested per copy and with the release included, because later copies end later than the
        // layer as written.
        if (copy.end() > kMaxSeconds) throw RecipeError("a layer ends after " + std::to_string(kMaxSeconds) + " s");
        out.push_back(copy);
    }
}

// "A2 C3 E3" is a chord, "-" a rest.
std::vector<float> ParseStep(const std::string& text) {
    std::vector<float> notes;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string note = text.substr(at, end - at);
        at = end;
        // Trailing spaces leave an empty note, which is skipped. A "-" adds nothing wherever it
        // stands, so "A2 - E3" is a chord of two notes, and a text with no notes at all gives the
        // empty list that counts as a rest.
        if (note.empty() || note == "-") continue;
        const float f = NoteFrequency(note);
        if (f <= 0) throw RecipeError("'" + note + "' is not a note name");
        notes.push_back(f);
    }
    if (notes.size() > kMaxChordNotes)
        throw RecipeError("a chord has more than " + std::to_string(kMaxChordNotes) + " notes");
    return notes;
}

// Reads one sequence; tempo and step length have lower bounds above zero because the timing
// divides by the one and multiplies by the other. At 90 bpm a step of 4 beats lasts about 2.67 s,
// so 8 steps played once take about 21.3 s.
ChordSequence ParseSequence(const json& o) {
    CheckKeys(o, {"bpm", "start", "stepBeats", "hitBeats", "gate", "repeat", "steps", "voice"}, "a sequence");
    ChordSequence seq;
    seq.bpm = Number(o, "bpm", seq.bpm, 20, 400);
    seq.start = Number(o, "start", 0, 0, kMaxSeconds);
    seq.stepBeats = Number(o, "stepBeats", seq.stepBeats, 0.0625f, 64);
    seq.hitBeats = Number(o, "hitBeats", 0, 0, 64);
    seq.gate = Number(o, "gate", seq.gate, 0.01f, 1);
    seq.repeat = Integer(o, "repeat", 1, 1, 64);
    const auto steps = o.find("steps");
    if (steps == o.end() || !steps->is_array() || steps->empty() || steps->size() > 256)
        throw RecipeError("a sequence needs 'steps': a list of 1 to 256 chords");
    for (const json& step : *steps) {
        if (!step.is_string()) throw RecipeError("a step is a text of note names, such as \"A2 C3 E3\" or \"-\"");
        seq.steps.push_back(ParseStep(step.get<std::string>()));
    }
    const auto voice = o.find("voice");
    if (voice != o.end()) {
        // The voice takes timbre keys only: "freq" or "start" here is an error, since pitch and
        // timing come from the steps.
        CheckKeys(*voice, kTimbreKeys, "a sequence voice");
        ParseTimbre(*voice, seq.voice);
    }
    if (seq.start + seq.length() > kMaxSeconds)
        throw RecipeError("a sequence runs past " + std::to_string(kMaxSeconds) + " s");
    return seq;
}

// 32-bit FNV-1a, so the same name gives the same noise on every run. Zero is replaced by 1 because
// the noise generator never leaves a zero state.
uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash ? hash : 1;
}

// Appends one recipe, or one per variant, to out. Everything that can be refused is read before
// the first push, so a sound that throws adds nothing.
void ParseSound(const json& o, int iDefaultRate, std::vector<SoundRecipe>& out) {
    CheckKeys(o, {"name", "variants", "peak", "pitch", "loop", "length", "sampleRate", "layers", "sequences"},
              "a sound");
    SoundRecipe base;
    base.name = Text(o, "name", "");
    if (!IsValidSoundName(base.name)) throw RecipeError("a sound needs a 'name' of letters, digits, '_' or '-'");
    base.sampleRate = Integer(o, "sampleRate", iDefaultRate, 8000, 48000);
    base.peak = Number(o, "peak", base.peak, 0.01f, 1);
    base.pitch = Number(o, "pitch", 1, 0.05f, 20);
    // The contains test must come first: operator[] on a const object requires the key to exist.
    if (o.contains("loop") && !o["loop"].is_boolean()) throw RecipeError("'loop' must be true or false");
    base.loop = o.value("loop", false);
    base.length = Number(o, "length", 0, 0, kMaxSeconds);
    if (const auto layers = o.find("layers"); layers != o.end()) {
        if (!layers->is_array()) throw RecipeError("'layers' must be a list");
        for (const json& layer : *layers) {
            if (!layer.is_object()) throw RecipeError("a layer must be an object");
            ParseLayer(layer, base.layers);
        }
    }
    if (const auto sequences = o.find("sequences"); sequences != o.end()) {
        if (!sequences->is_array()) throw RecipeError("'sequences' must be a list");
        for (const json& seq : *sequences) base.sequences.push_back(ParseSequence(seq));
    }
    if (base.layers.empty() && base.sequences.empty()) throw RecipeError("a sound needs 'layers' or 'sequences'");
    if (base.layers.size() > kMaxLayers) throw RecipeError("too many layers");
    // Layers do not set the length of a loop, so a loop made of layers alone would come out with
    // no frames.
    if (base.loop && base.length <= 0 && base.sequences.empty())
        throw RecipeError("a loop needs a 'length' or a sequence to set it");

    const auto variants = o.find("variants");
    if (variants == o.end()) {
        base.seed = Fnv1a(base.name);
        out.push_back(std::move(base));
        return;
    }
    CheckKeys(*variants, {"from", "to", "digits", "pitchStep"}, "'variants'");
    const int from = Integer(*variants, "from", 1, 0, 99);
    // The lower limit is "from", so the range cannot run backwards, and leaving "to" out gives a
    // single variant.
    const int to = Integer(*variants, "to", from, from, 99);
    const int digits = Integer(*variants, "digits", 1, 1, 2);
    const float pitchStep = Number(*variants, "pitchStep", 0.04f, 0, 0.5f);
    // The steps are centred on the middle number, so the set as a whole keeps the base pitch. From
    // 1 to 3 with a pitchStep of 0.05 the factors are 0.95, 1 and 1.05.
    const float middle = static_cast<float>(from + to) / 2.0f;
    for (int n = from; n <= to; ++n) {
        SoundRecipe variant = base;
        const std::string number = std::to_string(n);
        variant.name += (digits == 2 && n < 10 ? "0" : "") + number;
        variant.pitch *= 1.0f + pitchStep * (static_cast<float>(n) - middle);
        // Hashed from the finished name, number included, which is what gives each variant its own
        // noise.
        variant.seed = Fnv1a(variant.name);
        out.push_back(std::move(variant));
    }
}

}  // namespace

// Works by semitone number, with A4 as 69: octave 4 gives 5 * 12 and A adds 9, and 69 is 440 Hz. A
// real note is always above zero, so 0 is free to mean "not a note".
float NoteFrequency(std::string_view note) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // The longest form is letter, accidental, minus sign and digit, as in "C#-1".
    if (note.size() < 2 || note.size() > 4) return 0;
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    size_t at = 1;
    // The accidental may leave the 0 to 11 range and needs no wrapping: "Cb4" becomes 59, the same
    // as B3, and "B#3" becomes 60, the same as C4.
    if (note[at] == '#') {
        ++semitone;
        ++at;
    } else if (note[at] == 'b') {
        --semitone;
        ++at;
    }
    if (at >= note.size()) return 0;
    bool negative = false;
    if (note[at] == '-') {
        negative = true;
        ++at;
    }
    // Exactly one digit must be left, so "A10" and "A4x" are refused.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '9') return 0;
    const int octave = (negative ? -1 : 1) * (note[at] - '0');
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

bool IsValidSoundName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

RecipeParseResult ParseSoundRecipes(std::string_view text) {
    RecipeParseResult result;
    // With exceptions switched off, bad JSON comes back as a discarded value and is reported like
    // any other error.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.errors.push_back("sounds: not a JSON object");
        return result;
    }
    int rate = 22050;
    try {
        CheckKeys(doc, {"sampleRate", "sounds"}, "the sounds document");
        rate = Integer(doc, "sampleRate", rate, 8000, 48000);
        if (!doc.contains("sounds") || !doc["sounds"].is_array()) throw RecipeError("'sounds' must be a list");
    } catch (const RecipeError& e) {
        result.errors.push_back(std::string("sounds: ") + e.what());
        return result;
    }
    std::set<std::string, std::less<>> names;
    const json& sounds = doc["sounds"];
    for (size_t i = 0; i < sounds.size(); ++i) {
        const json& sound = sounds[i];
        // A sound without a usable name is reported by its place in the list, counted from 1.
        const std::string label = sound.is_object() && sound.contains("name") && sound["name"].is_string()
                                      ? sound["name"].get<std::string>()
                                      : fmt::format("#{}", i + 1);
        std::vector<SoundRecipe> made;
        try {
            if (!sound.is_object()) throw RecipeError("a sound must be an object");
            ParseSound(sound, rate, made);
        } catch (const RecipeError& e) {
            result.errors.push_back("sound '" + label + "': " + e.what());
            continue;
        }
        for (SoundRecipe& recipe : made) {
            // Checked on finished names, so a plain "hit2" can clash with a variant of "hit". The
            // first one stays, and only the clashing recipe is dropped, not its sibling variants.
            if (!names.insert(recipe.name).second) {
                result.errors.push_back("sound '" + recipe.name + "': the name is used twice");
                continue;
            }
            result.recipes.push_back(std::move(recipe));
        }
    }
    return result;
}

}  // namespace vornith::engine
