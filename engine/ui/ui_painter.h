// Draws the UI's shapes and text into a Dear ImGui draw list: rounded boxes, soft shadows, arcs,
// star-shaped polygons and aligned, wrapped text in the theme's fonts. Made by the UiSystem for one
// frame and handed to every widget's draw; colours pass through the current group opacity.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_enums.h"
#include "engine/ui/ui_layout.h"

struct ImDrawList;

namespace eng {

class UiFonts;
class UiTheme;

struct TextStyle {
    float size = 32.0f;  // screen pixels
    bool bold = true;
    Color color;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;         // breaks lines at the box's width
    bool shadow = false;       // a soft drop shadow under the glyphs
    Color shadowColor{0, 0, 0, 0.5f};
};

class UiPainter {
public:
    UiPainter(ImDrawList& list, const UiFonts& fonts, const UiTheme& theme);

    const UiTheme& theme() const { return theme_; }
    // The opacity every colour is multiplied by (the UiRect alphas of the drawn object's chain).
    void setAlpha(float a) { alpha_ = glm::clamp(a, 0.0f, 1.0f); }
    float alpha() const { return alpha_; }
    Color resolve(const UiColor& c) const;

    // Corners: radius in screen pixels, clamped to half the shorter side. `topOnly` rounds the top two.
    void rect(const UiBox& box, Color c, float radius = 0.0f, bool topOnly = false);
    void rectOutline(const UiBox& box, Color c, float radius, float thickness);
    // A shadow fading out over `reach` pixels around the rounded box moved by `offset`.
    void softShadow(const UiBox& box, float radius, float reach, vec2 offset, Color c);
    void circle(vec2 center, float radius, Color c);
    // Angles in radians, 0 along +x, growing clockwise on screen (y down).
    void arc(vec2 center, float radius, float thickness, float from, float to, Color c);
    void pie(vec2 center, float radius, float from, float to, Color c);
    // A polygon every point of which is visible from `center` (stars, arrows, houses), with smooth edges.
    void fan(vec2 center, std::span<const vec2> outline, Color c);
    void polyline(std::span<const vec2> points, Color c, float thickness, bool closed = false);
    void triangle(vec2 a, vec2 b, vec2 c, Color col);

    void text(const UiBox& box, std::string_view text, const TextStyle& style);
    // Size in screen pixels of `text` at `size` pixels; `wrapWidth` 0 keeps lines whole.
    vec2 measureText(std::string_view text, float size, bool bold, float wrapWidth = 0.0f) const;
    // The font size, at most `size`, at which `text` fits `width` pixels on one line.
    float fittingSize(std::string_view text, float size, bool bold, float width) const;

    void pushClip(const UiBox& box);
    void popClip();

private:
    unsigned u32(Color c) const;
    ImDrawList& list_;
    const UiFonts& fonts_;
    const UiTheme& theme_;
    float alpha_ = 1.0f;
};

}  // namespace eng
