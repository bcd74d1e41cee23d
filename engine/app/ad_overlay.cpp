/*
 * Puts the house ads on screen and turns pointer and back input into actions on them. The public
 * calls look the stage up through the engine and do nothing without one; pointer, back and draw
 * then pass it, or its AdScreen, to overloads that do the work. Input is hit-tested and drawing is
 * laid out from that same AdScreen, so no ad content is kept here. The state held between calls is
 * the press in progress, holding_ and pressed_, which the pointer overload sets on Down and clears
 * on Up.
 */
#include "engine/app/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/ads/house_ad_stage.h"
#include "engine/app/ad_overlay_art.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_sprites.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"

namespace eng {

namespace {
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.06f, 0.08f, 0.16f, 1.0f};
constexpr Color kPill{0.04f, 0.06f, 0.14f, 0.72f};

// Scales the colour and keeps alpha; a factor below 1 darkens. Nothing is clamped.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color opaque(Color c) { return {c.r, c.g, c.b, 1.0f}; }

TextStyle style(float size, bool bold, Color color, HAlign align = HAlign::Center) {
    TextStyle st;
    st.size = size;
    st.bold = bold;
    st.color = color;
    st.align = align;
    st.shadow = true;
    st.shadowColor = {0.0f, 0.0f, 0.0f, 0.4f};
    return st;
}

// The shadow goes first so that the panel covers its inner part. The fill is forced opaque, so a
// translucent theme colour does not let the dimmed screen show through the card.
void panel(UiPainter& p, const UiBox& box, float s) {
    const UiTheme& theme = p.theme();
    const float r = theme.panelRadius * s;
    p.softShadow(box, r, theme.shadowSize * 1.5f * s, vec2(0.0f, theme.shadowOffset * s), theme.color("shadow"));
    p.rect(box, opaque(theme.color("panel")), r);
    p.rectOutline(box, theme.color("panelBorder"), r, 2.0f * s);
}
}  // namespace

// Looked up on each call rather than cached. The result is null when the engine has no AdNetworks
// or that has no house stage, so callers must test it.
HouseAdStage* AdOverlay::stage() const {
    auto* networks = engine_.find<AdNetworks>();
    return networks ? networks->houseStage() : nullptr;
}

// A banner alone makes this true, whereas modal asks the stage whether something full-screen is
// busy. Use modal to decide whether the rest of the interface is blocked.
bool AdOverlay::active() const {
    const HouseAdStage* s = stage();
    if (!s) return false;
    const AdScreen ads = s->screen();
    return !ads.banners.empty() || ads.interstitial || ads.video;
}

bool AdOverlay::modal() const {
    const HouseAdStage* s = stage();
    return s && s->fullScreenBusy();
}

// A hit test that leaves the press state alone, so it can be asked at any time without disturbing
// a press in progress.
bool AdOverlay::takes(vec2 at, vec2 screen) const {
    const HouseAdStage* s = stage();
    return s && adActionAt(s->screen(), screen, at) != AdAction::None;
}

bool AdOverlay::pointer(const PointerEvent& e, vec2 screen, bool& acted) {
    // Cleared first because the return below stops early without a stage, and the caller would
    // otherwise read a stale value.
    acted = false;
    HouseAdStage* s = stage();
    return s && pointer(e, *s, screen, &acted);
}

bool AdOverlay::back(bool& acted) {
    acted = false;
    HouseAdStage* s = stage();
    return s && back(*s, &acted);
}

void AdOverlay::draw(UiPainter& painter, vec2 screen) {
    auto* networks = engine_.find<AdNetworks>();
    // Goes through AdNetworks instead of stage() because it also needs the configured video length
    // from the settings.
    if (networks && networks->houseStage()) draw(painter, networks->houseStage()->screen(), screen, networks->settings().videoLength);
}

// Returns whether the ads consume the event; acted reports separately whether an action took
// effect. An action runs on release, and only if the release hits the same action as the press.
// Pressing Close and letting go elsewhere is consumed but does nothing; pressing outside the ads
// and letting go on one is consumed too, also without effect.
bool AdOverlay::pointer(const PointerEvent& e, HouseAdStage& stage, vec2 screen, bool* acted) {
    if (acted) *acted = false;
    const AdAction here = adActionAt(stage.screen(), screen, e.position);
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            holding_ = here != AdAction::None;
            pressed_ = here;
            return holding_;
        // A press that began on an ad keeps its moves even after leaving it, so the interface
        // underneath never sees half of a drag.
        case PointerEvent::Kind::Move: return holding_ || here != AdAction::None;
        case PointerEvent::Kind::Up: {
            // Copied and then cleared on every release, whether or not it lands on an ad, so no
            // press carries over to the next one.
            const bool was = holding_;
            const AdAction pressed = pressed_;
            holding_ = false;
            pressed_ = AdAction::None;
            if (was && here == pressed) {
                const bool did = applyAdAction(stage, here);
                if (acted) *acted = did;
            }
            // Uses the hit found before the action ran, so a tap that closes the ad still counts
            // as consumed.
            return was || here != AdAction::None;
        }
    }
    return false;
}

// The return value depends on there being a back action, not on its success: a refused one is
// still consumed, with acted false.
bool AdOverlay::back(HouseAdStage& stage, bool* acted) {
    const AdAction action = adBackAction(stage.screen());
    const bool did = applyAdAction(stage, action);
    if (acted) *acted = did;
    return action != AdAction::None;
}

// Paints from back to front: banners, interstitial, video, end card. The layout must hold a box
// for each banner, as both lists are read with the same index.
void AdOverlay::draw(UiPainter& p, const AdScreen& ads, vec2 screen, float videoLength) const {
    const AdLayout l = layoutAds(ads, screen);
    // The painter may still carry an alpha from whatever was drawn before.
    p.setAlpha(1.0f);
    for (size_t i = 0; i < ads.banners.size(); ++i) drawBanner(p, ads.banners[i], l.banners[i], l.scale);
    if (ads.interstitial) drawInterstitial(p, *ads.interstitial, l, screen);
    if (ads.video) {
        // A length that disagrees with the time left is not trusted past it.
        const float length = std::isfinite(videoLength) ? std::max(videoLength, ads.video->secondsLeft) : ads.video->secondsLeft;
        drawVideo(p, *ads.video, l, screen, length);
        if (ads.video->ended) drawEndCard(p, *ads.video, l, screen);
    }
}

void AdOverlay::drawBanner(UiPainter& p, const BannerStrip& b, const UiBox& box, float s) const {
    const UiTheme& theme = p.theme();
    const Color blue = opaque(theme.color("button"));
    p.softShadow(box, 0.0f, 10.0f * s, vec2(0.0f, 3.0f * s), theme.color("shadow"));
    // The whole strip gets the darker blue, then the upper half is painted over in the full
    // colour. The highlight on top is at least one pixel high, so small scales do not lose it.
    p.rect(box, shade(blue, 0.78f));
    p.rect({box.min, {box.max.x, box.min.y + box.height() * 0.5f}}, blue);
    p.rect({box.min, {box.max.x, box.min.y + std::max(1.0f, 2.0f * s)}}, {1.0f, 1.0f, 1.0f, 0.35f});

    // The limit works out at 0.2125 of the width. For a box 320 wide that is 68, so a height of 50
    // gives a strip and 100 gives the stacked layout.
    const bool tall = box.height() > 1.7f * box.width() * 0.125f;  // taller than a 320x80 strip
    const float pad = 10.0f * s;
    // The two limits meet at a height of 50 units; below that the tag shrinks with the banner.
    const float tagH = std::min(22.0f * s, box.height() * 0.44f);
    const vec2 tagAt = tall ? box.min + vec2(pad) : vec2(box.min.x + pad, box.center().y - tagH * 0.5f);
    const UiBox tag = drawAdTag(p, tagAt, tagH, "AD", theme.color("accent"), theme.color("accentText"));

    // A strip: the car on the right, the line between; anything taller: the car below the text.
    const float carH = tall ? std::min(box.height() * 0.36f, box.width() * 0.3f) : box.height() * 0.62f;
    // The car keeps a 2.5 to 1 shape. In a 300 by 250 box both limits give a height of 90, so it
    // is 225 by 90; in a strip 50 high it is 31 by 77.5.
    const vec2 carSize(carH * 2.5f, carH);
    const vec2 carAt = tall ? vec2(box.center().x - carSize.x * 0.5f, box.max.y - pad - carSize.y)
                            : vec2(box.max.x - pad - carSize.x, box.center().y - carSize.y * 0.5f);
    drawAdCar(p, {carAt, carAt + carSize}, AdCarLook{}, 0.0f);

    if (tall) {
        // The space left between the tag and the car, which is why both are placed before the
        // text. Here the text wraps; in a strip it stays on one line and its size is fitted to the
        // width instead.
        const UiBox text{{box.min.x + pad, tag.max.y + pad}, {box.max.x - pad, carAt.y - pad}};
        TextStyle st = style(std::min(26.0f * s, text.height() * 0.4f), true, kWhite);
        st.wrap = true;
        p.text(text, b.text, st);
        return;
    }
    const UiBox text{{tag.max.x + pad, box.min.y}, {carAt.x - pad, box.max.y}};
    p.text(text, b.text, style(p.fittingSize(b.text, std::min(24.0f * s, box.height() * 0.46f), true, text.width()), true, kWhite));
}

void AdOverlay::drawInterstitial(UiPainter& p, const InterstitialCard& card, const AdLayout& l, vec2 screen) const {
    const float s = l.scale;
    p.rect({vec2(0.0f), screen}, {0.02f, 0.04f, 0.10f, 0.78f});
    panel(p, l.card, s);
    const float inset = 16.0f * s;
    const UiBox hero{l.card.min + vec2(inset), {l.card.max.x - inset, l.card.min.y + l.card.height() * 0.58f}};
    // The fixed 0.6 stands where drawVideo passes the seconds played, so the card shows a still of
    // the same backdrop.
    drawAdBackdrop(p, hero, 0.6f, s * 0.8f);
    drawAdTag(p, hero.min + vec2(14.0f * s), 26.0f * s, "AD", p.theme().color("accent"), p.theme().color("accentText"));

    const UiBox below{{l.card.min.x + 40.0f * s, hero.max.y}, {l.card.max.x - 40.0f * s, l.card.max.y - inset}};
    const float titleSize = p.fittingSize(card.title, 56.0f * s, true, below.width());
    const UiBox title{below.min, {below.max.x, below.min.y + below.height() * 0.56f}};
    p.text(title, card.title, style(titleSize, true, kWhite));
    TextStyle body = style(30.0f * s, false, {0.86f, 0.9f, 1.0f, 1.0f});
    body.wrap = true;
    body.valign = VAlign::Top;
    // Aligned to the top so that wrapped lines grow downwards from the title; the box starts 6
    // units inside the title's.
    p.text({{below.min.x, title.max.y - 6.0f * s}, below.max}, card.body, body);

    // The close button and the countdown exclude each other, so no button is shown before the card
    // may be closed.
    if (card.canClose) {
        drawAdClose(p, l.closeButton, s);
        return;
    }
    p.rect(l.countdown, kPill, l.countdown.height() * 0.5f);
    const std::string left = "closes in " + std::to_string(countdownShown(card.closeIn));
    p.text(l.countdown, left, style(20.0f * s, true, {1.0f, 1.0f, 1.0f, 0.9f}));
}

void AdOverlay::drawVideo(UiPainter& p, const VideoCard& video, const AdLayout& l, vec2 screen, float length) const {
    const float s = l.scale;
    // draw passes a length no shorter than the time left, so this does not go negative: with 15
    // configured and 20 left, length is 20 and played is 0.
    const float played = length - video.secondsLeft;
    const UiBox full{vec2(0.0f), screen};
    drawAdBackdrop(p, full, played, s);
    // A shade behind the title that fades out downwards, so the text reads on the brightest sky.
    for (int i = 0; i < 8; ++i)
        p.rect({vec2(0.0f), {screen.x, (150.0f + 14.0f * static_cast<float>(i)) * s}}, {0.0f, 0.0f, 0.0f, 0.03f});

    const UiTheme& theme = p.theme();
    const UiBox tag = drawAdTag(p, vec2(40.0f * s, 30.0f * s), 30.0f * s, "AD", theme.color("accent"), theme.color("accentText"));
    if (video.test) drawAdTag(p, {tag.max.x + 10.0f * s, tag.min.y}, 30.0f * s, "TEST AD", theme.color("danger"), kWhite);
    // The end card takes over from here, so the title, progress and skip button are left out; the
    // backdrop and tags stay visible behind it.
    if (video.ended) return;

    // The screen less the 40-unit margin on both sides, matching the text boxes below.
    const float textW = screen.x - 80.0f * s;
    p.text({{40.0f * s, 72.0f * s}, {screen.x - 40.0f * s, 152.0f * s}}, video.title,
           style(p.fittingSize(video.title, 64.0f * s, true, textW), true, kWhite));
    p.text({{40.0f * s, 152.0f * s}, {screen.x - 40.0f * s, 200.0f * s}}, video.body,
           style(p.fittingSize(video.body, 32.0f * s, false, textW), false, {1.0f, 1.0f, 1.0f, 0.92f}));

    const UiBox& bar = l.progressBar;
    const float round = bar.height() * 0.5f;
    p.rect(bar, {0.0f, 0.0f, 0.0f, 0.45f}, round);
    const float done = videoProgress(video.secondsLeft, length);
    p.rect({bar.min, {bar.min.x + bar.width() * done, bar.max.y}}, theme.color("accent"), round);
    const std::string left = std::to_string(countdownShown(video.secondsLeft)) + " s";
    p.text({{bar.min.x, bar.min.y - 44.0f * s}, {bar.min.x + 300.0f * s, bar.min.y - 8.0f * s}}, left,
           style(26.0f * s, true, kWhite, HAlign::Left));

    const UiBox& skip = l.skipButton;
    // There are three cases: skippable now, skippable after a countdown, or neither, in which case
    // nothing is drawn.
    if (video.canSkip) {
        const float r = skip.height() * 0.5f;
        p.softShadow(skip, r, 12.0f * s, vec2(0.0f, 4.0f * s), theme.color("shadow"));
        p.rect(skip, {1.0f, 1.0f, 1.0f, 0.94f}, r);
        // Stops short of the right end to leave room for the arrow. On a button 60 high the label
        // ends 33 before the edge, and the arrow, 25.2 wide, runs from about 42 to 17 before it.
        const UiBox label{skip.min, {skip.max.x - skip.height() * 0.55f, skip.max.y}};
        p.text(label, "Skip", style(28.0f * s, true, kInk));
        const float side = skip.height() * 0.42f;
        const vec2 arrowAt(label.max.x - side * 0.35f, skip.center().y - side * 0.5f);
        drawSprite(p, SpriteKind::ArrowRight, {arrowAt, arrowAt + vec2(side)}, kInk, 0.0f, 0.0f);
    } else if (video.skipIn > 0.0f) {
        p.rect(skip, kPill, skip.height() * 0.5f);
        p.text(skip, "Skip in " + std::to_string(countdownShown(video.skipIn)), style(22.0f * s, true, {1.0f, 1.0f, 1.0f, 0.85f}));
    }
}

// Drawn over the last backdrop, with a lighter dimming than the interstitial's so that the scene
// still shows around the card.
void AdOverlay::drawEndCard(UiPainter& p, const VideoCard& video, const AdLayout& l, vec2 screen) const {
    const float s = l.scale;
    const UiBox& card = l.card;
    p.rect({vec2(0.0f), screen}, {0.02f, 0.04f, 0.10f, 0.4f});
    panel(p, card, s);
    const UiTheme& theme = p.theme();
    const float w = card.width() - 80.0f * s;
    const float x0 = card.min.x + 40.0f * s, x1 = card.max.x - 40.0f * s;
    p.text({{x0, card.min.y + 40.0f * s}, {x1, card.min.y + 130.0f * s}}, video.title,
           style(p.fittingSize(video.title, 48.0f * s, true, w - 60.0f * s), true, kWhite));
    // 300 by 120 units, the same 2.5 to 1 shape as the car in the banners.
    const UiBox carBox{{card.center().x - 150.0f * s, card.min.y + 140.0f * s}, {card.center().x + 150.0f * s, card.min.y + 260.0f * s}};
    drawAdCar(p, carBox, AdCarLook{}, 0.0f);

    const UiBox line{{x0, carBox.max.y + 10.0f * s}, {x1, carBox.max.y + 80.0f * s}};
    if (video.reward) {
        const std::string reward = adRewardText(*video.reward);
        // The 70 units held back cover the coin and the gap: at the requested size of 50 they take
        // 52.5 and 14, together 66.5.
        const float size = p.fittingSize(reward, 50.0f * s, true, w - 70.0f * s);
        const float textW = p.measureText(reward, size, true).x, coin = size * 1.05f, gap = 14.0f * s;
        // Coin, gap and text are centred as one group. With a size of 40 at scale 1 and text 100
        // wide, the group is 42 + 14 + 100 = 156, so it starts 78 left of the centre.
        const float left = line.center().x - (coin + gap + textW) * 0.5f;
        drawSprite(p, SpriteKind::Coin, {{left, line.center().y - coin * 0.5f}, {left + coin, line.center().y + coin * 0.5f}},
                   theme.color("accent"), 0.0f, 0.0f);
        // The extra 1 gives the box a little slack over the measured width, against rounding.
        p.text({{left + coin + gap, line.min.y}, {left + coin + gap + textW + 1.0f, line.max.y}}, reward,
               style(size, true, theme.color("accent"), HAlign::Left));
    } else {
        TextStyle body = style(30.0f * s, false, {0.86f, 0.9f, 1.0f, 1.0f});
        body.wrap = true;
        p.text(line, video.body, body);
    }
    p.text({{x0, line.max.y}, {x1, card.max.y - 24.0f * s}}, "Thanks for watching!", style(24.0f * s, false, {1.0f, 1.0f, 1.0f, 0.7f}));
    drawAdClose(p, l.closeButton, s);
}

}  // namespace eng
