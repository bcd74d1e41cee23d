// The pacing of the house networks: no ad the player did not ask for in a new player's first
// minutes of play, then at most one per interval across both networks; rewarded videos are never
// paced; the play time survives a relaunch. Real time is a clock the test moves, so nothing waits.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/ad_pacing.h"
#include "tests/engine/platform/ads_house_fixture.h"
#include "tests/game/level/temp_dir.h"

namespace {

using namespace ads_test;
using eng::AdPacingDef;
using eng::AdPacingRecord;
using eng::PacingHold;

TEST(AdPacingRule, GraceThenOnePerInterval) {
    struct Case {
        const char* name;
        float grace, interval;
        double play;                      // seconds of play so far
        std::optional<double> lastShown;  // play seconds at the last paced ad
        PacingHold hold;
        double left;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"a new player at the first second", 300, 180, 0, {}, PacingHold::Grace, 300},
        {"a moment before the grace ends", 300, 180, 299.5, {}, PacingHold::Grace, 0.5},
        {"the grace has ended, nothing shown yet", 300, 180, 300, {}, PacingHold::None, 0},
        {"long after, nothing shown yet", 300, 180, 5000, {}, PacingHold::None, 0},
        {"one shown a minute ago", 300, 180, 360, 300.0, PacingHold::Interval, 120},
        {"one shown a moment less than the interval ago", 300, 180, 479.9, 300.0, PacingHold::Interval, 0.1},
        {"one shown the interval ago", 300, 180, 480, 300.0, PacingHold::None, 0},
        {"no grace: the first at once", 0, 180, 0, {}, PacingHold::None, 0},
        {"no grace, the interval holds", 0, 180, 10, 5.0, PacingHold::Interval, 175},
        {"no cap: one after another once the grace is over", 300, 0, 301, 300.5, PacingHold::None, 0},
        {"neither", 0, 0, 0, 0.0, PacingHold::None, 0},
        {"a negative setting counts as none", -5, -1, 0, 0.0, PacingHold::None, 0},
        {"a setting that is not a number counts as none", static_cast<float>(nan), 180, 0, {}, PacingHold::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = eng::pacingVerdict(AdPacingDef{c.grace, c.interval}, AdPacingRecord{c.play, c.lastShown});
        EXPECT_EQ(v.hold, c.hold);
        EXPECT_NEAR(v.secondsLeft, c.left, 1e-6);
    }
}

TEST(AdPacingRule, AKeptRecordIsReadBackOrRefusedWhole) {
    const AdPacingRecord shown{412.5, 300.25};
    const auto back = eng::parsePacingRecord(eng::pacingRecordText(shown));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->playSeconds, 412.5);
    EXPECT_EQ(back->lastShownAt, 300.25);
    const auto fresh = eng::parsePacingRecord(eng::pacingRecordText({12.0, std::nullopt}));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->lastShownAt);

    for (const char* bad : {"", "[]", "{}", "{\"playSeconds\": -1}", "{\"playSeconds\": \"60\"}",
                            "{\"playSeconds\": 10, \"lastShownAt\": 20}", "{\"playSeconds\": 10, \"extra\": 1}",
                            "{\"playSeconds\": 1e999}", "{\"playSeconds\": 10"})
        EXPECT_FALSE(eng::parsePacingRecord(bad)) << bad;
}

enum class Ask {
    Interstitial,     // the primary network's interstitial: load, then show
    Video,            // the video network on an unrewarded placement
    RewardedPlacement,// the video network on its rewarded placement
    PrimaryRewarded,  // the primary network's rewarded video
};

const char* askName(Ask a) {
    switch (a) {
        case Ask::Interstitial: return "interstitial";
        case Ask::Video: return "video";
        case Ask::RewardedPlacement: return "rewarded placement";
        case Ask::PrimaryRewarded: return "primary rewarded";
    }
    return "?";
}

class FrequencyCap : public HouseAds {
protected:
    void startAt(float cap, float grace = 0.0f, std::string kept = {}) {
        AdSettings s = testSettings();
        s.frequencyCap = cap;
        s.graceSeconds = grace;
        start(s, [this] { return now; }, std::move(kept));
        ads().video().initialize(s.videoGameId, false);
        interstitial_ = &ads().primary().createInterstitial(s.interstitialId);
        frames(2);
    }

    // Asks for an ad as the game does and reports whether it went on the screen; it is then
    // played out or closed so that the screen is free again.
    bool ask(Ask a) {
        const AdSettings s = testSettings();
        switch (a) {
            case Ask::Interstitial: {
                interstitial_->load({});
                frames(5);  // the load's second of real time
                if (!interstitial_->isLoaded()) return false;
                interstitial_->show();
                const bool up = stage().screen().interstitial.has_value();
                frames(2);
                stage().closeInterstitial();
                frames(1);
                return up;
            }
            case Ask::Video:
            case Ask::RewardedPlacement: {
                frames(3);  // a video ready again after the last showing
                EXPECT_TRUE(ads().video().isReady());
                result_.reset();
                ads().video().show(a == Ask::Video ? "menu" : "rewardedVideo", [this](ShowResult r) { result_ = r; });
                const bool up = stage().screen().video.has_value();
                frames(9);  // played to its end
                EXPECT_EQ(result_, up ? ShowResult::Finished : ShowResult::Failed);
                return up;
            }
            case Ask::PrimaryRewarded: {
                auto& v = ads().primary().rewardedVideo();
                v.load({}, s.rewardedId);
                frames(5);
                v.show();
                const bool up = stage().screen().video.has_value();
                frames(9);
                stage().closeVideo();
                frames(1);
                return up;
            }
        }
        return false;
    }

    double now = 1000.0;  // seconds of real time, as the pacing sees them

private:
    eng::InterstitialAd* interstitial_ = nullptr;
    std::optional<ShowResult> result_;
};

TEST_F(FrequencyCap, AnUnaskedAdShowsAtMostOncePerIntervalAndRewardedVideosAlways) {
    struct Case {
        const char* name;
        float cap;     // seconds
        Ask first;
        double after;  // seconds of real time from the first ask to the second
        Ask second;
        bool secondShows;
    };
    const Case cases[] = {
        {"a second interstitial within the interval", 90, Ask::Interstitial, 30, Ask::Interstitial, false},
        {"a second interstitial a moment before the interval ends", 90, Ask::Interstitial, 89.9, Ask::Interstitial, false},
        {"a second interstitial once the interval has passed", 90, Ask::Interstitial, 90, Ask::Interstitial, true},
        {"an unrewarded video after an interstitial, across networks", 90, Ask::Interstitial, 30, Ask::Video, false},
        {"an interstitial after an unrewarded video", 90, Ask::Video, 30, Ask::Interstitial, false},
        {"a second unrewarded video within the interval", 90, Ask::Video, 60, Ask::Video, false},
        {"a second unrewarded video after it", 90, Ask::Video, 120, Ask::Video, true},
        {"the rewarded placement right after an interstitial", 90, Ask::Interstitial, 1, Ask::RewardedPlacement, true},
        {"the primary rewarded video right after a video", 90, Ask::Video, 1, Ask::PrimaryRewarded, true},
        {"a rewarded video does not start the interval", 90, Ask::RewardedPlacement, 1, Ask::Interstitial, true},
        {"a cap of 0 caps nothing", 0, Ask::Interstitial, 1, Ask::Interstitial, true},
        {"a cap of 0, video after interstitial", 0, Ask::Interstitial, 0, Ask::Video, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAt(c.cap);
        EXPECT_TRUE(ask(c.first)) << "the first " << askName(c.first) << " shows";
        now += c.after;
        EXPECT_EQ(ask(c.second), c.secondShows) << askName(c.second);
    }
}

// Within the cap the networks answer as networks without fill: a load fails with a message, a
// video showing fails at once, and what was ready stays ready for when the cap has passed.
TEST_F(FrequencyCap, WithinTheCapTheNetworksHaveNoFill) {
    startAt(90);
    auto& ad = ads().primary().createInterstitial(testSettings().interstitialId);
    std::vector<std::string> failures;
    ad.onFailedToLoad([&](const std::string& m) { failures.push_back(m); });
    ad.load({});
    frames(5);
    ASSERT_TRUE(ad.isLoaded());

    ASSERT_TRUE(ask(Ask::Video));  // the interval starts
    EXPECT_FALSE(ad.isLoaded()) << "the loaded interstitial is held back";
    ad.show();
    EXPECT_FALSE(stage().fullScreenBusy());
    ad.load({});
    frames(5);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no fill: frequency cap, next ad in "), std::string::npos) << failures[0];
    EXPECT_TRUE(ads().video().isReady()) << "the refused video waits for a rewarded placement";
    EXPECT_EQ(log().count(eng::LogLevel::Info, "not shown: no fill: frequency cap"), 1);

    now += 90;
    EXPECT_TRUE(ad.isLoaded()) << "the held interstitial is back";
    ad.show();
    EXPECT_TRUE(stage().screen().interstitial.has_value());
}

TEST_F(FrequencyCap, TheCapCountsRealTimeWhileTheGameStandsStill) {
    AdSettings s = testSettings();
    s.frequencyCap = 10.0f;
    start(s);  // the engine's own real time
    engine().time().timeScale = 0.0f;
    auto& ad = ads().primary().createInterstitial(s.interstitialId);
    ad.load({});
    frames(5);
    ad.show();
    const double shownAt = engine().time().unscaledTime;
    frames(2);
    stage().closeInterstitial();
    ad.load({});
    frames(5);
    EXPECT_FALSE(ad.isLoaded()) << "a reload within the cap fails";
    while (engine().time().unscaledTime - shownAt < 9.5) frames(1);
    ad.load({});
    frames(5);
    EXPECT_TRUE(ad.isLoaded()) << "ten seconds of real time have passed with the game paused";
    EXPECT_EQ(engine().time().time, 0.0);
}

// A new player meets no unasked-for ad in the grace period, on either network; the rewarded
// videos play in it; once it is over one shows, and the cap follows it.
TEST_F(FrequencyCap, NoUnaskedForAdInANewPlayersGracePeriod) {
    startAt(180, 300);
    auto& ad = ads().primary().createInterstitial(testSettings().interstitialId);
    std::vector<std::string> failures;
    ad.onFailedToLoad([&](const std::string& m) { failures.push_back(m); });
    ad.load({});
    frames(5);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no fill: new player's grace period, first ad in 300 s"), std::string::npos) << failures[0];
    EXPECT_FALSE(ask(Ask::Video));
    EXPECT_TRUE(ask(Ask::RewardedPlacement)) << "the continue the player asks for";
    EXPECT_TRUE(ask(Ask::PrimaryRewarded));

    now += 290;
    EXPECT_FALSE(ask(Ask::Interstitial)) << "ten seconds of the grace are left";
    now += 10;
    EXPECT_TRUE(ask(Ask::Interstitial)) << "five minutes of play have passed";
    now += 60;
    EXPECT_FALSE(ask(Ask::Video)) << "a minute after the first";
    now += 120;
    EXPECT_TRUE(ask(Ask::Video)) << "three minutes after the first";
}

// The play time and the last ad are kept in the data folder: a relaunch goes on with the grace
// where it stood, and with the interval after an ad; a record that cannot be read is a new player's.
TEST_F(FrequencyCap, TheGraceAndTheIntervalGoOnAfterARelaunch) {
    gametest::TempDir dir;
    const std::string kept = (dir.path() / eng::kAdPacingFileName).string();
    startAt(180, 300, kept);
    now += 200;  // two hundred seconds of play, then the player quits
    frames(1);
    EXPECT_FALSE(ask(Ask::Interstitial));
    engine_.reset();
    ASSERT_TRUE(std::filesystem::exists(kept));

    now += 3600;  // an hour away from the game does not count as play
    startAt(180, 300, kept);
    now += 90;
    EXPECT_FALSE(ask(Ask::Interstitial)) << "the grace goes on: 290 s of play";
    now += 15;
    EXPECT_TRUE(ask(Ask::Interstitial)) << "305 s of play";
    engine_.reset();

    startAt(180, 300, kept);
    now += 60;
    EXPECT_FALSE(ask(Ask::Video)) << "the interval goes on after a relaunch";
    now += 125;
    EXPECT_TRUE(ask(Ask::Video));
    engine_.reset();

    std::ofstream(kept) << "{\"playSeconds\": \"lots\"}";
    startAt(180, 300, kept);
    EXPECT_EQ(log().count(eng::LogLevel::Warning, "ad_pacing.json' ignored"), 1);
    EXPECT_FALSE(ask(Ask::Interstitial)) << "a record that cannot be read starts a new player's grace";
}

// A frame now and then keeps the play time, so a run that is killed loses seconds, not the grace.
TEST_F(FrequencyCap, ThePlayTimeIsKeptWhileTheGameRuns) {
    gametest::TempDir dir;
    const std::string kept = (dir.path() / eng::kAdPacingFileName).string();
    startAt(180, 300, kept);
    now += 42;
    frames(1);
    std::ifstream in(kept);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto record = eng::parsePacingRecord(text);
    ASSERT_TRUE(record) << text;
    EXPECT_NEAR(record->playSeconds, 42.0, 1.0);
}

TEST(AdPacingSettings, ABadValueIsReportedWithTheFileAndTheKey) {
    const auto dir = std::filesystem::temp_directory_path() / "tarvolt_ad_pacing_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        const char* key;
        const char* what;
    };
    const Case cases[] = {
        {R"({"pacing": {"frequencyCap": -5}})", "/pacing/frequencyCap", "expected a number from 0 to 3600"},
        {R"({"pacing": {"frequencyCap": "90"}})", "/pacing/frequencyCap", "expected a number, found string"},
        {R"({"pacing": {"graceSeconds": 7200}})", "/pacing/graceSeconds", "expected a number from 0 to 3600"},
        {R"({"pacing": {"bannersWhileDriving": 1}})", "/pacing/bannersWhileDriving", "expected true or false"},
        {R"({"pacing": {"grace": 300}})", "/pacing/grace", "unknown key"},
        {R"({"frequencyCap": 90})", "/frequencyCap", "unknown key"},
        {R"({"video": {"rewardedPlacements": "rewardedVideo"}})", "/video/rewardedPlacements", "expected an array of strings"},
        {R"({"video": {"rewardedPlacements": ["rewardedVideo", ""]}})", "/video/rewardedPlacements/1", "empty string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = (dir / "networks.json").string();
        std::ofstream(path) << c.text;
        eng::Log log;
        log.setEchoToStderr(false);
        const AdSettings s = eng::loadAdSettings(path, log);
        ASSERT_EQ(log.count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(path + ": " + c.key + ": ")) << log.lines()[0];
        EXPECT_TRUE(log.contains(c.what)) << log.lines()[0];
        EXPECT_EQ(s.frequencyCap, AdSettings{}.frequencyCap) << "the defaults stand";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
