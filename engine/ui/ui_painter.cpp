/*
 * Draws the widgets' primitives into one ImGui draw list, in screen pixels with y downwards; later
 * calls cover earlier ones. Colours are multiplied by the painter's alpha_ as they are converted,
 * so one value fades what is drawn. Curves take their facet count from arcSegments. softShadow and
 * fan write raw vertices and indices, where the reserved counts must equal what is written.
 * Measuring and drawing text both choose the font through UiFonts::pick, so they agree on widths.
 */
#include "engine/ui/ui_painter.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/ui/ui_fonts.h"
#include "engine/ui/ui_theme.h"
#include "imgui.h"

namespace eng {

namespace {
ImVec2 im(vec2 v) { return {v.x, v.y}; }

// Enough segments that an arc's facets stay under about a pixel and a half.
int arcSegments(float radius, float sweep) {
    // The count grows with the square root of the radius: a full circle of radius 100 gets 2 pi *
    // 10 * 1.6, rounded up to 101.
    const int n = static_cast<int>(std::ceil(std::abs(sweep) * std::sqrt(std::max(radius, 1.0f)) * 1.6f));
    return std::clamp(n, 4, 256);
}

// Half the shorter side is the limit, beyond which neighbouring corner arcs would overlap. The box
// must not be inverted, as std::clamp needs an upper bound of at least 0.
float clampRadius(const UiBox& b, float r) { return std::clamp(r, 0.0f, 0.5f * std::min(b.width(), b.height())); }
}  // namespace

UiPainter::UiPainter(ImDrawList& list, const UiFonts& fonts, const UiTheme& theme) : list_(list), fonts_(fonts), theme_(theme) {}

Color UiPainter::resolve(const UiColor& c) const { return c.resolve(theme_); }

unsigned UiPainter::u32(Color c) const {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(glm::clamp(c.r, 0.0f, 1.0f), glm::clamp(c.g, 0.0f, 1.0f), glm::clamp(c.b, 0.0f, 1.0f),
                                                 glm::clamp(c.a * alpha_, 0.0f, 1.0f)));
}

void UiPainter::rect(const UiBox& box, Color c, float radius, bool topOnly) {
    if (box.width() <= 0.0f || box.height() <= 0.0f || c.a * alpha_ <= 0.0f) return;
    // Rounding only the top corners may reach the full height, as the bottom ones stay square.
    const float r = topOnly ? std::clamp(radius, 0.0f, std::min(box.width() * 0.5f, box.height())) : clampRadius(box, radius);
    // With flags 0 ImGui rounds all four corners when r is above 0.
    list_.AddRectFilled(im(box.min), im(box.max), u32(c), r, r > 0.0f && topOnly ? ImDrawFlags_RoundCornersTop : 0);
}

void UiPainter::rectOutline(const UiBox& box, Color c, float radius, float thickness) {
    if (box.width() <= 0.0f || box.height() <= 0.0f || thickness <= 0.0f) return;
    list_.AddRect(im(box.min), im(box.max), u32(c), clampRadius(box, radius), 0, thickness);
}

void UiPainter::softShadow(const UiBox& box, float radius, float reach, vec2 offset, Color c) {
    if (reach <= 0.5f || c.a * alpha_ <= 0.0f) return;
    // The look is that of ten stacked translucent rounded boxes, each a little larger, darkening
    // towards the shape; but each pixel is drawn once, in one mesh of nested outlines: a band
    // between two outlines takes the colour that the layers covering it would have blended to.
    constexpr int kLayers = 10;
    // The alpha is shared among the layers: 0.5 gives 0.05 * 1.6 = 0.08 for each, before the
    // weakening towards the outside.
    const float layerAlpha = std::clamp(c.a * alpha_, 0.0f, 1.0f) / kLayers * 1.6f;
    float clear[kLayers + 1];  // clear[i]: 1 - coverage of layers i..kLayers
    clear[kLayers] = 1.0f - layerAlpha * (1.0f - 0.6f);
    // Runs outside in, because a point within outline i is covered by layers i and up, and what
    // they let through multiplies. With layerAlpha 0.08, clear[10] is 0.968 and clear[9] is 0.968
    // * 0.9632, about 0.932.
    for (int i = kLayers - 1; i >= 1; --i) clear[i] = clear[i + 1] * (1.0f - layerAlpha * (1.0f - 0.6f * static_cast<float>(i) / kLayers));
    const auto colour = [&](int i) {
        return ImGui::ColorConvertFloat4ToU32(ImVec4(glm::clamp(c.r, 0.0f, 1.0f), glm::clamp(c.g, 0.0f, 1.0f), glm::clamp(c.b, 0.0f, 1.0f),
                                                     1.0f - clear[i]));
    };
    const float outerGrow = reach;
    // Every outline uses the count worked out for the largest corner, so that point k of one
    // outline pairs with point k of the next.
    const int perCorner = std::clamp(arcSegments(clampRadius(box, radius) + outerGrow, 0.5f * glm::pi<float>()), 4, 32);
    const int ring = 4 * (perCorner + 1);  // points of one outline
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // Nine bands of `ring` quads plus a centre fan, and ten doubled outlines plus the centre
    // point. With perCorner 4, ring is 20: 1140 indices and 401 vertices.
    list_.PrimReserve((kLayers - 1) * ring * 6 + ring * 3, kLayers * ring * 2 + 1);
    // Read after PrimReserve, which may restart the vertex numbering when 16-bit indices would run
    // out.
    const unsigned base = list_._VtxCurrentIdx;
    // Outlines 1..kLayers, innermost first, each written twice: once in the colour of the band
    // inside it, once in the colour of the band outside it, so that bands keep flat colours.
    const vec2 centre = 0.5f * (box.min + box.max) + offset;
    for (int i = 1; i <= kLayers; ++i) {
        const float t = static_cast<float>(i) / kLayers;
        // Squaring t packs the outlines close to the shape and spreads them outwards: for a reach
        // of 20, outline 1 grows by 0.2, outline 5 by 5 and outline 10 by 20.
        const float grow = reach * t * t;
        const UiBox b{box.min + offset - vec2(grow), box.max + offset + vec2(grow)};
        const float r = clampRadius(b, radius + grow);
        const vec2 corners[4] = {{b.min.x + r, b.min.y + r}, {b.max.x - r, b.min.y + r}, {b.max.x - r, b.max.y - r}, {b.min.x + r, b.max.y - r}};
        // No band lies outside the last outline; its second copy is written only to keep the index
        // arithmetic uniform.
        const ImU32 inside = colour(i), outside = i < kLayers ? colour(i + 1) : inside;
        for (int side : {0, 1})
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j <= perCorner; ++j) {
                    // Starts at the left end of the top-left corner and runs clockwise on screen,
                    // a quarter turn per corner, matching the order of `corners`.
                    const float a = glm::pi<float>() * (1.0f + 0.5f * static_cast<float>(k) + 0.5f * static_cast<float>(j) / perCorner);
                    list_.PrimWriteVtx(im(corners[k] + r * vec2(std::cos(a), std::sin(a))), uv, side == 0 ? inside : outside);
                }
    }
    const auto inner = [&](int i, int k) { return static_cast<ImDrawIdx>(base + (i - 1) * 2 * ring + k); };           // inside colour
    const auto outer = [&](int i, int k) { return static_cast<ImDrawIdx>(base + (i - 1) * 2 * ring + ring + k); };    // outside colour
    const auto centreIdx = static_cast<ImDrawIdx>(base + kLayers * 2 * ring);
    // The centre is written last, which is where centreIdx expects it.
    list_.PrimWriteVtx(im(centre), uv, colour(1));
    for (int k = 0; k < ring; ++k) {
        const int n = (k + 1) % ring;
        list_.PrimWriteIdx(centreIdx), list_.PrimWriteIdx(inner(1, k)), list_.PrimWriteIdx(inner(1, n));
        for (int i = 2; i <= kLayers; ++i) {
            // Both edges of the band carry colour(i), the outer copy of outline i - 1 and the
            // inner copy of outline i, so nothing is interpolated across it.
            list_.PrimWriteIdx(outer(i - 1, k)), list_.PrimWriteIdx(inner(i, k)), list_.PrimWriteIdx(inner(i, n));
            list_.PrimWriteIdx(outer(i - 1, k)), list_.PrimWriteIdx(inner(i, n)), list_.PrimWriteIdx(outer(i - 1, n));
        }
    }
}

void UiPainter::circle(vec2 center, float radius, Color c) {
    if (radius <= 0.0f) return;
    list_.AddCircleFilled(im(center), radius, u32(c), arcSegments(radius, 2.0f * glm::pi<float>()));
}

void UiPainter::arc(vec2 center, float radius, float thickness, float from, float to, Color c) {
    // The sweep may run either way, so its size is tested without the sign.
    if (radius <= 0.0f || thickness <= 0.0f || std::abs(to - from) < 1e-4f) return;
    const int n = arcSegments(radius, to - from);
    if (std::abs(to - from) >= 2.0f * glm::pi<float>() - 1e-4f) {
        // A whole ring is stroked closed: two open ends meeting would leave a feathered seam.
        list_.PathArcTo(im(center), radius, from, to - (to - from) / static_cast<float>(n), n - 1);
        // The path stopped one step short of `to`; closing it supplies the last facet.
        list_.PathStroke(u32(c), ImDrawFlags_Closed, thickness);
        return;
    }
    list_.PathArcTo(im(center), radius, from, to, n);
    list_.PathStroke(u32(c), 0, thickness);
}

void UiPainter::pie(vec2 center, float radius, float from, float to, Color c) {
    if (radius <= 0.0f || std::abs(to - from) < 1e-4f) return;
    const int n = arcSegments(radius, to - from);
    std::vector<vec2> pts;
    pts.reserve(static_cast<size_t>(n) + 2);
    const bool full = std::abs(to - from) >= 2.0f * glm::pi<float>() - 1e-4f;
    // A slice has the centre in its outline so that fan also smooths its two straight sides. A
    // full disc leaves it out, or an edge line would run to the middle.
    if (!full) pts.push_back(center);
    for (int i = 0; i <= n; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / n;
        pts.push_back(center + radius * vec2(std::cos(a), std::sin(a)));
    }
    // The last point of a full turn repeats the first, and closing the outline already joins them.
    if (full) pts.pop_back();
    fan(center, pts, c);
}

// Every outline point must be visible from `center`, because each triangle joins the centre to two
// neighbouring points.
void UiPainter::fan(vec2 center, std::span<const vec2> outline, Color c) {
    const size_t n = outline.size();
    if (n < 3 || c.a * alpha_ <= 0.0f) return;
    const ImU32 col = u32(c);
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    list_.PrimReserve(static_cast<int>(n * 3), static_cast<int>(n + 1));
    const auto base = static_cast<ImDrawIdx>(list_._VtxCurrentIdx);
    list_.PrimWriteVtx(im(center), uv, col);
    for (const vec2& p : outline) list_.PrimWriteVtx(im(p), uv, col);
    for (size_t i = 0; i < n; ++i) {
        list_.PrimWriteIdx(base);
        list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        // The modulo joins the last point back to the first.
        list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % n));
    }
    // The fan itself has hard edges; a thin smoothed outline softens them.
    std::vector<ImVec2> edge(n);
    for (size_t i = 0; i < n; ++i) edge[i] = im(outline[i]);
    list_.AddPolyline(edge.data(), static_cast<int>(n), col, ImDrawFlags_Closed, 1.0f);
}

void UiPainter::polyline(std::span<const vec2> points, Color c, float thickness, bool closed) {
    if (points.size() < 2 || thickness <= 0.0f) return;
    std::vector<ImVec2> pts(points.size());
    for (size_t i = 0; i < points.size(); ++i) pts[i] = im(points[i]);
    list_.AddPolyline(pts.data(), static_cast<int>(pts.size()), u32(c), closed ? ImDrawFlags_Closed : 0, thickness);
}

void UiPainter::triangle(vec2 a, vec2 b, vec2 c, Color col) { list_.AddTriangleFilled(im(a), im(b), im(c), u32(col)); }

vec2 UiPainter::measureText(std::string_view text, float size, bool bold, float wrapWidth) const {
    ImFont* f = fonts_.pick(size, bold);
    if (!f || text.empty()) return vec2(0.0f);
    const ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, wrapWidth, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

float UiPainter::fittingSize(std::string_view text, float size, bool bold, float width) const {
    const float w = measureText(text, size, bold).x;
    // Text 200 wide at size 40 shrinks to 30 for a width of 150. The smaller size may pick another
    // baked font, so the fit is close rather than exact. The test for w above 0 prevents a
    // division by zero for empty text and a negative width.
    return w > width && w > 0.0f ? size * width / w : size;
}

void UiPainter::text(const UiBox& box, std::string_view text, const TextStyle& style) {
    ImFont* f = fonts_.pick(style.size, style.bold);
    if (!f || text.empty() || style.size <= 0.0f) return;
    const char* const end = text.data() + text.size();
    struct Line {
        const char* b;
        const char* e;
    };
    std::vector<Line> lines;
    // The wrap call takes a scale relative to the baked size, not pixels: a 36 pixel font drawn at
    // 40 gives about 1.11.
    const float scale = style.size / f->FontSize;
    // Including `end` keeps a last empty line: "a\n" makes two lines, which counts in the vertical
    // alignment.
    for (const char* s = text.data(); s <= end;) {
        const char* nl = s;
        while (nl < end && *nl != '\n') ++nl;
        if (!style.wrap || box.width() <= 0.0f) {
            lines.push_back({s, nl});
        } else {
            const char* at = s;
            // The body runs once even for an empty line, so blank lines keep their height.
            do {
                const char* wrapAt = f->CalcWordWrapPositionA(scale, at, nl, box.width());
                if (wrapAt == at) wrapAt = at + 1;  // a word wider than the box still advances
                // Also undoes the forced advance on an empty line, where at + 1 would pass its
                // end.
                if (wrapAt > nl) wrapAt = nl;
                lines.push_back({at, wrapAt});
                at = wrapAt;
                while (at < nl && *at == ' ') ++at;
            } while (at < nl);
        }
        s = nl + 1;
    }
    const float lineH = style.size;
    const float total = lineH * static_cast<float>(lines.size());
    float y = box.min.y;
    // Text taller than the box sticks out equally above and below.
    if (style.valign == VAlign::Middle) y = box.center().y - total * 0.5f;
    if (style.valign == VAlign::Bottom) y = box.max.y - total;
    const ImU32 col = u32(style.color);
    const ImU32 shadowCol = u32(style.shadowColor);
    // The shadow falls straight down by 6% of the size, at least one pixel: 3 pixels at size 50.
    const ImVec2 shadowOffset(0.0f, std::max(1.0f, style.size * 0.06f));
    for (const Line& l : lines) {
        float x = box.min.x;
        if (style.align != HAlign::Left) {
            // Each line is measured on its own, so wrapped lines are centred or right-aligned
            // separately.
            const float w = f->CalcTextSizeA(style.size, FLT_MAX, 0.0f, l.b, l.e).x;
            x = style.align == HAlign::Center ? box.center().x - w * 0.5f : box.max.x - w;
        }
        // Whole pixels keep the glyphs sharp; y itself stays unrounded, so rounding errors do not
        // add up over the lines.
        const ImVec2 at(std::round(x), std::round(y));
        if (style.shadow) list_.AddText(f, style.size, ImVec2(at.x + shadowOffset.x, at.y + shadowOffset.y), shadowCol, l.b, l.e);
        list_.AddText(f, style.size, at, col, l.b, l.e);
        y += lineH;
    }
}

// `true` intersects with the clip already in force, so a nested clip cannot draw outside its
// parent's. Each push needs its own popClip.
void UiPainter::pushClip(const UiBox& box) { list_.PushClipRect(im(box.min), im(box.max), true); }
void UiPainter::popClip() { list_.PopClipRect(); }

}  // namespace eng
