/*
 * Picks a widget's colour at resolve time and reads it from JSON; whether themeKey is empty
 * decides between the theme's colour and the widget's own.
 */
#include "engine/ui/ui_color.h"

#include <nlohmann/json.hpp>

#include "engine/ui/ui_theme.h"

namespace eng {

Color UiColor::resolve(const UiTheme& theme) const {
    Color c = themeKey.empty() ? own : theme.color(themeKey);
    c.a *= glm::clamp(alpha, 0.0f, 1.0f);
    return c;
}

void FieldCodec<UiColor>::read(const json& j, UiColor& out, LoadContext& ctx, const std::string& where) {
    if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] != '#') {
        // `own` keeps its earlier value here, since a non-empty key hides it.
        out.themeKey = j.get<std::string>();
        return;
    }
    if (!j.is_string() && !j.is_array()) wrongType(where, "a theme colour name, #rrggbb(aa) or [r, g, b, a]", j);
    out.themeKey.clear();
    FieldCodec<Color>::read(j, out.own, ctx, where);
}

}  // namespace eng
