// The pure rules of the house ad overlay: where banners and buttons sit on screens of several
// sizes, what a press at a point or the back key does for each kind of ad screen, and the texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/app/ad_overlay_layout.h"

namespace {

using eng::AdAction;
using eng::AdScreen;
using eng::BannerPosition;
using eng::BannerSize;
using eng::UiBox;
using eng::vec2;

// Text for failure messages, min corner first: the top strip at 1280x720 reads
// {320.000000,0.000000 960.000000,50.000000}.
std::string str(const UiBox& b) {
    return "{" + std::to_string(b.min.x) + "," + std::to_string(b.min.y) + " " + std::to_string(b.max.x) + "," + std::to_string(b.max.y) + "}";
}

// Edges may coincide, so a card that fills the screen exactly is inside it.
bool inside(const UiBox& inner, const UiBox& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
}

// Strict on each side, so boxes that merely touch do not overlap: 0..50 and 50..100 count as
// apart.
bool overlap(const UiBox& a, const UiBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The kinds of screen the overlay meets, each with a top banner unless said otherwise.
AdScreen bannerOnly() {
    // The interstitial and video screens below are built on this one, so their cases also cover a
    // full-screen ad lying over a banner.
    AdScreen s;
    s.banners.push_back({BannerPosition::Top, BannerSize::Standard, "Try the Volt GT \u2014 1500$ in the garage"});
    return s;
}
AdScreen interstitial(bool canClose) {
    AdScreen s = bannerOnly();
    s.interstitial = eng::InterstitialCard{"Try the Volt GT", "1500$ in the garage", canClose, canClose ? 0.0f : 0.4f};
    return s;
}
// The arguments are independent, so a test can ask for a video with no wait left that still may
// not be skipped. An ended video has 0 seconds left and carries a reward; a playing one has 9
// seconds and none.
AdScreen video(bool canSkip, float skipIn, bool ended) {
    AdScreen s = bannerOnly();
    eng::VideoCard v;
    v.title = "Level 7: Cloud Bridge";
    v.ended = ended;
    v.secondsLeft = ended ? 0.0f : 9.0f;
    v.canSkip = canSkip;
    v.skipIn = skipIn;
    if (ended) v.reward = eng::AdReward{"coins", 50.0};
    s.video = v;
    return s;
}

TEST(AdOverlayLayout, BannersSitAtTheirEdgeScaledLikeTheUiAndNeverWiderThanTheScreen) {
    struct Case {
        vec2 screen;
        BannerPosition position;
        BannerSize size;
        UiBox want;
    };
    // At 1280x720 a strip is 640x50, a large one 640x100 and a rectangle 300x250. Bottom right
    // therefore starts at 1280-300=980 and 720-250=470, the centre at 980/2=490 and 470/2=235. At
    // 1920x1080 everything grows by 1.5: the strip is 960x75 and starts at (1920-960)/2=480. On
    // the narrow screen the height shrinks with the width, 50*400/640=31.25, in whole pixels 31,
    // which puts the bottom strip at 969. An empty screen must give an empty box.
    const Case cases[] = {
        {{1280, 720}, BannerPosition::Top, BannerSize::Standard, {{320, 0}, {960, 50}}},
        {{1280, 720}, BannerPosition::Bottom, BannerSize::Standard, {{320, 670}, {960, 720}}},
        {{1280, 720}, BannerPosition::TopLeft, BannerSize::Large, {{0, 0}, {640, 100}}},
        {{1280, 720}, BannerPosition::TopRight, BannerSize::Standard, {{640, 0}, {1280, 50}}},
        {{1280, 720}, BannerPosition::BottomLeft, BannerSize::Standard, {{0, 670}, {640, 720}}},
        {{1280, 720}, BannerPosition::BottomRight, BannerSize::MediumRectangle, {{980, 470}, {1280, 720}}},
        {{1280, 720}, BannerPosition::Centre, BannerSize::MediumRectangle, {{490, 235}, {790, 485}}},
        {{1920, 1080}, BannerPosition::Top, BannerSize::Standard, {{480, 0}, {1440, 75}}},
        {{1920, 1080}, BannerPosition::Bottom, BannerSize::Standard, {{480, 1005}, {1440, 1080}}},
        // A tall narrow screen: the strip would be 422 pixels wide, so it shrinks to 400 whole.
        {{400, 1000}, BannerPosition::Top, BannerSize::Standard, {{0, 0}, {400, 31}}},
        {{400, 1000}, BannerPosition::Bottom, BannerSize::Standard, {{0, 969}, {400, 1000}}},
        {{0, 0}, BannerPosition::Top, BannerSize::Standard, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " " + eng::bannerPositionName(c.position) + " " +
                     eng::bannerSizeName(c.size));
        const UiBox got = eng::bannerBox(c.position, c.size, c.screen);
        EXPECT_EQ(got, c.want) << str(got);
    }
}

TEST(AdOverlayLayout, FullScreenButtonsStayOnTheScreenAndOnTheirCardsAtEverySize) {
    // Beside common sizes there are a portrait screen, a very wide one and one of 320x240, which
    // leaves the least room for a card and its buttons.
    const vec2 screens[] = {{1280, 720}, {1920, 1080}, {800, 480}, {480, 800}, {2560, 1080}, {320, 240}};
    for (const vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        const UiBox whole{vec2(0.0f), screen};
        // Still counting down: the close button has its place in the layout before it may be
        // pressed.
        const auto inter = eng::layoutAds(interstitial(false), screen);
        EXPECT_TRUE(inter.fullScreen);
        EXPECT_TRUE(inside(inter.card, whole)) << str(inter.card);
        EXPECT_TRUE(inside(inter.closeButton, inter.card)) << str(inter.closeButton);
        EXPECT_TRUE(inside(inter.countdown, inter.card)) << str(inter.countdown);
        // An empty box could pass inside(), so the button must also have a width.
        EXPECT_GT(inter.closeButton.width(), 0.0f);

        const auto playing = eng::layoutAds(video(true, 0.0f, false), screen);
        EXPECT_TRUE(inside(playing.skipButton, whole)) << str(playing.skipButton);
        EXPECT_TRUE(inside(playing.progressBar, whole)) << str(playing.progressBar);
        EXPECT_FALSE(overlap(playing.skipButton, playing.progressBar));
        // banners[0] is the top banner from bannerOnly, which the layout keeps while the video
        // plays.
        EXPECT_FALSE(overlap(playing.skipButton, playing.banners[0]));

        const auto end = eng::layoutAds(video(false, 0.0f, true), screen);
        EXPECT_TRUE(inside(end.card, whole)) << str(end.card);
        EXPECT_TRUE(inside(end.closeButton, end.card)) << str(end.closeButton);
        // The default box: an ended video has nothing left to skip.
        EXPECT_EQ(end.skipButton, UiBox{});
    }
    EXPECT_FALSE(eng::layoutAds(bannerOnly(), {1280, 720}).fullScreen);
}

TEST(AdOverlayLayout, APressActsOnAShownButtonAndIsAbsorbedWhereverAnAdCovers) {
    const vec2 screen{1280, 720};
    // On 1280x720: the interstitial's close button spans 1116..1180 x 60..124, the skip button
    // 1050..1240 x 572..636, the end card's close button 936..1000 x 160..224, the top banner
    // 320..960 x 0..50.
    const vec2 interClose{1148, 92}, skip{1145, 604}, endClose{968, 192}, banner{640, 25}, middle{640, 360}, corner{5, 715};
    // One pixel outside the left edges 1116 and 320, to catch a box or a comparison that is off by
    // one.
    const vec2 leftOfInterClose{1115, 92}, leftOfBanner{319, 25};
    struct Case {
        const char* name;
        AdScreen ads;
        vec2 at;
        AdAction want;
    };
    // A banner absorbs presses only within its own box, a full-screen ad everywhere. The two
    // videos that refuse the skip have waits of 0.5 and 0 seconds: canSkip decides, not a wait
    // that has run down. Other rows press where a different kind of ad has its button, since a
    // spot may act only for the ad that shows it.
    const Case cases[] = {
        {"nothing up", AdScreen{}, middle, AdAction::None},
        {"nothing up, top", AdScreen{}, banner, AdAction::None},
        {"banner", bannerOnly(), banner, AdAction::Absorb},
        {"beside the banner", bannerOnly(), leftOfBanner, AdAction::None},
        {"below the banner", bannerOnly(), middle, AdAction::None},
        {"banner, where a close button would be", bannerOnly(), interClose, AdAction::None},
        {"interstitial counting down: its close spot", interstitial(false), interClose, AdAction::Absorb},
        {"interstitial counting down: the middle", interstitial(false), middle, AdAction::Absorb},
        {"interstitial counting down: the corner", interstitial(false), corner, AdAction::Absorb},
        {"interstitial: close", interstitial(true), interClose, AdAction::CloseInterstitial},
        {"interstitial: beside close", interstitial(true), leftOfInterClose, AdAction::Absorb},
        {"interstitial: over the banner", interstitial(true), banner, AdAction::Absorb},
        {"interstitial: where skip would be", interstitial(true), skip, AdAction::Absorb},
        {"video before skip", video(false, 0.5f, false), skip, AdAction::Absorb},
        {"video that cannot be skipped", video(false, 0.0f, false), skip, AdAction::Absorb},
        {"video: skip", video(true, 0.0f, false), skip, AdAction::SkipVideo},
        {"video: the middle", video(true, 0.0f, false), middle, AdAction::Absorb},
        {"video: where close would be", video(true, 0.0f, false), endClose, AdAction::Absorb},
        {"end card: close", video(false, 0.0f, true), endClose, AdAction::CloseVideo},
        {"end card: where skip was", video(false, 0.0f, true), skip, AdAction::Absorb},
        {"end card: the interstitial's close spot", video(false, 0.0f, true), interClose, AdAction::Absorb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::adActionAt(c.ads, screen, c.at), c.want);
    }
}

// Taking the points from layoutAds shows that the press rule and the layout agree on the boxes at
// other sizes, without writing out their numbers.
TEST(AdOverlayLayout, TheDrawnButtonIsWhatActsOnEveryScreen) {
    const vec2 screens[] = {{1920, 1080}, {800, 480}, {480, 800}};
    struct Kind {
        const char* name;
        AdScreen ads;
        // Points at the AdLayout member that holds this kind's button, so one loop serves all
        // three.
        UiBox eng::AdLayout::*button;
        AdAction action;
    };
    const Kind kinds[] = {
        {"interstitial", interstitial(true), &eng::AdLayout::closeButton, AdAction::CloseInterstitial},
        {"video", video(true, 0.0f, false), &eng::AdLayout::skipButton, AdAction::SkipVideo},
        {"end card", video(false, 0.0f, true), &eng::AdLayout::closeButton, AdAction::CloseVideo},
    };
    for (const vec2 screen : screens)
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + " on " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            const UiBox b = eng::layoutAds(k.ads, screen).*k.button;
            EXPECT_EQ(eng::adActionAt(k.ads, screen, b.center()), k.action);
            // The min corner belongs to the button; one pixel up and left of it does not. Outside
            // the button the answer is Absorb and not None, because each of these ads covers the
            // whole screen.
            EXPECT_EQ(eng::adActionAt(k.ads, screen, b.min), k.action);
            EXPECT_EQ(eng::adActionAt(k.ads, screen, b.max), AdAction::Absorb);  // boxes end before their max
            EXPECT_EQ(eng::adActionAt(k.ads, screen, b.min - vec2(1.0f)), AdAction::Absorb);
        }
}

TEST(AdOverlayLayout, TheBackKeyClosesOrSkipsWhenTheButtonIsShownAndIsAbsorbedWhileAnAdIsUp) {
    struct Case {
        const char* name;
        AdScreen ads;
        AdAction want;
    };
    // With a banner alone the answer is None, which leaves the key to others, while a full-screen
    // ad that cannot close yet absorbs it. The end card closes although its canSkip is false, as
    // an ended video no longer depends on that flag.
    const Case cases[] = {
        {"nothing up", AdScreen{}, AdAction::None},
        {"banner only", bannerOnly(), AdAction::None},
        {"interstitial counting down", interstitial(false), AdAction::Absorb},
        {"interstitial closable", interstitial(true), AdAction::CloseInterstitial},
        {"video before skip", video(false, 0.5f, false), AdAction::Absorb},
        {"video that cannot be skipped", video(false, 0.0f, false), AdAction::Absorb},
        {"video skippable", video(true, 0.0f, false), AdAction::SkipVideo},
        {"end card", video(false, 0.0f, true), AdAction::CloseVideo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::adBackAction(c.ads), c.want);
    }
}

TEST(AdOverlayLayout, CountdownsRoundUpAndShowZeroOnlyWhenNoTimeIsLeft) {
    // A started second counts whole, 0.01 as 1 and 1.2 as 2, but 1.00001 stays 1, so a tiny
    // rounding error in a timer does not show a second too many. Negative and NaN times show 0.
    const struct {
        float seconds;
        int shown;
    } cases[] = {{0.0f, 0}, {-1.0f, 0}, {NAN, 0}, {0.01f, 1}, {1.0f, 1}, {1.00001f, 1}, {1.2f, 2}, {4.99f, 5}, {15.0f, 15}};
    for (const auto& c : cases) EXPECT_EQ(eng::countdownShown(c.seconds), c.shown) << c.seconds;
}

TEST(AdOverlayLayout, VideoProgressRunsFromNoneToAllAndStaysInRange) {
    // Progress is the part already played, 1 - left/length: 7.5 of 15 gives 0.5. Results are held
    // in range: 20 of 15 would be -0.33 and gives 0, -1 of 15 would be 1.07 and gives 1. A length
    // of 0 or NaN allows no usable division and counts as finished.
    const struct {
        float left, length, progress;
    } cases[] = {{15, 15, 0}, {7.5f, 15, 0.5f}, {0, 15, 1}, {20, 15, 0}, {-1, 15, 1}, {3, 0, 1}, {3, NAN, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(eng::videoProgress(c.left, c.length), c.progress) << c.left << " of " << c.length;
}

TEST(AdOverlayLayout, RewardLinesPrintWholeAmountsWithoutAFraction) {
    // Zero and positive amounts get a plus, a negative one brings its own minus. 50.0 prints as 50
    // while 2.5 and 1.25 keep their digits; NaN prints as 0, and a reward without a name ends
    // after the number, with no space.
    const struct {
        eng::AdReward reward;
        const char* text;
    } cases[] = {
        {{"coins", 50.0}, "+50 coins"}, {{"gems", 2.5}, "+2.5 gems"}, {{"coins", 1.25}, "+1.25 coins"},
        {{"", 3.0}, "+3"},              {{"coins", NAN}, "+0 coins"}, {{"coins", -5.0}, "-5 coins"},
        {{"coins", 0.0}, "+0 coins"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::adRewardText(c.reward), c.text);
}

}  // namespace
