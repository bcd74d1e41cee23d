// The screen of the house ad networks: which banners are up and the one full-screen ad (an
// interstitial or a video) with its timers, and the pacing of the full-screen ads the player did
// not ask for. Banners are filled on menus and panels only: while the player drives, a shown
// banner keeps its place but is not drawn, so the road stays clear. The UI draws screen() and
// passes the player's actions here. Owned by the AdNetworks service and shared by its two house
// networks; advanced once per frame in real time. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/ad_pacing.h"
#include "engine/platform/ads/ad_screen.h"
#include "engine/platform/ads/ad_settings.h"

namespace eng {

// A video to play full-screen.
struct VideoPlayDef {
    HouseCreative creative;
    std::string placement;
    float length = 15.0f;            // seconds of real time
    float skipAfter = 5.0f;          // seconds of real time; at or past `length` the video cannot be skipped
    std::optional<AdReward> reward;  // shown on the end card
    bool endCard = false;            // stay on the screen at the end until the player closes it
    bool test = false;
};

// How a playing video reports back to its network; each is called at most once per video, and
// the video is off the screen when `skipped` or `closed` runs.
struct VideoHandlers {
    std::function<void()> ended;    // played to the end (with no end card it leaves the screen first)
    std::function<void()> skipped;  // the player skipped it
    std::function<void()> closed;   // the player closed its end card
};

class HouseAdStage {
public:
    // Whether the player is driving now (the game's driving view is up and running).
    using DrivingView = std::function<bool()>;

    // `pacing` paces both networks' unrewarded ads; the default paces nothing. Without
    // `drivingView` the player is never driving; with `bannersWhileDriving` banners are drawn then too.
    explicit HouseAdStage(AdPacing pacing = AdPacing({}, {}), DrivingView drivingView = {}, bool bannersWhileDriving = false)
        : pacing_(std::move(pacing)), drivingView_(std::move(drivingView)), bannersWhileDriving_(bannersWhileDriving) {}

    // The networks ask it before an unrewarded ad loads or shows, and tell it when one shows.
    AdPacing& pacing() { return pacing_; }
    const AdPacing& pacing() const { return pacing_; }
    // Whether shown banners are drawn now: not while the player drives (unless the settings say so).
    bool bannersDrawn() const;

    // Banners, by an id given here.
    int addBanner(BannerPosition position, BannerSize size);
    void setBannerShown(int id, bool shown);
    void setBannerCreative(int id, const HouseCreative& creative);

    // Whether an interstitial or a video is on the screen; a second full-screen ad is refused.
    bool fullScreenBusy() const { return interstitial_.has_value() || video_.has_value(); }
    // Puts `creative` up full-screen; `closed` runs when the player closes it. False when busy.
    bool presentInterstitial(const HouseCreative& creative, float closeAfter, std::function<void()> closed);
    // Starts playing `def`. False when busy.
    bool playVideo(const VideoPlayDef& def, VideoHandlers handlers);

    // Moves the full-screen timers on by `realSeconds`; a video that reaches its length ends here.
    void advance(float realSeconds);

    // The player's actions; each says whether it acted (false when its button is not available).
    bool closeInterstitial();
    bool skipVideo();
    bool closeVideo();  // at the end card

    AdScreen screen() const;

private:
    struct Banner {
        BannerPosition position;
        BannerSize size;
        bool shown = false;
        std::optional<HouseCreative> creative;
    };
    struct Interstitial {
        HouseCreative creative;
        float closeAfter = 0.0f;  // seconds of real time
        double elapsed = 0.0;     // seconds of real time on the screen
        std::function<void()> closed;
    };
    struct Video {
        VideoPlayDef def;
        VideoHandlers handlers;
        double elapsed = 0.0;  // seconds of real time played
        bool ended = false;
    };

    AdPacing pacing_;
    DrivingView drivingView_;
    bool bannersWhileDriving_ = false;
    std::vector<Banner> banners_;  // by id
    std::optional<Interstitial> interstitial_;
    std::optional<Video> video_;
};

// "title — body", or the title alone when there is no body.
std::string bannerText(const HouseCreative& creative);
// Whether `elapsed` seconds have reached `target`, allowing for frame lengths that add up inexactly.
bool timeReached(double elapsed, double target);

}  // namespace eng
