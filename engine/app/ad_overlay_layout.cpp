/*
 * Turns an AdScreen and a screen size into boxes and into the action a press or the back key
 * means. adActionAt calls layoutAds afresh for each question, so its hit areas come from the same
 * rules as the boxes given out for drawing. The chosen AdAction then goes to applyAdAction, the
 * one place here that changes the stage. An interstitial is considered before a video, and either
 * before the banners; this order has to stay the same in the layout, press and back key rules.
 */
#include "engine/app/ad_overlay_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/ads/house_ad_stage.h"

namespace eng {

namespace {
constexpr float kMargin = 40.0f;                    // free edge around a card
constexpr vec2 kInterstitialCard{1120.0f, 640.0f};  // at most
constexpr vec2 kEndCard{760.0f, 440.0f};            // at most
constexpr float kCloseSide = 64.0f;
constexpr float kCloseInset = 20.0f;  // from the card's top right corner
constexpr vec2 kCountdown{190.0f, 44.0f};
constexpr vec2 kSkip{190.0f, 64.0f};
// Measured up to the button's lower edge. The progress bar's top is 40 + 10 = 50 above the bottom,
// so 34 reference pixels stay free between the two.
constexpr float kSkipAboveBottom = 84.0f;
constexpr float kBarHeight = 10.0f;

// The largest box of at most `size` reference pixels centred on the screen within the margin.
UiBox centredCard(vec2 screen, float s, vec2 size) {
    // Clamping at zero gives a screen smaller than its margins an empty card at its centre instead
    // of an inside-out box. On 1280x720 the room is 1200x640, so the interstitial gets its full
    // 1120x640, from (80, 40) to (1200, 680).
    const vec2 room = glm::max(screen - vec2(2.0f * kMargin * s), vec2(0.0f));
    const vec2 half = glm::min(room, size * s) * 0.5f;
    return {screen * 0.5f - half, screen * 0.5f + half};
}

UiBox closeOn(const UiBox& card, float s) {
    // With that card at scale 1 the button runs from (1116, 60) to (1180, 124).
    const vec2 min(card.max.x - (kCloseInset + kCloseSide) * s, card.min.y + kCloseInset * s);
    return {min, min + vec2(kCloseSide * s)};
}
}  // namespace

float adScale(vec2 screen) { return canvasScaleFactor(screen, kAdReferenceResolution, 0.5f); }

vec2 bannerStripSize(BannerSize size) {
    switch (size) {
        case BannerSize::Standard: return {640.0f, 50.0f};
        case BannerSize::Large: return {640.0f, 100.0f};
        case BannerSize::MediumRectangle: return {300.0f, 250.0f};
    }
    // Reached only by a value outside the enum, which is given the Standard size.
    return {640.0f, 50.0f};
}

UiBox bannerBox(BannerPosition position, BannerSize size, vec2 screen) {
    vec2 extent = bannerStripSize(size) * adScale(screen);
    // Both axes shrink by the same factor: an extent of 640x100 on a screen 480 wide becomes
    // 480x75.
    if (extent.x > screen.x && extent.x > 0.0f) extent *= screen.x / extent.x;
    extent = glm::round(extent);  // whole pixels, so that a strip at the far edge ends on it
    // Where along each axis the strip sits: 0 the top or left edge, 0.5 the middle, 1 the far edge.
    vec2 at(0.5f);
    switch (position) {
        case BannerPosition::Top: at = {0.5f, 0.0f}; break;
        case BannerPosition::Bottom: at = {0.5f, 1.0f}; break;
        case BannerPosition::TopLeft: at = {0.0f, 0.0f}; break;
        case BannerPosition::TopRight: at = {1.0f, 0.0f}; break;
        case BannerPosition::BottomLeft: at = {0.0f, 1.0f}; break;
        case BannerPosition::BottomRight: at = {1.0f, 1.0f}; break;
        case BannerPosition::Centre: break;
    }
    // The free space is multiplied by the position, so one formula serves all seven. A Large strip
    // at the Bottom of 1280x720 has 640x620 to spare, times (0.5, 1) gives (320, 620), and it ends
    // exactly at 720.
    const vec2 min = glm::round((screen - extent) * at);
    return {min, min + extent};
}

AdLayout layoutAds(const AdScreen& ads, vec2 screen) {
    AdLayout l;
    const float s = l.scale = adScale(screen);
    // Banners get their boxes even under a full-screen ad; callers that care must look at
    // `fullScreen`.
    for (const BannerStrip& b : ads.banners) l.banners.push_back(bannerBox(b.position, b.size, screen));
    l.fullScreen = ads.interstitial.has_value() || ads.video.has_value();
    if (ads.interstitial) {
        l.card = centredCard(screen, s, kInterstitialCard);
        l.closeButton = closeOn(l.card, s);
        const vec2 mid = l.closeButton.center();
        // The pill shares the button's right edge and vertical middle. At 1280x720 it spans 990 to
        // 1180 across and 70 to 114 down.
        l.countdown = {{l.closeButton.max.x - kCountdown.x * s, mid.y - kCountdown.y * 0.5f * s},
                       {l.closeButton.max.x, mid.y + kCountdown.y * 0.5f * s}};
    } else if (ads.video && ads.video->ended) {
        l.card = centredCard(screen, s, kEndCard);
        l.closeButton = closeOn(l.card, s);
    } else if (ads.video) {
        // Button and bar share the right edge. At 1280x720 the button is (1050, 572) to (1240,
        // 636) and the bar (40, 670) to (1240, 680).
        const float right = screen.x - kMargin * s, bottom = screen.y - kSkipAboveBottom * s;
        l.skipButton = {{right - kSkip.x * s, bottom - kSkip.y * s}, {right, bottom}};
        l.progressBar = {{kMargin * s, screen.y - (kMargin + kBarHeight) * s}, {right, screen.y - kMargin * s}};
    }
    return l;
}

AdAction adActionAt(const AdScreen& ads, vec2 screen, vec2 at) {
    const AdLayout l = layoutAds(ads, screen);
    // The close button has a box even while the countdown runs, so `canClose` must be tested as
    // well as the position. The same holds for `canSkip` below.
    if (ads.interstitial)
        return ads.interstitial->canClose && l.closeButton.contains(at) ? AdAction::CloseInterstitial : AdAction::Absorb;
    if (ads.video) {
        if (ads.video->ended) return l.closeButton.contains(at) ? AdAction::CloseVideo : AdAction::Absorb;
        return ads.video->canSkip && l.skipButton.contains(at) ? AdAction::SkipVideo : AdAction::Absorb;
    }
    for (const UiBox& b : l.banners)
        if (b.contains(at)) return AdAction::Absorb;
    return AdAction::None;
}

// Mirrors adActionAt without a position. Banners are not looked at, so with only banners up the
// key goes on to the game.
AdAction adBackAction(const AdScreen& ads) {
    if (ads.interstitial) return ads.interstitial->canClose ? AdAction::CloseInterstitial : AdAction::Absorb;
    if (ads.video) {
        if (ads.video->ended) return AdAction::CloseVideo;
        return ads.video->canSkip ? AdAction::SkipVideo : AdAction::Absorb;
    }
    return AdAction::None;
}

// For the three real actions the result is the stage's own answer, so asking for one does not by
// itself mean that it happened.
bool applyAdAction(HouseAdStage& stage, AdAction action) {
    switch (action) {
        case AdAction::CloseInterstitial: return stage.closeInterstitial();
        case AdAction::SkipVideo: return stage.skipVideo();
        case AdAction::CloseVideo: return stage.closeVideo();
        case AdAction::None:
        case AdAction::Absorb: return false;
    }
    return false;
}

int countdownShown(float seconds) {
    // Written as a negated comparison so that NaN also gives 0 and never reaches the conversion to
    // int. Beyond this point 2.3 shows 3, 3.00005 shows 3, and 0.00005 still shows 1 through the
    // lower bound.
    if (!(seconds > 0.0f)) return 0;
    // A hair over a whole second (a frame length that does not add up exactly) still shows it.
    return std::max(1, static_cast<int>(std::ceil(seconds - 1e-4f)));
}

float videoProgress(float secondsLeft, float length) {
    if (!(length > 0.0f)) return 1.0f;
    // With 7.5 of 30 seconds left this gives 0.75. More time left than the length counts as not
    // started.
    return std::clamp(1.0f - secondsLeft / length, 0.0f, 1.0f);
}

std::string adRewardText(const AdReward& reward) {
    const double amount = std::isfinite(reward.amount) ? reward.amount : 0.0;
    char number[32];
    // Whole amounts, the usual case, print without a fraction; others keep up to two places.
    if (amount == std::round(amount))
        std::snprintf(number, sizeof number, "%.0f", amount);
    else
        std::snprintf(number, sizeof number, "%.2f", amount);
    // A negative number brings its own minus sign, so only the others get a plus.
    std::string text = std::string(amount < 0.0 ? "" : "+") + number;
    // Zeros are trimmed only behind a decimal point, since otherwise "50" would become "5". 2.5
    // goes from "+2.50" to "+2.5".
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        // An amount such as 1.999 is printed as "2.00" and trimmed to "+2.", so the bare point has
        // to go too.
        if (text.back() == '.') text.pop_back();
    }
    if (!reward.type.empty()) text += " " + reward.type;
    return text;
}

}  // namespace eng
