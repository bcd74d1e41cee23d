// Where the house ads sit on the screen and what a press or the back key does to them: pure rules
// over an AdScreen and the screen size, shared by AdOverlay's drawing and its input. No owner.
//
// Sizes are reference pixels of a 1280x720 screen, scaled like the game's canvases (half by the
// width ratio, half by the height ratio); boxes are screen pixels from the top left.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/ads/ad_screen.h"
#include "engine/ui/ui_layout.h"

namespace eng {

class HouseAdStage;

inline constexpr vec2 kAdReferenceResolution{1280.0f, 720.0f};

// What a press or the back key does to the house ads.
enum class AdAction {
    None,               // not the ads': it goes on to the UI and the game
    Absorb,             // taken by an ad that does nothing with it; nothing under the ad sees it
    CloseInterstitial,  // HouseAdStage::closeInterstitial()
    SkipVideo,          // HouseAdStage::skipVideo()
    CloseVideo,         // HouseAdStage::closeVideo(), at the end card
};

// The boxes of one AdScreen on one screen. Boxes of things the screen does not hold are empty.
struct AdLayout {
    float scale = 1.0f;          // screen pixels per reference pixel
    std::vector<UiBox> banners;  // one per AdScreen::banners, in the same order
    bool fullScreen = false;     // an interstitial or a video is up and takes every press
    UiBox card;                  // the interstitial's card, or the end card of a video
    UiBox closeButton;           // the round "×" of the interstitial or of the video's end card
    UiBox countdown;             // the interstitial's "closes in N" pill, where the "×" will be
    UiBox skipButton;            // a playing video's "Skip" (or "Skip in N") button
    UiBox progressBar;           // a playing video's progress track
};

// Screen pixels per reference pixel on `screen`; 1 for a degenerate screen.
float adScale(vec2 screen);
// The strip a banner of `size` takes, in reference pixels: the 320x50 and 320x100 dp banners run
// twice their width across a landscape screen; the 300x250 dp rectangle keeps its size.
vec2 bannerStripSize(BannerSize size);
// The box of a banner on `screen`, at the edge or corner `position` names, centred along the edge;
// a strip wider than the screen shrinks to its width, keeping its proportions.
UiBox bannerBox(BannerPosition position, BannerSize size, vec2 screen);

AdLayout layoutAds(const AdScreen& ads, vec2 screen);

// What a press at `at` does: a shown button of the full-screen ad acts, anywhere else on the screen
// is absorbed while it is up; without one, a press on a banner is absorbed.
AdAction adActionAt(const AdScreen& ads, vec2 screen, vec2 at);
// What the back key does: closes or skips the full-screen ad when its button is shown, and is
// absorbed while it is up otherwise; without one it is not the ads'.
AdAction adBackAction(const AdScreen& ads);
// Performs `action` on `stage`; whether it acted (None and Absorb never do).
bool applyAdAction(HouseAdStage& stage, AdAction action);

// The whole seconds a countdown shows for `seconds` left: rounded up, 0 only when none are left.
int countdownShown(float seconds);
// The played share, 0..1, of a video of `length` seconds with `secondsLeft`; 1 for no length.
float videoProgress(float secondsLeft, float length);
// The end card's reward line: "+50 coins", "+2.5 gems"; the number alone without a type, and 0 for
// an amount that is not finite.
std::string adRewardText(const AdReward& reward);

}  // namespace eng
