// A clip's recipe: the notes and sound settings from which ClipSynth makes an AudioClip.
// Read from JSON by readClipRecipe, which checks every field once; ClipLibrary owns the results.
//
// JSON form of one recipe (times of notes in beats at `tempo`; 60 beats a minute = seconds):
//   { "tempo": 120, "length": 32, "loop": true, "gain": 0.8, "seed": 7,
//     "layers": [ { "osc": "square", "gain": 0.3, "lowpass": 3000, "detune": 8,
//                   "env": { "attack": 0.01, "decay": 0.1, "sustain": 0.6, "release": 0.2 },
//                   "seq": "C4:1 E4:0.5 - G4+B4:2@0.7 x:0.5", "start": 0, "repeat": 2,
//                   "notes": [ { "start": 0, "length": 1, "note": "C5", "slide": 12 } ] } ] }
// A "seq" token is PITCH[:BEATS][@GAIN]: a note name (A4 is 440 Hz), a chord "C4+E4+G4", a rest
// "-" or a hit "x" at the layer's "freq"; tokens follow one another from "start".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A recipe that cannot be used: `where` is the JSON pointer of the bad value, `what` the problem.
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string where, const std::string& what)
        : std::runtime_error(what), where_(std::move(where)) {}
    const std::string& where() const { return where_; }

private:
    std::string where_;
};

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level at the note's start
    float decay = 0.0f;     // seconds from full level down to `sustain`
    float sustain = 1.0f;   // level held until the note ends, 0..1
    float release = 0.05f;  // seconds from the held level to silence after the note ends
};

struct RecipeNote {
    double start = 0.0;              // beats from the clip's start
    double length = 1.0;             // beats until the note is released
    std::vector<float> frequencies;  // Hz; several for a chord
    float gain = 1.0f;               // factor on the layer's gain
    float slide = 0.0f;              // semitones the pitch glides over the note's length
};

struct RecipeLayer {
    Waveform osc = Waveform::Sine;
    float gain = 1.0f;           // linear factor
    Envelope env;                // shared by every note of the layer
    float lowpass = 0.0f;        // Hz cutoff of a 12 dB/octave low-pass; 0 is none
    float lowpassTo = 0.0f;      // Hz the low-pass sweeps to by the clip's end; 0 holds `lowpass`
    float highpass = 0.0f;       // Hz cutoff of a 12 dB/octave high-pass; 0 is none
    float detune = 0.0f;         // cents between two oscillators per note; 0 is one oscillator
    float tremoloRate = 0.0f;    // Hz of the level's wobble
    float tremoloDepth = 0.0f;   // 0..1: how far the wobble dips the level
    std::vector<RecipeNote> notes;
};

struct ClipRecipe {
    double tempo = 60.0;          // beats per minute
    double length = 0.0;          // beats; 0 ends after the last release (one-shots only)
    bool loop = false;            // repeats seamlessly: sound past `length` wraps to the start
    float gain = 1.0f;            // linear factor on the sum of the layers
    unsigned seed = 1;            // of the noise oscillator
    std::vector<RecipeLayer> layers;

    double secondsPerBeat() const { return 60.0 / tempo; }
    // Seconds of oscillator time of every note added up: what the time to make the clip grows with.
    double voiceSeconds() const;
};

inline constexpr double kMaxClipSeconds = 30.0;    // longest clip a recipe may make
inline constexpr std::size_t kMaxClipNotes = 16384;  // notes of all layers of one clip
inline constexpr double kMaxVoiceSeconds = 600.0;       // voiceSeconds() of one clip
inline constexpr double kMaxFileVoiceSeconds = 3000.0;  // voiceSeconds() of every clip of one file

// Reads and checks the recipe at JSON pointer `where`; throws RecipeError at the first problem.
ClipRecipe readClipRecipe(const nlohmann::json& recipe, const std::string& where);

// Frequency in Hz of a note name such as "A4" (440), "C#5", "Bb2"; nothing if it is not one.
std::optional<float> noteFrequency(std::string_view name);

}  // namespace eng
