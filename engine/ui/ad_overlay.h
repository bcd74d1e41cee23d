// The house ads on the game's screen: draws the banners, the interstitial card and the video of a
// HouseAdStage over every canvas, and turns the player's presses and back key into the stage's
// actions. Owned by the UiSystem, which feeds it input in the frame's input phase and has it draw
// last in the render phase; the rules it follows are the pure ones of ad_overlay_layout.h.
#pragma once

#include "engine/platform/ads/ad_screen.h"
#include "engine/ui/ad_overlay_layout.h"

namespace eng {

class HouseAdStage;
class UiPainter;
struct PointerEvent;

class AdOverlay {
public:
    // A pointer event on `screen` pixels showing `stage`: true when the ads take it. A button acts
    // when the press and the release both land on it, as the UI's buttons do; `acted` is set when
    // the stage did something.
    bool pointer(const PointerEvent& e, HouseAdStage& stage, vec2 screen, bool* acted = nullptr);
    // The back key: true when the ads take it (see adBackAction); `acted` as for pointer.
    bool back(HouseAdStage& stage, bool* acted = nullptr);
    // A press of the ads is under way: its release belongs to them too.
    bool holdingPress() const { return holding_; }

    // Draws `ads` on `screen` pixels. `videoLength` (seconds of real time, the ad settings' length
    // of every video) fills the video's progress bar; its picture moves with the time played.
    void draw(UiPainter& painter, const AdScreen& ads, vec2 screen, float videoLength) const;

private:
    void drawBanner(UiPainter& p, const BannerStrip& b, const UiBox& box, float s) const;
    void drawInterstitial(UiPainter& p, const InterstitialCard& card, const AdLayout& l, vec2 screen) const;
    void drawVideo(UiPainter& p, const VideoCard& video, const AdLayout& l, vec2 screen, float length) const;
    void drawEndCard(UiPainter& p, const VideoCard& video, const AdLayout& l, vec2 screen) const;

    AdAction pressed_ = AdAction::None;  // what the press under way landed on
    bool holding_ = false;
};

}  // namespace eng
