/*
 * Turns one parsed JSON recipe into a checked ClipRecipe. readClipRecipe walks the clip object,
 * readLayer and readNote fill the levels below it, and readSequence expands the compact "seq" text
 * into the same RecipeNote list that "notes" feeds. Each JSON object is wrapped in a Fields, which
 * rejects unknown members on construction and then hands out range-checked values. The JSON
 * pointer grows with each step down, so the first problem throws a RecipeError naming the exact
 * spot. Limits on the clip as a whole are tested last, once the layers are built.
 */
#include "engine/audio/clip_recipe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <sstream>

namespace eng {

namespace {

using nlohmann::json;

// Being [[noreturn]], it lets functions such as readWaveform and readPitch end in a fail() call
// with no return value after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw RecipeError(where, what); }

// JSON Pointer reserves '/' as separator and '~' as escape, so both are rewritten inside a key:
// "a/b" under "/clips" gives "/clips/a~1b". List indexes pass through here too, as decimal text.
std::string pointerTo(const std::string& where, std::string_view key) {
    std::string out = where + "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// A stream prints 20000.0 as "20000", where std::to_string would give "20000.000000". It keeps six
// significant digits, enough for messages but not for reading the value back.
std::string formatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The members of one JSON object, read by name; a member nobody expects is an error, not a skip.
class Fields {
public:
    // Keeps a reference to `object`, so the JSON must outlive this reader; `known` is used during
    // construction only. The object test comes first because items() on a list would yield its
    // indexes as keys and report a misleading unknown field.
    Fields(const json& object, std::string where, std::initializer_list<std::string_view> known)
        : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) fail(where_, std::string("expected an object, found ") + object_.type_name());
        for (const auto& item : object_.items()) {
            if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
            std::string names;
            for (auto k : known) names += (names.empty() ? "" : ", ") + std::string(k);
            fail(pointerTo(where_, item.key()), "unknown field \"" + item.key() + "\" (expected one of: " + names + ")");
        }
    }

    const std::string& where() const { return where_; }
    std::string at(std::string_view key) const { return pointerTo(where_, key); }
    bool has(const char* key) const { return object_.contains(key); }
    // Throws the JSON library's own exception when the member is absent, not a RecipeError, so
    // test has() first.
    const json& get(const char* key) const { return object_.at(key); }

    // The fallback is returned without a range check. Callers rely on this: "lowpass" allows
    // 20..20000 but falls back to 0, which means no filter and cannot be written explicitly.
    double number(const char* key, double fallback, double lo, double hi) const {
        if (!has(key)) return fallback;
        const json& v = get(key);
        if (!v.is_number()) fail(at(key), std::string("expected a number, found ") + v.type_name());
        const double d = v.get<double>();
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // is rejected as well.
        if (!(d >= lo && d <= hi))
            fail(at(key), formatNumber(d) + " is outside " + formatNumber(lo) + ".." + formatNumber(hi));
        return d;
    }
    float real(const char* key, float fallback, double lo, double hi) const {
        return static_cast<float>(number(key, fallback, lo, hi));
    }
    // The type test goes by how the JSON number is stored, so 2 passes and 2.0 does not. The range
    // check happens in double, which holds every int exactly, and it keeps the cast back within
    // int.
    int integer(const char* key, int fallback, int lo, int hi) const {
        if (has(key) && !get(key).is_number_integer()) fail(at(key), "expected a whole number");
        return static_cast<int>(number(key, fallback, lo, hi));
    }
    bool boolean(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        if (!get(key).is_boolean()) fail(at(key), std::string("expected true or false, found ") + get(key).type_name());
        return get(key).get<bool>();
    }
    // Has no fallback, so the field is required. A missing one is reported at the enclosing
    // object, since there is no value to point at.
    std::string text(const char* key) const {
        if (!has(key)) fail(where_, std::string("missing field \"") + key + "\"");
        if (!get(key).is_string()) fail(at(key), std::string("expected a string, found ") + get(key).type_name());
        return get(key).get<std::string>();
    }

private:
    const json& object_;
    std::string where_;
};

Waveform readWaveform(const Fields& f) {
    const std::string name = f.text("osc");
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "saw") return Waveform::Saw;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "noise") return Waveform::Noise;
    fail(f.at("osc"), "unknown oscillator \"" + name + "\" (expected sine, square, saw, triangle or noise)");
}

// The 20..20000 range applies to plain numbers; a name is bounded by the octaves noteFrequency
// accepts.
float readPitch(const json& v, const std::string& where) {
    if (v.is_number()) {
        const double hz = v.get<double>();
        if (!(hz >= 20.0 && hz <= 20000.0)) fail(where, formatNumber(hz) + " Hz is outside 20..20000");
        return static_cast<float>(hz);
    }
    if (v.is_string()) {
        if (auto hz = noteFrequency(v.get<std::string>())) return *hz;
        fail(where, "unknown note name \"" + v.get<std::string>() + "\"");
    }
    fail(where, std::string("expected a note name or a frequency in Hz, found ") + v.type_name());
}

Envelope readEnvelope(const json& v, const std::string& where) {
    const Fields f(v, where, {"attack", "decay", "sustain", "release"});
    // Starts from the defaults in Envelope and passes each back as its own fallback, so a partial
    // "env" changes just the members it gives.
    Envelope e;
    e.attack = f.real("attack", e.attack, 0.0, 10.0);
    e.decay = f.real("decay", e.decay, 0.0, 10.0);
    e.sustain = f.real("sustain", e.sustain, 0.0, 1.0);
    e.release = f.real("release", e.release, 0.0, 10.0);
    return e;
}

// Succeeds only if the whole text is one finite number: "0.5x" fails because parsing stops early,
// "" because nothing is parsed, and "inf" at isfinite. from_chars ignores the locale, so the
// decimal mark is always a point. Look at `ok` before using the result.
double parseNumber(std::string_view s, bool& ok) {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    ok = ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
    return v;
}

// Expands the "seq" string into notes, laid end to end from beat `start`; returns its length in beats.
double readSequence(const std::string& seq, const std::string& where, double start, float hitFrequency,
                    float slide, std::vector<RecipeNote>& out) {
    std::istringstream in(seq);
    std::string token;
    double beat = start;
    for (int index = 1; in >> token; ++index) {
        const std::string prefix = "token " + std::to_string(index) + " \"" + token + "\": ";
        std::string_view rest(token);
        float gain = 1.0f;
        if (auto at = rest.find('@'); at != std::string_view::npos) {
            bool ok = false;
            gain = static_cast<float>(parseNumber(rest.substr(at + 1), ok));
            if (!ok || gain < 0.0f || gain > 4.0f) fail(where, prefix + "the gain after '@' must be a number in 0..4");
            rest = rest.substr(0, at);
        }
        double beats = 1.0;
        if (auto colon = rest.find(':'); colon != std::string_view::npos) {
            bool ok = false;
            beats = parseNumber(rest.substr(colon + 1), ok);
            if (!ok || beats <= 0.0 || beats > 1000.0) fail(where, prefix + "the beats after ':' must be a number in (0, 1000]");
            rest = rest.substr(0, colon);
        }
        RecipeNote note{beat, beats, {}, gain, slide};
        // Time advances before the rest test, so a rest adds no note but still delays what
        // follows. From beat 0, "C4:1 E4:0.5 - G4" starts its notes at 0, 1 and 2.5 and returns
        // 3.5.
        beat += beats;
        if (rest == "-") continue;
        if (rest == "x") {
            note.frequencies.push_back(hitFrequency);
        } else {
            // The `<=` gives an empty name after a trailing '+' its own pass, so "C4+" is an error
            // instead of being read as "C4". After the last name `from` becomes size + 1, which
            // ends the loop.
            for (size_t from = 0; from <= rest.size();) {
                const size_t plus = std::min(rest.find('+', from), rest.size());
                const std::string_view name = rest.substr(from, plus - from);
                const auto hz = noteFrequency(name);
                if (!hz) fail(where, prefix + "unknown note name \"" + std::string(name) + "\"");
                note.frequencies.push_back(*hz);
                from = plus + 1;
            }
        }
        out.push_back(std::move(note));
    }
    return beat - start;
}

RecipeNote readNote(const json& v, const std::string& where, float slide) {
    const Fields f(v, where, {"start", "length", "note", "freq", "chord", "gain", "slide"});
    RecipeNote n;
    n.start = f.number("start", 0.0, 0.0, 10000.0);
    n.length = f.number("length", 1.0, 0.0, 10000.0);
    n.gain = f.real("gain", 1.0f, 0.0, 4.0);
    n.slide = f.real("slide", slide, -48.0, 48.0);
    // Counting the three members catches both none and several, so the final else below can take
    // "chord" as present.
    const int pitches = int(f.has("note")) + int(f.has("freq")) + int(f.has("chord"));
    if (pitches != 1) fail(where, "a note needs exactly one of \"note\", \"freq\" or \"chord\"");
    // readPitch accepts names and numbers alike, so "note" and "freq" each check their own type
    // first. The entries of a "chord" may be either.
    if (f.has("note")) {
        if (!f.get("note").is_string()) fail(f.at("note"), "expected a note name such as \"A4\"");
        n.frequencies.push_back(readPitch(f.get("note"), f.at("note")));
    } else if (f.has("freq")) {
        if (!f.get("freq").is_number()) fail(f.at("freq"), "expected a frequency in Hz");
        n.frequencies.push_back(readPitch(f.get("freq"), f.at("freq")));
    } else {
        const json& chord = f.get("chord");
        if (!chord.is_array() || chord.empty()) fail(f.at("chord"), "expected a non-empty list of note names");
        for (size_t i = 0; i < chord.size(); ++i)
            n.frequencies.push_back(readPitch(chord[i], pointerTo(f.at("chord"), std::to_string(i))));
    }
    return n;
}

// `loop` comes from the clip and serves to refuse a filter sweep. Pitch settings are read before
// the notes: `slide` is the default for both note forms, which a note in "notes" may override,
// while `hit` reaches only the "x" tokens of "seq".
RecipeLayer readLayer(const json& v, const std::string& where, bool loop) {
    const Fields f(v, where, {"osc", "gain", "env", "lowpass", "lowpassTo", "highpass", "detune", "tremolo", "slide",
                              "freq", "start", "repeat", "seq", "notes"});
    RecipeLayer layer;
    layer.osc = readWaveform(f);
    layer.gain = f.real("gain", 1.0f, 0.0, 4.0);
    if (f.has("env")) layer.env = readEnvelope(f.get("env"), f.at("env"));
    layer.lowpass = f.real("lowpass", 0.0f, 20.0, 20000.0);
    layer.lowpassTo = f.real("lowpassTo", 0.0f, 20.0, 20000.0);
    if (layer.lowpassTo > 0.0f && layer.lowpass == 0.0f) fail(f.at("lowpassTo"), "a sweep needs a \"lowpass\" to start from");
    if (layer.lowpassTo > 0.0f && loop) fail(f.at("lowpassTo"), "a looping clip cannot sweep its filter (the loop would jump)");
    layer.highpass = f.real("highpass", 0.0f, 20.0, 20000.0);
    layer.detune = f.real("detune", 0.0f, 0.0, 100.0);
    if (f.has("tremolo")) {
        const Fields t(f.get("tremolo"), f.at("tremolo"), {"rate", "depth"});
        layer.tremoloRate = t.real("rate", 0.0f, 0.0, 50.0);
        // A "tremolo" object without "depth" gets 0.5; with no object at all the layer keeps its
        // default depth of 0.
        layer.tremoloDepth = t.real("depth", 0.5f, 0.0, 1.0);
    }
    const float slide = f.real("slide", 0.0f, -48.0, 48.0);
    const float hit = f.has("freq") ? readPitch(f.get("freq"), f.at("freq")) : 440.0f;
    if (f.has("seq")) {
        const double start = f.number("start", 0.0, 0.0, 10000.0);
        const int repeat = f.integer("repeat", 1, 1, 256);
        const std::string seq = f.text("seq");
        double beats = readSequence(seq, f.at("seq"), start, hit, slide, layer.notes);
        // Every token lasts more than 0 beats, so a zero length means there were none. A sequence
        // of rests alone passes here and is caught by the empty-notes test below unless "notes"
        // adds some.
        if (beats <= 0.0) fail(f.at("seq"), "the sequence has no tokens");
        // The count is taken before copying because the list grows inside the loop. Each copy is
        // shifted by whole sequence lengths, trailing rests included: "C4 -" from beat 4 with
        // repeat 3 places notes at 4, 6 and 8.
        const size_t once = layer.notes.size();
        for (int r = 1; r < repeat; ++r)
            for (size_t i = 0; i < once; ++i) {
                RecipeNote copy = layer.notes[i];
                copy.start += beats * r;
                layer.notes.push_back(std::move(copy));
            }
    } else if (f.has("start") || f.has("repeat")) {
        fail(f.at(f.has("start") ? "start" : "repeat"), "\"start\" and \"repeat\" place a \"seq\"; this layer has none");
    }
    // These notes join any from "seq". Their beats count from the clip's start, unaffected by the
    // layer's "start" or "repeat".
    if (f.has("notes")) {
        const json& notes = f.get("notes");
        if (!notes.is_array()) fail(f.at("notes"), std::string("expected a list of notes, found ") + notes.type_name());
        for (size_t i = 0; i < notes.size(); ++i)
            layer.notes.push_back(readNote(notes[i], pointerTo(f.at("notes"), std::to_string(i)), slide));
    }
    if (layer.notes.empty()) fail(where, "a layer needs notes: give \"seq\" or \"notes\"");
    return layer;
}

}  // namespace

std::optional<float> noteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    // The accidental is applied without wrapping, so it may cross an octave: "Cb4" becomes
    // semitone -1 and number 59, the same as "B3".
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    int octave = 0;
    const auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    if (i == name.size() || ec != std::errc() || end != name.data() + name.size() || octave < -1 || octave > 9)
        return std::nullopt;
    // MIDI numbering, where A4 is 69 and each semitone is a factor of 2^(1/12). "C5" gives 6 * 12
    // + 0 = 72, three semitones above A4, or about 523.25 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

double ClipRecipe::voiceSeconds() const {
    // No note sounds past the longest buffer a clip renders into.
    double total = 0.0;
    for (const RecipeLayer& layer : layers)
        for (const RecipeNote& n : layer.notes) {
            // At tempo 120, a three-note chord of 2 beats with a 0.2 s release lasts 1.2 s; with
            // detune it counts 1.2 * 3 * 2 = 7.2 s.
            const double seconds = std::min(n.length * secondsPerBeat() + layer.env.release, 2.0 * kMaxClipSeconds);
            total += seconds * static_cast<double>(n.frequencies.size()) * (layer.detune > 0.0f ? 2.0 : 1.0);
        }
    return total;
}

ClipRecipe readClipRecipe(const json& recipe, const std::string& where) {
    const Fields f(recipe, where, {"tempo", "length", "loop", "gain", "seed", "layers"});
    ClipRecipe clip;
    // Read first because the checks below convert beats to seconds with it. The lower bound of 20
    // keeps the division in secondsPerBeat() away from zero, and the default of 60 makes a beat
    // one second.
    clip.tempo = f.number("tempo", 60.0, 20.0, 400.0);
    clip.length = f.number("length", 0.0, 0.0, 10000.0);
    clip.loop = f.boolean("loop", false);
    clip.gain = f.real("gain", 1.0f, 0.0, 4.0);
    clip.seed = static_cast<unsigned>(f.integer("seed", 1, 0, 1 << 30));
    if (clip.loop && clip.length <= 0.0) fail(where, "a looping clip needs a \"length\" in beats");
    if (clip.length * clip.secondsPerBeat() > kMaxClipSeconds)
        fail(f.at("length"), formatNumber(clip.length * clip.secondsPerBeat()) + " s is longer than the " +
                                 formatNumber(kMaxClipSeconds) + " s a clip may last");
    if (!f.has("layers")) fail(where, "missing field \"layers\"");
    const json& layers = f.get("layers");
    if (!layers.is_array() || layers.empty()) fail(f.at("layers"), "expected a non-empty list of layers");
    double lastSecond = 0.0;
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string at = pointerTo(f.at("layers"), std::to_string(i));
        RecipeLayer layer = readLayer(layers[i], at, clip.loop);
        for (const RecipeNote& n : layer.notes) {
            // A start equal to the length is refused too, as nothing of that note would fall
            // inside the clip. A note that starts earlier may run past the end.
            if (clip.length > 0.0 && n.start >= clip.length)
                fail(at, "a note at beat " + formatNumber(n.start) + " starts after the clip's length of " +
                             formatNumber(clip.length) + " beats");
            lastSecond = std::max(lastSecond, (n.start + n.length) * clip.secondsPerBeat() + layer.env.release);
        }
        clip.layers.push_back(std::move(layer));
    }
    // A clip with a length stops at it, except a loop, whose sound past the end wraps to the start.
    const double limit = clip.length <= 0.0 ? kMaxClipSeconds : (clip.loop ? 2.0 * kMaxClipSeconds : INFINITY);
    // With no length the notes themselves decide the duration, so they must end within 30 s. A
    // loop may sound for up to 60 s before wrapping, and a one-shot with a length is cut there, so
    // its notes have no limit here.
    if (lastSecond > limit)
        fail(where, "the notes last " + formatNumber(lastSecond) + " s, longer than the " + formatNumber(limit) +
                        " s this clip may sound");
    std::size_t notes = 0;
    for (const RecipeLayer& layer : clip.layers) notes += layer.notes.size();
    // Total work is bounded separately from duration, since many overlapping notes can fit in a
    // short clip. The sum needs the finished layers and the tempo.
    const double voiceSeconds = clip.voiceSeconds();
    if (notes > kMaxClipNotes)
        fail(f.at("layers"), std::to_string(notes) + " notes, out of range: allowed 1 to " + std::to_string(kMaxClipNotes));
    if (voiceSeconds > kMaxVoiceSeconds)
        fail(f.at("layers"), "the notes sound for " + formatNumber(voiceSeconds) + " s of oscillator time, out of range: allowed 0 to " +
                                 formatNumber(kMaxVoiceSeconds) + " s");
    return clip;
}

}  // namespace eng
