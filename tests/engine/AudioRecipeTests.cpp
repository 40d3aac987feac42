/*
 * Tests the way from a JSON sound description to samples. ParseSoundRecipes turns the text into
 * recipes and a list of errors, and Synthesize renders one recipe to a clip. OnlyRecipe and Render
 * wrap these two steps and record a failure if either goes wrong; Rms and Crossings then measure
 * loudness and pitch, so the tests compare properties of the sound with the numbers in the recipe.
 * The remaining tests look at error messages, variant names and note frequencies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"

using namespace vornith::engine;

namespace {

// On failure it returns an empty clip in place of reading a missing one, so the calling test goes
// on and reports its own checks too.
AudioClip Render(const SoundRecipe& recipe) {
    std::string error;
    auto clip = Synthesize(recipe, error);
    EXPECT_TRUE(clip) << error;
    return clip ? std::move(*clip) : AudioClip("none", 1000, 1, {});
}

// For documents with exactly one sound. If none was parsed, a default recipe keeps the caller from
// reading past the end.
SoundRecipe OnlyRecipe(const std::string& json) {
    RecipeParseResult parsed = ParseSoundRecipes(json);
    EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors[0]);
    EXPECT_EQ(parsed.recipes.size(), 1u);
    return parsed.recipes.empty() ? SoundRecipe{} : parsed.recipes[0];
}

// Root mean square of the samples in [from, to) as a share of full scale, 0 to about 1. The end is
// cut to the clip's length, and an empty range gives 0 instead of a division by zero.
double Rms(std::span<const int16_t> samples, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    double sum = 0;
    // Summed as double, since the squares of a few loud samples would already overflow an int.
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32767.0 : 0.0;
}

// Sign changes per second in [from, to): twice the frequency of a plain tone.
double Crossings(std::span<const int16_t> s, size_t from, size_t to, int rate) {
    int n = 0;
    // Zero counts as positive, so a sample of exactly 0 between two positive ones is not a
    // crossing.
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n * static_cast<double>(rate) / static_cast<double>(to - from);
}

// Brings together the five waveforms, the three filters, sweeps, vibrato, tremolo and repeats, so
// the comparison below covers them in one recipe.
const char* kEveryFeature = R"({"sounds": [{"name": "everything", "peak": 0.6, "layers": [
    {"wave": "sine", "note": "A4", "duration": 0.2, "vibratoRate": 6, "vibratoDepth": 0.5},
    {"wave": "square", "freq": 220, "sweepTo": 110, "duration": 0.1, "gain": 0.5, "filter": "lowpass", "cutoff": 800},
    {"wave": "saw", "freq": 330, "start": 0.1, "duration": 0.1, "filter": "bandpass", "cutoff": 1000, "cutoffTo": 3000},
    {"wave": "triangle", "freq": 660, "duration": 0.05, "repeat": 3, "every": 0.05, "repeatPitch": 1.5},
    {"wave": "noise", "duration": 0.1, "filter": "highpass", "cutoff": 3000, "tremoloRate": 10, "tremoloDepth": 0.5}]}]})";

TEST(SoundRecipe, SameRecipeGivesTheSameSamples) {
    const SoundRecipe recipe = OnlyRecipe(kEveryFeature);
    const AudioClip first = Render(recipe);
    const AudioClip second = Render(recipe);
    // Must hold before std::equal, which reads as many samples from the second clip as the first
    // one has.
    ASSERT_EQ(first.samples().size(), second.samples().size());
    // Holds for the noise layer too, so its random values must be the same on each render.
    EXPECT_TRUE(std::equal(first.samples().begin(), first.samples().end(), second.samples().begin()));
    EXPECT_EQ(first.channels(), 1);
    EXPECT_EQ(first.sampleRate(), 22050);
}

TEST(SoundRecipe, EveryWaveformSoundsAndIsNormalisedToItsPeak) {
    for (const char* wave : {"sine", "square", "saw", "triangle", "noise"}) {
        SCOPED_TRACE(wave);
        // The same recipe serves the five waves; a frequency is accepted for noise as well.
        const std::string json = std::string(R"({"sounds": [{"name": "w", "peak": 0.5, "layers": [{"wave": ")") + wave +
                                 R"(", "freq": 300, "duration": 0.2, "attack": 0.01, "sustain": 1}]}]})";
        const AudioClip clip = Render(OnlyRecipe(json));
        EXPECT_GT(Rms(clip.samples()), 0.1);
        int16_t loudest = 0;
        for (int16_t s : clip.samples()) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(s)));
        // A peak of 0.5 puts the loudest sample near 16384, whatever the waveform.
        EXPECT_NEAR(loudest / 32767.0, 0.5, 0.01);
        // 0.2 seconds held and 0.05 of release make 0.25.
        EXPECT_NEAR(clip.length(), 0.25f, 0.001f) << "held time plus the default release";
    }
}

TEST(SoundRecipe, PitchSweepMovesTheTone) {
    const AudioClip clip = Render(OnlyRecipe(
        R"({"sounds": [{"name": "sweep", "layers": [{"wave": "sine", "freq": 2000, "sweepTo": 250, "duration": 1, "attack": 0, "sustain": 1, "release": 0}]}]})"));
    const int rate = clip.sampleRate();
    // Two sign changes make one cycle, so half the crossings is the frequency in Hz. 2000 to 250
    // is three octaves: if they pass evenly, the tone is near 1800 Hz in the middle of the first
    // tenth of a second and near 277 Hz in the middle of the last.
    const double early = Crossings(clip.samples(), 0, rate / 10, rate) / 2;
    const double late = Crossings(clip.samples(), rate * 9 / 10, static_cast<size_t>(rate) - 100, rate) / 2;
    EXPECT_NEAR(early, 1800, 250);
    EXPECT_NEAR(late, 280, 60);
}

TEST(SoundRecipe, EnvelopeShapesTheLevel) {
    const AudioClip clip = Render(OnlyRecipe(
        R"({"sounds": [{"name": "adsr", "layers": [{"wave": "sine", "freq": 500, "duration": 0.6, "attack": 0.1, "decay": 0.2, "sustain": 0.25, "release": 0.3}]}]})"));
    const size_t r = static_cast<size_t>(clip.sampleRate());
    // The attack ends at 0.1 seconds, the decay at 0.3, the held part at 0.6 and the release at
    // 0.9. The windows are 0 to 0.05, 0.1 to 0.12, 0.4 to 0.6 and 0.85 to the end, one in each
    // phase.
    const double attack = Rms(clip.samples(), 0, r / 20), peak = Rms(clip.samples(), r / 10, r / 10 + r / 50);
    const double sustain = Rms(clip.samples(), r * 4 / 10, r * 6 / 10), tail = Rms(clip.samples(), r * 85 / 100);
    EXPECT_LT(attack, peak);
    // The peak window already lies in the decay and reads slightly below the true peak, which the
    // tolerance allows for.
    EXPECT_NEAR(sustain / peak, 0.25, 0.05);
    EXPECT_LT(tail, sustain);
}

TEST(SoundRecipe, ChordSequenceLoopsWithoutASeam) {
    const SoundRecipe recipe = OnlyRecipe(R"({"sounds": [{"name": "loop", "loop": true, "sequences": [
        {"bpm": 120, "stepBeats": 2, "steps": ["A3 C4 E4", "-", "F3 A3 C4", "G3 B3 D4"],
         "voice": {"wave": "triangle", "attack": 0.05, "sustain": 0.6, "release": 0.8}}]}]})");
    const AudioClip clip = Render(recipe);
    // At 120 bpm a beat lasts 0.5 seconds, so a step lasts 1. In a loop the release of 0.8 adds no
    // length.
    EXPECT_NEAR(clip.length(), 4.0f, 0.001f) << "4 steps of 2 beats at 120 bpm";
    const size_t r = static_cast<size_t>(clip.sampleRate());
    // From 1.1 to 1.2 seconds the second step, "-", is running and starts no chord of its own.
    EXPECT_GT(Rms(clip.samples(), r + r / 10, r + r / 5), 0.01) << "the first chord's release runs into the rest";
    EXPECT_GT(Rms(clip.samples(), 0, r / 50), 0.005) << "the last chord's release wraps round to the start";
}

TEST(SoundRecipe, VariantsAreNamedAndDiffer) {
    const RecipeParseResult parsed = ParseSoundRecipes(R"({"sounds": [
        {"name": "hit_", "variants": {"from": 1, "to": 3, "digits": 2}, "layers": [{"wave": "noise", "duration": 0.05}]},
        {"name": "ouch_", "variants": {"from": 0, "to": 5}, "layers": [{"wave": "sine", "duration": 0.05}]}]})");
    ASSERT_TRUE(parsed.errors.empty());
    std::vector<std::string> names;
    for (const SoundRecipe& r : parsed.recipes) names.push_back(r.name);
    // "digits" pads with zeros, hence hit_01 but ouch_0. The recipes come in document order, with
    // the variants in place.
    EXPECT_EQ(names, (std::vector<std::string>{"hit_01", "hit_02", "hit_03", "ouch_0", "ouch_1", "ouch_2", "ouch_3",
                                               "ouch_4", "ouch_5"}));
    const AudioClip a = Render(parsed.recipes[0]), b = Render(parsed.recipes[1]);
    EXPECT_FALSE(std::equal(a.samples().begin(), a.samples().end(), b.samples().begin()));
    // Index 3 is ouch_0 and index 8 is ouch_5; the pitch is higher for the last variant than for
    // the first.
    EXPECT_LT(parsed.recipes[3].pitch, parsed.recipes[8].pitch);
}

// Each broken sound stands in front of a good one. Exactly one error and one recipe show that the
// parser reports the fault once and goes on.
TEST(SoundRecipe, BrokenSoundsAreReportedAndTheRestStillLoads) {
    struct Case {
        const char* sound;
        const char* says;
    };
    // The cases cover unknown keys and values, wrong types, numbers out of range, missing parts
    // and an entry that is no object at all. A name with path characters gets the same message as
    // a missing name.
    const Case cases[] = {
        {R"({"name": "a", "layers": [{"wave": "sine", "durashun": 1}]})", "unknown key 'durashun'"},
        {R"({"name": "a", "layers": [{"wave": "kazoo"}]})", "unknown wave"},
        {R"({"name": "a", "layers": [{"note": "H9"}]})", "not a note name"},
        {R"({"name": "a", "layers": [{"freq": "loud"}]})", "must be a number"},
        {R"({"name": "a", "layers": [{"gain": 40}]})", "'gain' must be between"},
        {R"({"name": "a", "layers": [{"duration": 1e9}]})", "'duration' must be between"},
        {R"({"name": "a"})", "needs 'layers' or 'sequences'"},
        {R"({"name": "../etc/passwd", "layers": [{}]})", "needs a 'name'"},
        {R"({"layers": [{}]})", "needs a 'name'"},
        {R"({"name": "a", "loop": true, "layers": [{}]})", "a loop needs"},
        {R"({"name": "a", "layers": [{"repeat": 3}]})", "needs 'every'"},
        {R"({"name": "a", "sequences": [{"steps": ["C4 Q4"]}]})", "not a note name"},
        {R"({"name": "a", "sequences": [{"steps": []}]})", "needs 'steps'"},
        {R"({"name": "a", "sequences": [{"steps": ["C1 D1 E1 F1 G1 A1 B1 C2 D2"]}]})", "more than 8 notes"},
        {R"({"name": "a", "variants": {"from": 3, "to": 1}, "layers": [{}]})", "'to' must be between"},
        {R"("just text")", "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        // A layer with no keys is valid, so defaults fill in its wave, pitch and length.
        const std::string doc = std::string(R"({"sounds": [)") + c.sound + R"(, {"name": "fine", "layers": [{}]}]})";
        const RecipeParseResult parsed = ParseSoundRecipes(doc);
        ASSERT_EQ(parsed.errors.size(), 1u);
        EXPECT_NE(parsed.errors[0].find(c.says), std::string::npos) << parsed.errors[0];
        ASSERT_EQ(parsed.recipes.size(), 1u);
        EXPECT_EQ(parsed.recipes[0].name, "fine");
    }
}

TEST(SoundRecipe, DocumentErrorsAndDuplicateNames) {
    EXPECT_FALSE(ParseSoundRecipes("{ not json").errors.empty());
    EXPECT_FALSE(ParseSoundRecipes(R"({"sounds": 3})").errors.empty());
    EXPECT_FALSE(ParseSoundRecipes(R"({"sounds": [], "extra": 1})").errors.empty());
    // Names are compared after variants are expanded: x_ from 1 to 2 gives x_01 and x_02, and the
    // second sound collides with the latter. Two recipes remain.
    const RecipeParseResult twice = ParseSoundRecipes(
        R"({"sounds": [{"name": "x_", "variants": {"from": 1, "to": 2, "digits": 2}, "layers": [{}]}, {"name": "x_02", "layers": [{}]}]})");
    ASSERT_EQ(twice.errors.size(), 1u);
    EXPECT_NE(twice.errors[0].find("used twice"), std::string::npos);
    EXPECT_EQ(twice.recipes.size(), 2u);
}

TEST(SoundRecipe, SilentRecipeIsRefused) {
    std::string error;
    // A gain of 0 is legal for the parser, so OnlyRecipe passes; the refusal comes from
    // Synthesize. Silence has no loudest sample that could be scaled to the peak.
    EXPECT_FALSE(Synthesize(OnlyRecipe(R"({"sounds": [{"name": "hush", "layers": [{"gain": 0}]}]})"), error));
    EXPECT_NE(error.find("silent"), std::string::npos);
}

TEST(SoundRecipe, NoteNames) {
    // A4 is the reference, and a semitone is a factor of 2^(1/12). C4 lies nine semitones lower,
    // 440 × 2^(-9/12) = 261.63, and A0 four octaves lower, 440 / 16 = 27.5.
    EXPECT_NEAR(NoteFrequency("A4"), 440.0f, 0.01f);
    EXPECT_NEAR(NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(NoteFrequency("C#4"), 277.18f, 0.01f);
    EXPECT_NEAR(NoteFrequency("Bb2"), 116.54f, 0.01f);
    EXPECT_NEAR(NoteFrequency("A0"), 27.5f, 0.01f);
    // 0 marks a name that cannot be read: a missing letter or octave, a letter beyond G, lower
    // case, a second digit, two accidentals or a trailing space.
    for (const char* bad : {"", "A", "H4", "A#", "a4", "A44", "C#b4", "A4 "})
        EXPECT_EQ(NoteFrequency(bad), 0.0f) << bad;
}

}  // namespace
