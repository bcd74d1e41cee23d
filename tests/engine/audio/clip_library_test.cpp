#include "engine/audio/clip_library.h"

#include "tests/engine/audio/audio_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

// The game's own recipes, synthesised once for the whole suite.
class GameClips : public testing::Test {
protected:
    static void SetUpTestSuite() {
        log_ = new Log;
        log_->setEchoToStderr(false);
        library_ = new ClipLibrary(*log_);
        loaded_ = library_->loadFile(std::string(TARVOLT_SOURCE_DIR) + "/assets/audio/clips.json");
    }
    static void TearDownTestSuite() {
        delete library_;
        delete log_;
    }
    static Log* log_;
    static ClipLibrary* library_;
    static bool loaded_;
};
Log* GameClips::log_ = nullptr;
ClipLibrary* GameClips::library_ = nullptr;
bool GameClips::loaded_ = false;

TEST_F(GameClips, EveryClipTheGameNeedsSoundsWithinRange) {
    ASSERT_TRUE(loaded_);
    EXPECT_TRUE(log_->lines().empty()) << log_->lines().front();
    struct Case {
        const char* name;
        bool loops;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"click", false, 0.01, 0.2},  {"coin", false, 0.1, 1.0},    {"star", false, 0.3, 2.0},
        {"win", false, 1.0, 5.0},     {"engine", true, 0.1, 4.0},   {"skid", true, 0.1, 4.0},
        {"boost", false, 0.3, 3.0},   {"music_menu", true, 8.0, 16.0}, {"music_level", true, 8.0, 16.0},
        {"hit", false, 0.1, 0.5},     {"land", false, 0.15, 0.6},   {"fall", false, 0.7, 1.6},
        {"fail", false, 1.0, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(library_->contains(c.name));
        const auto clip = library_->get(c.name);
        EXPECT_EQ(clip->seamless, c.loops);
        EXPECT_GE(clip->seconds(), c.minSeconds);
        EXPECT_LE(clip->seconds(), c.maxSeconds);
        bool finite = true;
        for (float s : clip->samples) finite = finite && std::isfinite(s);
        EXPECT_TRUE(finite);
        EXPECT_LE(test::peakOf(clip->samples), 1.0f);
        EXPECT_GT(test::peakOf(clip->samples), 0.2f);
        EXPECT_GT(test::rmsOf(clip->samples), 0.02f);
    }
}

// How high `s` sounds between `from` and `to` seconds, in Hz: the RMS of its slope over the RMS of
// the signal, which is the frequency of a pure tone and the power-weighted spread of a mixture.
double pitchOf(const std::vector<float>& s, double from, double to) {
    const auto a = static_cast<size_t>(from * kMixerRate), b = std::min(s.size(), static_cast<size_t>(to * kMixerRate));
    double slope = 0.0, level = 0.0;
    for (size_t i = a + 1; i < b; ++i) {
        const double d = static_cast<double>(s[i]) - s[i - 1];
        slope += d * d;
        level += static_cast<double>(s[i]) * s[i];
    }
    return level > 0.0 ? std::sqrt(slope / level) * kMixerRate / (2.0 * std::numbers::pi) : 0.0;
}

// Where the loudest frame of `s` is, in seconds.
double peakTime(const std::vector<float>& s) {
    size_t at = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) > std::abs(s[at])) at = i;
    return static_cast<double>(at) / kMixerRate;
}

// The driving sounds sound like what they are: a hit strikes at once with a noisy crack over a
// thud, a landing is a low thump, a fall and a fail go down.
TEST_F(GameClips, TheDrivingSoundsHaveTheirCharacter) {
    const auto& hit = library_->get("hit")->samples;
    EXPECT_LT(peakTime(hit), 0.02);
    EXPECT_GT(pitchOf(hit, 0.0, 0.03), 1000.0) << "noise in the strike";
    EXPECT_LT(pitchOf(hit, 0.08, 0.16), 500.0) << "a low body after it";

    const auto& land = library_->get("land")->samples;
    EXPECT_LT(peakTime(land), 0.05);
    EXPECT_LT(pitchOf(land, 0.0, 0.25), 300.0);

    for (const char* name : {"fall", "fail"}) {
        SCOPED_TRACE(name);
        const auto& s = library_->get(name)->samples;
        const double length = static_cast<double>(s.size()) / kMixerRate;
        EXPECT_GT(pitchOf(s, 0.0, length / 3), 1.3 * pitchOf(s, 2 * length / 3, length));
    }
}

TEST_F(GameClips, LoopsRunFromTheirLastFrameIntoTheFirstWithoutAClick) {
    for (const char* name : {"engine", "skid", "music_menu", "music_level"}) {
        SCOPED_TRACE(name);
        const auto& s = library_->get(name)->samples;
        EXPECT_LE(test::loopJoinBend(s), test::largestInnerBend(s));
    }
    // The measure is sharp enough to hear a loop cut a few frames short.
    std::vector<float> cut = library_->get("engine")->samples;
    cut.resize(cut.size() - 37);
    EXPECT_GT(test::loopJoinBend(cut), test::largestInnerBend(cut));
}

// A file with a good clip and a bad one: only the bad one is lost, to one clear line.
// `notes` silent notes (no sustain) as one layer's chord of `pitches`, `beats` long at 60 beats a
// minute: oscillator time the check counts, little work to make.
std::string chordRecipe(int pitches, double beats) {
    std::string chord;
    for (int i = 0; i < pitches; ++i) chord += std::string(i ? ", " : "") + std::to_string(100 + 10 * i);
    return R"({"length": 30, "layers": [{"osc": "sine", "detune": 10, "env": {"attack": 0, "decay": 0, "sustain": 0},
               "notes": [{"chord": [)" + chord + R"(], "length": )" + std::to_string(beats) + "}]}]}";
}

TEST(ClipLibrary, MalformedRecipeIsOneLineNamingFileAndPlaceAndItsClipIsSilent) {
    std::string manyNotes = R"({"layers": [{"osc": "sine", "repeat": 256, "seq": ")";
    for (int i = 0; i < 100; ++i) manyNotes += "C4:0.001 ";
    manyNotes += R"("}]})";
    const std::string longChord = chordRecipe(11, 30);
    struct Case {
        const char* bad;    // the recipe of clip "bad"
        const char* where;  // JSON pointer the line must name
        const char* what;   // and the problem
    };
    const Case cases[] = {
        {R"({"layers": [{"osc": "kazoo", "seq": "A4"}]})", "/clips/bad/layers/0/osc", "unknown oscillator \"kazoo\""},
        {R"({"colour": 1, "layers": [{"osc": "sine", "seq": "A4"}]})", "/clips/bad/colour", "unknown field \"colour\""},
        {R"({"layers": [{"osc": "sine", "gain": -1, "seq": "A4"}]})", "/clips/bad/layers/0/gain", "-1 is outside 0..4"},
        {R"({"tempo": "fast", "layers": [{"osc": "sine", "seq": "A4"}]})", "/clips/bad/tempo", "expected a number, found string"},
        {R"({"layers": [{"osc": "sine", "seq": "A4 H4:2"}]})", "/clips/bad/layers/0/seq", "token 2 \"H4:2\": unknown note name \"H4\""},
        {R"({"layers": [{"osc": "sine", "seq": "A4:zero"}]})", "/clips/bad/layers/0/seq", "token 1 \"A4:zero\": the beats after ':'"},
        {R"({"layers": [{"osc": "sine", "seq": "A4@9"}]})", "/clips/bad/layers/0/seq", "the gain after '@'"},
        {R"({"loop": true, "layers": [{"osc": "sine", "seq": "A4"}]})", "/clips/bad", "a looping clip needs a \"length\""},
        {R"({"length": 1, "layers": [{"osc": "sine", "seq": "A4 A4"}]})", "/clips/bad/layers/0", "starts after the clip's length"},
        {R"({"layers": [{"osc": "sine", "notes": [{"length": 100, "freq": 440}]}]})", "/clips/bad", "longer than the 30 s"},
        {R"({"length": 100, "layers": [{"osc": "sine", "seq": "A4"}]})", "/clips/bad/length", "longer than the 30 s"},
        {R"({})", "/clips/bad", "missing field \"layers\""},
        {R"({"layers": []})", "/clips/bad/layers", "non-empty list"},
        {R"({"layers": [{"osc": "sine"}]})", "/clips/bad/layers/0", "a layer needs notes"},
        {R"({"layers": [{"osc": "sine", "notes": [{"note": "A4", "freq": 440}]}]})", "/clips/bad/layers/0/notes/0", "exactly one of"},
        {R"({"layers": [{"osc": "sine", "notes": [{"chord": ["C4", 5]}]}]})", "/clips/bad/layers/0/notes/0/chord/1", "5 Hz is outside 20..20000"},
        {R"({"length": 1, "loop": true, "layers": [{"osc": "noise", "lowpass": 300, "lowpassTo": 900, "notes": [{"freq": 440}]}]})",
         "/clips/bad/layers/0/lowpassTo", "cannot sweep"},
        {R"(3)", "/clips/bad", "expected an object, found number"},
        {R"({"layers": [{"osc": "sine", "env": {"sustain": 2}, "seq": "A4"}]})", "/clips/bad/layers/0/env/sustain", "2 is outside 0..1"},
        {R"({"layers": [{"osc": "sine", "tremolo": {"speed": 3}, "seq": "A4"}]})", "/clips/bad/layers/0/tremolo/speed", "unknown field \"speed\""},
        {R"({"layers": [{"osc": "sine", "repeat": 1.5, "seq": "A4"}]})", "/clips/bad/layers/0/repeat", "expected a whole number"},
        {R"({"layers": [{"osc": "sine", "repeat": 2, "notes": [{"freq": 440}]}]})", "/clips/bad/layers/0/repeat", "place a \"seq\""},
        // What sizes the work of making a clip is bounded.
        {manyNotes.c_str(), "/clips/bad/layers", "25600 notes, out of range: allowed 1 to 16384"},
        {longChord.c_str(), "/clips/bad/layers", "s of oscillator time, out of range: allowed 0 to 600 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        Log log;
        log.setEchoToStderr(false);
        ClipLibrary library(log);
        const std::string file = std::string(R"({"clips": {"ok": {"layers": [{"osc": "sine", "seq": "A4:0.1"}]}, "bad": )") +
                                 c.bad + "}}";
        EXPECT_FALSE(library.loadText(file, "test/clips.json"));
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_NE(line.find("test/clips.json: " + std::string(c.where) + ": "), std::string::npos) << line;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
        EXPECT_NE(line.find("clip \"bad\" is silent"), std::string::npos) << line;

        const auto bad = library.get("bad");
        EXPECT_EQ(test::peakOf(bad->samples), 0.0f);
        EXPECT_GT(bad->frames(), 0);
        EXPECT_LE(bad->seconds(), 0.5);
        EXPECT_GT(test::peakOf(library.get("ok")->samples), 0.5f);
        EXPECT_EQ(log.lines().size(), 1u);  // a silenced clip is a known clip: asking for it says nothing more
    }
}

// Clips each within their own bound still may not add up past the file's: the one that passes it
// is silent, with its line.
TEST(ClipLibrary, TheClipsOfAFileShareOneBoundOfOscillatorTime) {
    Log log;
    log.setEchoToStderr(false);
    ClipLibrary library(log);
    std::string file = R"({"clips": {)";
    for (int i = 0; i < 6; ++i) file += std::string(i ? ", " : "") + "\"c" + std::to_string(i) + "\": " + chordRecipe(10, 27);
    file += "}}";
    EXPECT_FALSE(library.loadText(file, "test/clips.json"));
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_NE(log.lines()[0].find("test/clips.json: /clips/c5: the clips of the file sound for more than the 3000 s"), std::string::npos)
        << log.lines()[0];
    EXPECT_EQ(library.names().size(), 6u);
}

TEST(ClipLibrary, UnusableFileIsOneLineAndLoadsNothing) {
    struct Case {
        std::string text;
        const char* what;
    };
    const Case cases[] = {
        {R"({"clips": {)", "line 1, column 12: malformed JSON"},
        {R"({"clips": {"a": {"tempo": 1e400}}})", "line 1, column 27: number out of range"},
        {std::string(10000, '[') + std::string(10000, ']'), "line 1, column 257: nested too deep"},
        {R"([])", "(root): expected an object, found array"},
        {R"({"clips": {}, "extra": 1})", "/extra: unknown field"},
        {R"({"clips": []})", "/clips: expected an object, found array"},
        {R"({"sounds": {}})", "/sounds: unknown field"},
        {R"({})", "(root): missing field \"clips\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        Log log;
        log.setEchoToStderr(false);
        ClipLibrary library(log);
        EXPECT_FALSE(library.loadText(c.text, "broken.json"));
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_NE(log.lines()[0].find("broken.json: "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.what), std::string::npos) << log.lines()[0];
        EXPECT_TRUE(library.names().empty());
    }

    Log log;
    log.setEchoToStderr(false);
    ClipLibrary library(log);
    EXPECT_FALSE(library.loadFile("/nonexistent/clips.json"));
    EXPECT_EQ(log.count(LogLevel::Error, "/nonexistent/clips.json: cannot read"), 1);
}

// Loading reads recipes only; a clip is made once per process, on first use or by the warming
// thread, and a second library with the same recipe (another engine, another test) shares it.
TEST(ClipLibrary, ClipsAreMadeOnFirstUseOnceForTheProcess) {
    const std::string file = R"({"clips": {
        "probe_a": {"tempo": 60, "seed": 91, "layers": [{"osc": "noise", "notes": [{"start": 0, "length": 0.2, "note": "A4"}]}]},
        "probe_b": {"tempo": 60, "seed": 92, "layers": [{"osc": "saw", "notes": [{"start": 0, "length": 0.2, "note": "C5"}]}]},
        "probe_c": {"tempo": 60, "seed": 93, "layers": [{"osc": "sine", "notes": [{"start": 0, "length": 0.2, "note": "E5"}]}]}}})";
    Log log;
    log.setEchoToStderr(false);
    ClipLibrary first(log);
    ASSERT_TRUE(first.loadText(file, "probe.json"));
    EXPECT_FALSE(first.allReady());
    const auto a = first.get("probe_a");
    EXPECT_GT(test::peakOf(a->samples), 0.1f);
    EXPECT_FALSE(first.allReady());  // only the clip asked for was made

    ClipLibrary second(log);
    ASSERT_TRUE(second.loadText(file, "probe.json"));
    EXPECT_EQ(second.get("probe_a"), a);
    second.warmInBackground();
    const auto b = first.get("probe_b");  // whichever thread comes first makes it; both see one clip
    EXPECT_EQ(second.get("probe_b"), b);
    while (!second.allReady()) std::this_thread::yield();
    EXPECT_TRUE(first.allReady());

    // A changed recipe under the same name is another clip, not the cached one.
    ClipLibrary changed(log);
    std::string other = file;
    other.replace(other.find("\"seed\": 91"), 10, "\"seed\": 19");
    ASSERT_TRUE(changed.loadText(other, "probe.json"));
    EXPECT_NE(changed.get("probe_a"), a);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ClipLibrary, UnknownNameIsReportedOnceAndPlaysSilence) {
    Log log;
    log.setEchoToStderr(false);
    ClipLibrary library(log);
    const auto first = library.get("hooter");
    const auto again = library.get("hooter");
    EXPECT_EQ(log.count(LogLevel::Error, "unknown audio clip \"hooter\""), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(first, again);
    EXPECT_GT(first->frames(), 0);
    EXPECT_EQ(test::peakOf(first->samples), 0.0f);
    EXPECT_FALSE(library.contains("hooter"));
}

}  // namespace
}  // namespace eng
