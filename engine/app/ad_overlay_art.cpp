/*
 * Builds its pictures from painter shapes placed at fractions of a box or at reference pixels
 * times `s`, so they scale with the screen. Later shapes cover earlier ones, so the order of the
 * calls is the depth order and must be kept. drawAdBackdrop composes a whole scene, from the sky
 * through the road to the car, which it hands to drawAdCar; its motion is computed from `t` alone.
 * The tag and the close button stand apart from that scene.
 */
#include "engine/app/ad_overlay_art.h"

#include <cmath>

#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_sprites.h"

namespace eng {

namespace {
// A point of `box` at fractions (x, y) of its size from its top left.
vec2 at(const UiBox& box, float x, float y) { return box.min + box.size() * vec2(x, y); }

UiBox part(const UiBox& box, float x0, float y0, float x1, float y1) { return {at(box, x0, y0), at(box, x1, y1)}; }

// A convex outline filled from its centroid.
template <size_t N>
void convex(UiPainter& p, const vec2 (&pts)[N], Color c) {
    // The mean of the corners lies inside any convex outline, so triangles fanned from it stay
    // within the shape. A concave outline could spill over its own edges.
    vec2 mid(0.0f);
    for (const vec2& q : pts) mid += q;
    p.fan(mid / static_cast<float>(N), pts, c);
}

// A value running from 0 up to `period` and wrapping round, for things that scroll forever.
float wrap(float v, float period) { return v - period * std::floor(v / period); }

void wheel(UiPainter& p, vec2 c, float r, const AdCarLook& look, float turn) {
    p.circle(c, r, look.tyre);
    p.circle(c, r * 0.52f, look.hub);
    p.circle(c, r * 0.18f, look.tyre);
    // Two spokes show the wheel turning.
    for (int i = 0; i < 2; ++i) {
        // Each spoke is a full diameter and the second is a quarter turn from the first, so the
        // pair looks the same again after every quarter turn.
        const float a = turn + static_cast<float>(i) * glm::half_pi<float>();
        // At 0.46 of the radius the spokes end inside the hub, which reaches 0.52; further out
        // they would merge with the tyre, having its colour.
        const vec2 d = vec2(std::cos(a), std::sin(a)) * r * 0.46f;
        const vec2 spoke[] = {c - d, c + d};
        // Below a radius of 12.5 pixels the 0.12 share would be thinner than 1.5 pixels, so the
        // minimum keeps the spokes of a small car visible.
        p.polyline(spoke, look.tyre, std::max(1.5f, r * 0.12f));
    }
}

void skyBands(UiPainter& p, const UiBox& box, float horizon) {
    // Dusk: deep blue overhead, warm orange at the horizon; bands are finer than the eye cares for.
    const Color top{0.11f, 0.18f, 0.45f, 1.0f}, mid{0.62f, 0.27f, 0.58f, 1.0f}, low{1.0f, 0.58f, 0.27f, 1.0f};
    constexpr int kBands = 72;
    const float h = (horizon - box.min.y) / kBands;
    for (int i = 0; i < kBands; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / kBands;
        // Two blends meet at t = 0.55, where both give `mid`. A band at t = 0.775 is halfway from
        // `mid` to `low`.
        const Color c = t < 0.55f ? mixColor(top, mid, t / 0.55f) : mixColor(mid, low, (t - 0.55f) / 0.45f);
        const float y0 = box.min.y + h * static_cast<float>(i);
        // Rounding outwards plus one extra pixel makes neighbouring bands overlap, so no seam
        // shows between them. The last band therefore runs slightly below the horizon, where the
        // road drawn afterwards covers it.
        p.rect({{box.min.x, std::floor(y0)}, {box.max.x, std::ceil(y0 + h) + 1.0f}}, c);
    }
}
}  // namespace

Color mixColor(Color a, Color b, float t) {
    // Outside 0..1 the result stays at `a` or `b`; without the clamp the channels would run past
    // the two colours.
    t = glm::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void drawAdCar(UiPainter& p, const UiBox& box, const AdCarLook& look, float wheelTurn) {
    const float h = box.height();
    // The spoiler sits behind the roof line, on the left.
    p.rect(part(box, 0.03f, 0.30f, 0.17f, 0.36f), look.body, h * 0.03f);
    p.rect(part(box, 0.09f, 0.34f, 0.12f, 0.46f), look.body);
    // The cabin reaches down to 0.48 and the windows to 0.45, both below the top of the body at
    // 0.44. The body is drawn after them and hides those lower edges, so no gap opens between the
    // parts.
    const vec2 cabin[] = {at(box, 0.22f, 0.48f), at(box, 0.35f, 0.14f), at(box, 0.63f, 0.14f), at(box, 0.80f, 0.48f)};
    convex(p, cabin, look.body);
    const vec2 rearWindow[] = {at(box, 0.29f, 0.45f), at(box, 0.38f, 0.21f), at(box, 0.49f, 0.21f), at(box, 0.49f, 0.45f)};
    const vec2 frontWindow[] = {at(box, 0.53f, 0.45f), at(box, 0.53f, 0.21f), at(box, 0.61f, 0.21f), at(box, 0.72f, 0.45f)};
    convex(p, rearWindow, look.glass);
    convex(p, frontWindow, look.glass);
    p.rect(part(box, 0.02f, 0.44f, 0.98f, 0.80f), look.body, h * 0.16f);
    p.rect(part(box, 0.06f, 0.56f, 0.94f, 0.62f), look.stripe, h * 0.03f);
    p.rect(part(box, 0.91f, 0.48f, 0.975f, 0.55f), {1.0f, 0.95f, 0.7f, 1.0f}, h * 0.03f);  // headlight
    p.rect(part(box, 0.025f, 0.48f, 0.06f, 0.55f), {1.0f, 0.2f, 0.2f, 1.0f}, h * 0.02f);   // tail light
    // Centre 0.80 plus radius 0.20 of the height puts the tyres exactly on the bottom of the box.
    // The radius depends on the height alone, so the wheels stay round whatever the shape of the
    // box.
    wheel(p, at(box, 0.24f, 0.80f), h * 0.20f, look, wheelTurn);
    wheel(p, at(box, 0.77f, 0.80f), h * 0.20f, look, wheelTurn);
}

void drawAdBackdrop(UiPainter& p, const UiBox& box, float t, float s) {
    // Stripes, dashes and speed lines may start or end outside the box, and the clip cuts them at
    // its edge. It must be matched by the popClip at the end, or later drawing would be cut too.
    p.pushClip(box);
    const float w = box.width(), horizon = box.min.y + box.height() * 0.66f;
    skyBands(p, box, horizon);
    const vec2 sun(box.min.x + w * 0.78f, horizon - 40.0f * s);
    // Three faint discs of 138, 112 and 86 reference pixels lie on each other, so the glow gets
    // stronger towards the sun.
    for (int i = 3; i >= 1; --i) p.circle(sun, (60.0f + 26.0f * static_cast<float>(i)) * s, {1.0f, 0.85f, 0.5f, 0.08f});
    p.circle(sun, 60.0f * s, {1.0f, 0.88f, 0.55f, 0.95f});

    // Diagonal light stripes drift across the sky, slower than the road.
    const float period = 220.0f * s, stripe = 70.0f * s, lean = 0.45f * (horizon - box.min.y);
    // The shift runs from 0 to just under one period. At t = 3 and s = 1 the drift of 270 becomes
    // 50, and since the stripes repeat every 220 the jump back to 0 cannot be seen.
    const float shift = wrap(t * 90.0f * s, period);
    // A stripe's top is `lean` to the right of its foot, so the loop starts that much further
    // left, plus one period for the shift. Otherwise the upper left corner could be left without
    // stripes.
    for (float x = box.min.x - lean - period + shift; x < box.max.x + period; x += period) {
        const vec2 q[] = {{x + lean, box.min.y}, {x + lean + stripe, box.min.y}, {x + stripe, horizon}, {x, horizon}};
        convex(p, q, {1.0f, 1.0f, 1.0f, 0.07f});
    }

    // The road: an asphalt band with kerbs and centre dashes rushing to the left.
    const UiBox road{{box.min.x, horizon}, box.max};
    p.rect(road, {0.13f, 0.14f, 0.22f, 1.0f});
    p.rect({{box.min.x, horizon}, {box.max.x, horizon + 8.0f * s}}, {1.0f, 0.82f, 0.25f, 1.0f});
    const float laneY = horizon + road.height() * 0.55f;
    // One dash and one gap make a cycle of 210 reference pixels. At t = 1 and s = 1 the road has
    // moved 900, which leaves a roll of 60, so the first dash begins 60 pixels left of the box.
    const float dash = 120.0f * s, gap = 90.0f * s, roll = wrap(t * 900.0f * s, dash + gap);
    for (float x = box.min.x - roll; x < box.max.x; x += dash + gap)
        p.rect({{x, laneY - 4.0f * s}, {x + dash, laneY + 4.0f * s}}, {1.0f, 1.0f, 1.0f, 0.75f}, 3.0f * s);

    // The car holds the middle of the screen, bobbing on its springs, with speed lines behind it.
    const vec2 carSize = vec2(440.0f, 176.0f) * s;
    const float bob = std::sin(t * 9.0f) * 3.0f * s;
    // The car's bottom is 0.08 of its height, about 14 reference pixels, below the lane line, give
    // or take the bob of 3.
    const vec2 carMin(box.center().x - carSize.x * 0.5f, laneY - carSize.y * 0.92f + bob);
    const UiBox car{carMin, carMin + carSize};
    for (int i = 0; i < 5; ++i) {
        const float y = car.min.y + carSize.y * (0.30f + 0.11f * static_cast<float>(i));
        // Multiplying by 3 modulo 5 visits each step once in mixed order: the lengths are 90, 240,
        // 140, 290 and 190, so the lines do not form a staircase.
        const float len = (90.0f + 50.0f * static_cast<float>((i * 3) % 5)) * s;
        // Each line slides left for 220 reference pixels and then starts again behind the car. The
        // offset of 70 per line keeps them from restarting together.
        const float x = car.min.x - 30.0f * s - wrap(t * 600.0f * s + static_cast<float>(i) * 70.0f * s, 220.0f * s);
        const vec2 line[] = {{x - len, y}, {x, y}};
        p.polyline(line, {1.0f, 1.0f, 1.0f, 0.55f}, 4.0f * s);
    }
    // The shadow hangs on `laneY`, not on the bobbing box, so it stays on the road while the car
    // moves above it. It has to come before the car to lie under it.
    p.rect({{car.min.x + carSize.x * 0.06f, laneY - 6.0f * s}, {car.max.x - carSize.x * 0.06f, laneY + 8.0f * s}}, {0, 0, 0, 0.35f},
           7.0f * s);
    drawAdCar(p, car, AdCarLook{}, -t * 14.0f);
    p.popClip();
}

UiBox drawAdTag(UiPainter& p, vec2 topLeft, float height, std::string_view label, Color fill, Color ink) {
    TextStyle st;
    st.size = height * 0.62f;
    st.color = ink;
    // The padding is 0.7 of the height in total. The width follows from the measured label, so a
    // caller learns it only from the returned box.
    const float w = p.measureText(label, st.size, true).x + height * 0.7f;
    const UiBox box{topLeft, topLeft + vec2(w, height)};
    p.rect(box, fill, height * 0.3f);
    p.text(box, label, st);
    return box;
}

void drawAdClose(UiPainter& p, const UiBox& box, float s) {
    const vec2 c = box.center();
    // The radius comes from the width alone, so `box` should be square, as closeOn in the layout
    // makes it.
    const float r = box.width() * 0.5f;
    p.circle(c + vec2(0.0f, 3.0f * s), r, {0.0f, 0.0f, 0.0f, 0.30f});
    p.circle(c, r, {0.06f, 0.08f, 0.16f, 0.85f});
    p.arc(c, r - 2.0f * s, 3.5f * s, 0.0f, 2.0f * glm::pi<float>(), {1.0f, 1.0f, 1.0f, 0.9f});
    // A pad of 24% on each side leaves the cross the middle 52% of the button, inside the ring.
    const vec2 pad = box.size() * 0.24f;
    drawSprite(p, SpriteKind::Close, {box.min + pad, box.max - pad}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.0f);
}

}  // namespace eng
