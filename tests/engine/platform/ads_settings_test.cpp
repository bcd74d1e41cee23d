// The ad settings file: the shipped one reads cleanly; a faulty one is one error line naming the
// file and the place, and the defaults stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/ads/ad_settings.h"

namespace {

using eng::AdSettings;
using eng::LogLevel;

// Feeds settings text or a path to the ad settings reader and judges both things it gives back:
// the settings returned and the lines it logged. Each test hands the reader a new log, held in a
// Quiet, so the line counts belong to one read. An accepted text leaves the log empty, while a
// refused one must leave a single error line and the values of a default-constructed AdSettings,
// which expectDefaults compares. The faulty texts go through parseAdSettings, and the tests of
// files on disk go through loadAdSettings.
struct Quiet {
    // The refused texts log errors on purpose; with the echo off they stay out of the test output
    // but are still kept in the log for the tests to read.
    Quiet() { log.setEchoToStderr(false); }
    eng::Log log;
};

// Compares with a new AdSettings instead of literals, so a changed default needs no edit here. A
// field counts only if it is listed, so a new setting needs its own line.
void expectDefaults(const AdSettings& s) {
    const AdSettings d;
    EXPECT_EQ(s.bannerId, d.bannerId);
    EXPECT_EQ(s.interstitialId, d.interstitialId);
    EXPECT_EQ(s.rewardedId, d.rewardedId);
    EXPECT_EQ(s.videoGameId, d.videoGameId);
    EXPECT_EQ(s.primaryLoadDelay, d.primaryLoadDelay);
    EXPECT_EQ(s.primaryFillRate, d.primaryFillRate);
    EXPECT_EQ(s.videoLength, d.videoLength);
    EXPECT_EQ(s.seed, d.seed);
    EXPECT_TRUE(s.creatives.empty());
}

TEST(AdSettings, TheShippedFileReadsWithoutAnError) {
    Quiet q;
    const std::string path = std::string(TARVOLT_SOURCE_DIR) + "/assets/" + std::string(eng::kAdSettingsFile);
    const AdSettings s = eng::loadAdSettings(path, q.log);
    // The message after << is evaluated only when the check fails, that is when there is a line,
    // so front() never meets an empty list.
    EXPECT_TRUE(q.log.lines().empty()) << q.log.lines().front();
    EXPECT_FALSE(s.bannerId.empty());
    EXPECT_FALSE(s.interstitialId.empty());
    EXPECT_FALSE(s.rewardedId.empty());
    EXPECT_FALSE(s.videoGameId.empty());
    // The reader's range for a fill rate starts at 0, so a shipped rate of 0 would bring no error
    // line; these two checks refuse it.
    EXPECT_GT(s.primaryFillRate, 0.0);
    EXPECT_GT(s.videoFillRate, 0.0);
    EXPECT_LT(s.skipAfter, s.videoLength);
    EXPECT_GE(s.creatives.size(), 2u);
    EXPECT_FALSE(s.reward.type.empty());
    EXPECT_EQ(s.graceSeconds, 300.0f) << "a new player's first five minutes have no unasked-for ad";
    EXPECT_EQ(s.frequencyCap, 180.0f) << "then at most one per three minutes";
    EXPECT_FALSE(s.bannersWhileDriving);
    // The whole list is compared, so a second placement in the shipped file fails here as well as
    // a missing one.
    EXPECT_EQ(s.rewardedPlacements, std::vector<std::string>{"rewardedVideo"}) << "the level's continue is never capped";
}

TEST(AdSettings, KeysLeftOutKeepTheirDefaults) {
    Quiet q;
    // Each object names one key and leaves out its neighbours, so a default has to survive inside
    // an object that is present, not just where the whole object is absent.
    const AdSettings s = eng::parseAdSettings(R"({"adUnits": {"banner": "b-1"}, "primary": {"fillRate": 0.25}, "seed": 99})",
                                              "partial.json", q.log);
    EXPECT_TRUE(q.log.lines().empty());
    EXPECT_EQ(s.bannerId, "b-1");
    EXPECT_EQ(s.interstitialId, "");
    EXPECT_DOUBLE_EQ(s.primaryFillRate, 0.25);
    EXPECT_EQ(s.seed, 99u);
    EXPECT_EQ(s.primaryLoadDelay, AdSettings{}.primaryLoadDelay);
    EXPECT_EQ(s.reward.type, AdSettings{}.reward.type);
}

TEST(AdSettings, AFaultyFileIsOneErrorLineWithItsLocationAndTheDefaultsStand) {
    struct Case {
        const char* text;
        // Text that fails to parse is located by line and column, text that parses but holds a
        // wrong value by the path of keys and array indexes.
        const char* location;
        const char* what;
    };
    const Case cases[] = {
        {"{\n  \"seed\": 4,\n  \"video\": {\"gameId\": \"g\"\n}", "line 4, column 2", "malformed JSON"},
        {"{\"seed\": 4,}", "line 1, column 12", "malformed JSON"},
        {"", "line 1, column 1", "malformed JSON"},
        {"[]", "(root)", "expected an object, found array"},
        {R"({"adUnits": {"banner": "b", "colour": "red"}})", "/adUnits/colour", "unknown key \"colour\""},
        {R"({"sede": 4})", "/sede", "unknown key"},
        {R"({"adUnits": {"banner": 3}})", "/adUnits/banner", "expected a string, found number"},
        {R"({"primary": {"fillRate": 1.5}})", "/primary/fillRate", "expected a number from 0 to 1"},
        {R"({"video": {"fillRate": -0.1}})", "/video/fillRate", "expected a number from 0 to 1"},
        {R"({"primary": {"loadDelay": "soon"}})", "/primary/loadDelay", "expected a number, found string"},
        {R"({"primary": {"reward": {"type": "coins", "amount": -5}}})", "/primary/reward/amount", "from 0"},
        {R"({"playback": {"length": 0}})", "/playback/length", "more than 0"},
        {R"({"seed": 4, "primary": {"loadDelay": -1e400}})", "line 1, column 38", "number out of range"},
        {R"({"creatives": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]})", "line 1, column 270", "nested too deep"},
        {R"({"seed": -1})", "/seed", "a whole number"},
        {R"({"seed": 1.5})", "/seed", "a whole number"},
        {R"({"creatives": {"title": "x"}})", "/creatives", "expected an array"},
        {R"({"creatives": [{"title": "ok"}, {"body": "no title"}]})", "/creatives/1/title", "needs a title"},
        {R"({"creatives": [{"title": "ok", "url": "x"}]})", "/creatives/0/url", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Quiet q;
        const AdSettings s = eng::parseAdSettings(c.text, "assets/ads/networks.json", q.log);
        // Stops the test here, as the next line indexes the first entry and would read past the
        // end of an empty log.
        ASSERT_EQ(q.log.lines().size(), 1u);
        const std::string& line = q.log.lines()[0];
        EXPECT_EQ(q.log.count(LogLevel::Error), 1) << line;
        EXPECT_EQ(line.find("error: assets/ads/networks.json: "), 0u) << line;
        EXPECT_NE(line.find(std::string(": ") + c.location + ": "), std::string::npos) << line;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
        EXPECT_NE(line.find("using the default ad settings"), std::string::npos) << line;
        // Some texts hold good values beside the bad one, such as the first creative titled "ok";
        // the list must still come back empty, so nothing is taken over in part.
        expectDefaults(s);
    }
}

TEST(AdSettings, AMissingFileIsOneErrorLineNamingItAndTheDefaultsStand) {
    Quiet q;
    const AdSettings s = eng::loadAdSettings("/nonexistent/ads/networks.json", q.log);
    ASSERT_EQ(q.log.count(LogLevel::Error), 1);
    EXPECT_EQ(q.log.lines().size(), 1u);
    EXPECT_TRUE(q.log.contains("/nonexistent/ads/networks.json"));
    expectDefaults(s);
}

}  // namespace
