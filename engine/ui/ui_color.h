// A widget colour: either a colour of the theme by name ("accent", "panel") or a colour of its
// own ("#ffcc00", [1, 0.8, 0, 1]), with an alpha multiplier that animations fade.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class UiTheme;

struct UiColor {
    std::string themeKey;  // a colour of the theme; empty: `own`
    Color own;             // used when themeKey is empty
    float alpha = 1.0f;    // 0..1, multiplies the colour's own alpha

    static UiColor theme(std::string key) { return {std::move(key), {}, 1.0f}; }
    static UiColor rgba(Color c) { return {{}, c, 1.0f}; }
    Color resolve(const UiTheme& theme) const;
};

// Written as a theme colour's name, "#rrggbb", "#rrggbbaa" or [r, g, b(, a)].
template <>
struct FieldCodec<UiColor> {
    static void read(const json& j, UiColor& out, LoadContext& ctx, const std::string& where);
};

}  // namespace eng
