/*
 * Turns a sprite kind, a box and a colour into painter calls, and works out how much of a box or
 * circle a fill amount covers. Kinds that fill their box go straight to a rect; the others are
 * laid out in fractions of the centred square, so one set of numbers serves at any size. The
 * painter's fan needs each outline point to be visible from the centre it is given, so shapes pass
 * a centre of their own. The two fill helpers draw nothing and only return geometry.
 */
#include "engine/ui/ui_sprites.h"

#include <cmath>
#include <vector>

#include "engine/ui/ui_painter.h"

namespace eng {

namespace {
constexpr float kPi = glm::pi<float>();

// Glyph coordinates: 0..1 of the glyph's square, from its top left.
struct Glyph {
    vec2 origin;
    float side;
    vec2 at(float x, float y) const { return origin + side * vec2(x, y); }
    // Lengths scale by the side and leave the origin out: with a side of 200, 0.05 is 10 pixels.
    float len(float f) const { return side * f; }
};

// Alpha is left alone, so a darker tone keeps the opacity of the colour it came from.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The outline points right and is turned about the glyph's middle, clockwise on screen because y
// grows downward. A quarter turn takes the tip from (0.88, 0.50) to (0.50, 0.88), so the arrow
// points down.
void arrow(UiPainter& p, const Glyph& g, Color c, float turns) {
    const vec2 pts[] = {{0.12f, 0.40f}, {0.52f, 0.40f}, {0.52f, 0.17f}, {0.88f, 0.50f}, {0.52f, 0.83f}, {0.52f, 0.60f}, {0.12f, 0.60f}};
    const float a = turns * 2.0f * kPi;
    const float ca = std::cos(a), sa = std::sin(a);
    std::vector<vec2> out;
    for (vec2 q : pts) {
        const vec2 d = q - vec2(0.5f);
        out.push_back(g.at(0.5f + d.x * ca - d.y * sa, 0.5f + d.x * sa + d.y * ca));
    }
    // The fan's centre lies on the line x = 0.52 where shaft meets head, and turns with the
    // outline. From the glyph's middle, at 0.50, the shaft's edge would hide the head's rear
    // corners.
    const vec2 d = vec2(0.52f, 0.5f) - vec2(0.5f);
    p.fan(g.at(0.5f + d.x * ca - d.y * sa, 0.5f + d.x * sa + d.y * ca), out, c);
}

// Ten points 36 degrees apart alternate between the two radii, starting straight up, so the even
// ones are the five tips.
void star(UiPainter& p, vec2 center, float outer, Color c) {
    std::vector<vec2> pts;
    const float inner = outer * 0.46f;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back(center + r * vec2(std::cos(a), std::sin(a)));
    }
    p.fan(center, pts, c);
}

// The arc leaves the hole open. The teeth start at 0.30, inside the ring's outer edge at 0.27 +
// 0.075 = 0.345, so no gap shows between them.
void gear(UiPainter& p, const Glyph& g, Color c) {
    const vec2 ctr = g.at(0.5f, 0.5f);
    p.arc(ctr, g.len(0.27f), g.len(0.15f), 0.0f, 2.0f * kPi, c);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
        const vec2 base = ctr + dir * g.len(0.30f), tip = ctr + dir * g.len(0.47f);
        const vec2 q[] = {base - side * g.len(0.085f), tip - side * g.len(0.065f), tip + side * g.len(0.065f), base + side * g.len(0.085f)};
        p.fan((base + tip) * 0.5f, q, c);
    }
}

// Moves each channel the fraction `f` of the way to white: 0.4 with 0.7 becomes 0.4 + 0.6 * 0.7 =
// 0.82.
Color lighten(Color c, float f) { return {c.r + (1.0f - c.r) * f, c.g + (1.0f - c.g) * f, c.b + (1.0f - c.b) * f, c.a}; }

// A flame about `base`: a round body of `radius` whose top rises in pointed tongues, the middle
// one tallest. Drawn in polar steps, so that every point is seen from the base, as a fan needs.
void flameShape(UiPainter& p, vec2 base, float radius, Color c) {
    struct Tongue {
        float at;      // radians from straight up, clockwise on screen
        float width;   // radians either side where it rises
        float height;  // multiples of `radius` added at its tip
    };
    constexpr Tongue kTongues[] = {{0.12f, 0.95f, 1.3f}, {-1.0f, 0.6f, 0.5f}, {1.05f, 0.5f, 0.35f}};
    constexpr int kSteps = 96;
    std::vector<vec2> pts;
    for (int i = 0; i < kSteps; ++i) {
        // The angle is measured from straight up, so the seam between the last point and the first
        // falls at the bottom, where no tongue reaches and the radius is plain.
        const float phi = -kPi + 2.0f * kPi * static_cast<float>(i) / kSteps;
        float r = 1.0f;
        for (const Tongue& t : kTongues) {
            const float d = 1.0f - std::abs(phi - t.at) / t.width;
            // Squaring gives a slow rise and a sharp point: the middle tongue adds 1.3 at its tip
            // but only 1.3 * 0.25 = 0.325 halfway out. Where tongues overlap, their heights add
            // up.
            if (d > 0.0f) r += t.height * d * d;
        }
        pts.push_back(base + radius * r * vec2(std::sin(phi), -std::cos(phi)));
    }
    p.fan(base, pts, c);
}

// The pale inner flame is drawn second, over the outer one. Its bottom, at 0.76 + 0.14 = 0.90,
// stays above the outer one's at 0.66 + 0.27 = 0.93.
void flame(UiPainter& p, const Glyph& g, Color c) {
    flameShape(p, g.at(0.5f, 0.66f), g.len(0.27f), c);
    flameShape(p, g.at(0.5f, 0.76f), g.len(0.14f), lighten(c, 0.7f));
}
}  // namespace

bool spriteFillsBox(SpriteKind kind) { return kind == SpriteKind::Rect || kind == SpriteKind::RoundedRect; }

UiBox centredSquare(const UiBox& box) {
    // A box with negative width or height gives a side of 0, which drawSprite takes as nothing to
    // draw.
    const float side = std::max(0.0f, std::min(box.width(), box.height()));
    const vec2 c = box.center();
    return {c - vec2(side * 0.5f), c + vec2(side * 0.5f)};
}

void drawSprite(UiPainter& p, SpriteKind kind, const UiBox& box, Color c, float radius, float thickness) {
    if (kind == SpriteKind::None) return;
    if (kind == SpriteKind::Rect) return p.rect(box, c, 0.0f);
    if (kind == SpriteKind::RoundedRect) return p.rect(box, c, radius);
    const UiBox sq = centredSquare(box);
    const Glyph g{sq.min, sq.width()};
    if (g.side <= 0.0f) return;
    const vec2 mid = g.at(0.5f, 0.5f);
    switch (kind) {
        case SpriteKind::Circle: p.circle(mid, g.len(0.5f), c); break;
        case SpriteKind::Ring: {
            const float t = thickness > 0.0f ? thickness : g.len(0.12f);
            // The radius gives up half the stroke, so that a stroke spread evenly about it ends on
            // the square's edge: side 100 and thickness 12 give 44.
            p.arc(mid, g.len(0.5f) - t * 0.5f, t, 0.0f, 2.0f * kPi, c);
            break;
        }
        // The lower tips reach only 0.5 * cos 36° = 0.40 below the centre, against 0.5 above it,
        // so the centre is lowered to even out the margins.
        case SpriteKind::Star: star(p, g.at(0.5f, 0.54f), g.len(0.5f), c); break;
        case SpriteKind::Pause:
            p.rect({g.at(0.22f, 0.16f), g.at(0.42f, 0.84f)}, c, g.len(0.05f));
            p.rect({g.at(0.58f, 0.16f), g.at(0.78f, 0.84f)}, c, g.len(0.05f));
            break;
        case SpriteKind::Play: {
            const vec2 t[] = {g.at(0.27f, 0.14f), g.at(0.86f, 0.5f), g.at(0.27f, 0.86f)};
            p.fan(g.at(0.45f, 0.5f), t, c);
            break;
        }
        case SpriteKind::Next: {
            const vec2 t[] = {g.at(0.16f, 0.18f), g.at(0.62f, 0.5f), g.at(0.16f, 0.82f)};
            p.fan(g.at(0.32f, 0.5f), t, c);
            p.rect({g.at(0.66f, 0.18f), g.at(0.82f, 0.82f)}, c, g.len(0.04f));
            break;
        }
        case SpriteKind::Restart: {
            const vec2 ctr = g.at(0.5f, 0.53f);
            const float r = g.len(0.31f), t = g.len(0.12f);
            // Starts 0.25 radians past twelve o'clock and stops 1.1 short of coming round to it
            // again; the gap leaves room for the arrowhead.
            const float from = -kPi / 2.0f + 0.25f, to = -kPi / 2.0f + 2.0f * kPi - 1.1f;
            p.arc(ctr, r, t, from, to, c);
            const vec2 n(std::cos(to), std::sin(to)), tangent(-n.y, n.x);
            const vec2 end = ctr + r * n;
            p.triangle(end + n * g.len(0.16f), end + tangent * g.len(0.2f), end - n * g.len(0.16f), c);
            break;
        }
        case SpriteKind::Home: {
            const vec2 h[] = {g.at(0.5f, 0.1f),  g.at(0.92f, 0.5f), g.at(0.79f, 0.5f), g.at(0.79f, 0.88f),
                              g.at(0.21f, 0.88f), g.at(0.21f, 0.5f), g.at(0.08f, 0.5f)};
            p.fan(g.at(0.5f, 0.6f), h, c);
            break;
        }
        case SpriteKind::Camera:
            p.rect({g.at(0.33f, 0.16f), g.at(0.63f, 0.34f)}, c, g.len(0.04f));
            p.rectOutline({g.at(0.1f, 0.3f), g.at(0.9f, 0.82f)}, c, g.len(0.1f), g.len(0.09f));
            p.arc(g.at(0.5f, 0.56f), g.len(0.14f), g.len(0.08f), 0.0f, 2.0f * kPi, c);
            p.circle(g.at(0.76f, 0.43f), g.len(0.045f), c);
            break;
        case SpriteKind::ArrowRight: arrow(p, g, c, 0.0f); break;
        case SpriteKind::ArrowDown: arrow(p, g, c, 0.25f); break;
        case SpriteKind::ArrowLeft: arrow(p, g, c, 0.5f); break;
        case SpriteKind::ArrowUp: arrow(p, g, c, 0.75f); break;
        case SpriteKind::Coin: {
            // Drawn back to front: the darker disc is the rim, and the face sits 0.03 higher, so
            // the rim shows 0.07 at the bottom but 0.01 at the top. The ring and the sign are
            // raised with the face.
            p.circle(mid, g.len(0.48f), shade(c, 0.8f));
            p.circle(mid - vec2(0.0f, g.len(0.03f)), g.len(0.44f), c);
            p.arc(mid - vec2(0.0f, g.len(0.03f)), g.len(0.33f), g.len(0.05f), 0.0f, 2.0f * kPi, shade(c, 0.82f));
            TextStyle s;
            s.size = g.len(0.5f);
            s.color = shade(c, 0.7f);
            p.text({g.at(0.0f, -0.03f), g.at(1.0f, 0.97f)}, "$", s);
            break;
        }
        case SpriteKind::Clock:
            p.arc(mid, g.len(0.41f), g.len(0.1f), 0.0f, 2.0f * kPi, c);
            {
                const vec2 hands[] = {g.at(0.5f, 0.25f), mid, g.at(0.68f, 0.6f)};
                p.polyline(hands, c, g.len(0.085f));
            }
            // The hands are one line bent at the middle; this dot is wider than the line and
            // covers the bend.
            p.circle(mid, g.len(0.06f), c);
            break;
        case SpriteKind::Lock:
            // With y down, pi to 2 pi is the upper half. The two short rects carry its ends, at
            // 0.3 and 0.7, down into the body.
            p.arc(g.at(0.5f, 0.44f), g.len(0.2f), g.len(0.1f), kPi, 2.0f * kPi, c);
            p.rect({g.at(0.25f, 0.42f), g.at(0.35f, 0.5f)}, c);
            p.rect({g.at(0.65f, 0.42f), g.at(0.75f, 0.5f)}, c);
            p.rect({g.at(0.18f, 0.47f), g.at(0.82f, 0.9f)}, c, g.len(0.08f));
            break;
        case SpriteKind::Check: {
            const vec2 pts[] = {g.at(0.16f, 0.52f), g.at(0.4f, 0.75f), g.at(0.84f, 0.27f)};
            p.polyline(pts, c, g.len(0.14f));
            break;
        }
        case SpriteKind::Close: {
            const vec2 a[] = {g.at(0.22f, 0.22f), g.at(0.78f, 0.78f)};
            const vec2 b[] = {g.at(0.78f, 0.22f), g.at(0.22f, 0.78f)};
            p.polyline(a, c, g.len(0.14f));
            p.polyline(b, c, g.len(0.14f));
            break;
        }
        case SpriteKind::Gear: gear(p, g, c); break;
        case SpriteKind::Flame: flame(p, g, c); break;
        case SpriteKind::Share: {
            // Three dots joined from the left one, the usual picture of passing something on.
            const vec2 from = g.at(0.27f, 0.5f), up = g.at(0.72f, 0.23f), down = g.at(0.72f, 0.77f);
            const vec2 a[] = {from, up};
            const vec2 b[] = {from, down};
            p.polyline(a, c, g.len(0.08f));
            p.polyline(b, c, g.len(0.08f));
            for (const vec2 dot : {from, up, down}) p.circle(dot, g.len(0.13f), c);
            break;
        }
        default: break;
    }
}

ArcSpan radialFillSpan(float amount, bool clockwise) {
    // A NaN would pass through the clamp, so anything not finite counts as empty. `from` is the
    // smaller angle either way: a quarter is -pi/2 to 0 clockwise and -pi to -pi/2
    // counter-clockwise.
    const float a = std::isfinite(amount) ? glm::clamp(amount, 0.0f, 1.0f) : 0.0f;
    const float top = -kPi / 2.0f;
    const float sweep = a * 2.0f * kPi;
    return clockwise ? ArcSpan{top, top + sweep} : ArcSpan{top - sweep, top};
}

UiBox barFillBox(const UiBox& box, FillMethod method, float amount, bool reversed) {
    const float a = std::isfinite(amount) ? glm::clamp(amount, 0.0f, 1.0f) : 0.0f;
    // Only one edge moves: a 0.25 fill of a box from x 100 to 300 ends at 150, or begins at 250
    // when reversed. A method that is neither horizontal nor vertical returns the whole box,
    // whatever the amount.
    UiBox out = box;
    if (method == FillMethod::Horizontal) {
        const float w = box.width() * a;
        if (reversed) out.min.x = box.max.x - w;
        else out.max.x = box.min.x + w;
    } else if (method == FillMethod::Vertical) {
        const float h = box.height() * a;
        if (reversed) out.max.y = box.min.y + h;
        else out.min.y = box.max.y - h;
    }
    return out;
}

}  // namespace eng
