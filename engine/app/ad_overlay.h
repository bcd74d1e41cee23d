// The house ads on the game's screen: draws the banners, the interstitial card and the video of the
// engine's house ad stage over every canvas, and turns the player's presses and back key into the
// stage's actions. An overlay of the UiSystem (kAdOverlayLayer, above every other), registered by
// provideServices; without the house networks (none, or the scripted doubles) it shows nothing and
// takes nothing. The rules it follows are the pure ones of ad_overlay_layout.h.
#pragma once

#include "engine/platform/ads/ad_screen.h"
#include "engine/app/ad_overlay_layout.h"
#include "engine/ui/ui_overlay.h"

namespace eng {

class Engine;
class HouseAdStage;
class UiPainter;
struct PointerEvent;

inline constexpr int kAdOverlayLayer = 200;

class AdOverlay : public UiOverlay {
public:
    explicit AdOverlay(Engine& engine) : engine_(engine) {}

    bool active() const override;
    bool modal() const override;  // an interstitial or a video is up
    bool takes(vec2 at, vec2 screen) const override;
    bool pointer(const PointerEvent& e, vec2 screen, bool& acted) override;
    bool holdingPress() const override { return holding_; }
    bool back(bool& acted) override;
    void draw(UiPainter& painter, vec2 screen) override;


    // A pointer event on `screen` pixels showing `stage`: true when the ads take it. A button acts
    // when the press and the release both land on it, as the UI's buttons do; `acted` is set when
    // the stage did something.
    bool pointer(const PointerEvent& e, HouseAdStage& stage, vec2 screen, bool* acted = nullptr);
    // The back key: true when the ads take it (see adBackAction); `acted` as for pointer.
    bool back(HouseAdStage& stage, bool* acted = nullptr);
    // Draws `ads` on `screen` pixels. `videoLength` (seconds of real time, the ad settings' length
    // of every video) fills the video's progress bar; its picture moves with the time played.
    void draw(UiPainter& painter, const AdScreen& ads, vec2 screen, float videoLength) const;

private:
    // The house networks' stage of the engine's AdNetworks; null without them or with the doubles.
    HouseAdStage* stage() const;
    void drawBanner(UiPainter& p, const BannerStrip& b, const UiBox& box, float s) const;
    void drawInterstitial(UiPainter& p, const InterstitialCard& card, const AdLayout& l, vec2 screen) const;
    void drawVideo(UiPainter& p, const VideoCard& video, const AdLayout& l, vec2 screen, float length) const;
    void drawEndCard(UiPainter& p, const VideoCard& video, const AdLayout& l, vec2 screen) const;

    Engine& engine_;
    AdAction pressed_ = AdAction::None;  // what the press under way landed on
    bool holding_ = false;
};

}  // namespace eng
