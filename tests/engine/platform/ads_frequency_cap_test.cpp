// The frequency cap of the house networks: an ad the player did not ask for shows at most once per
// interval of real time across both networks; rewarded videos are never capped. Real time is a
// clock the test moves, so nothing waits.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/ad_frequency_cap.h"
#include "tests/engine/platform/ads_house_fixture.h"

namespace {

using namespace ads_test;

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
    void startAt(float cap) {
        AdSettings s = testSettings();
        s.frequencyCap = cap;
        start(s, [this] { return now; });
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

    double now = 1000.0;  // seconds of real time, as the cap sees them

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

TEST(AdFrequencyCapSettings, ABadValueIsReportedWithTheFileAndTheKey) {
    const auto dir = std::filesystem::temp_directory_path() / "tarvolt_frequency_cap_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        const char* key;
        const char* what;
    };
    const Case cases[] = {
        {R"({"frequencyCap": -5})", "/frequencyCap", "expected a number from 0 to 3600"},
        {R"({"frequencyCap": "90"})", "/frequencyCap", "expected a number, found string"},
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
