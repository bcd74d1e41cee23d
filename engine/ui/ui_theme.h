// The look of the UI: named colours and the rounding, shadow and lip sizes of panels and buttons,
// read from a theme file (assets/ui/theme.json). Owned by the UiSystem; widgets ask it for their
// colours by name at draw time.
//
//   {"colors": {"panel": "#1b2a4ee6", "button": "#2f9bff", "accent": "#ffc933"},
//    "buttonRadius": 22, "panelRadius": 28, "shadowSize": 16, "shadowOffset": 6, "buttonLip": 6}
//
// Colours the file leaves out keep their defaults; a file may add names of its own.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class UiTheme {
public:
    UiTheme();  // the built-in theme

    // A theme document; a fault throws DataError at its JSON location.
    static UiTheme fromJson(const json& doc);
    // The theme file at `path`; a missing or faulty file gives one error line (path, location,
    // problem) and the built-in theme.
    static UiTheme load(const std::string& path, Log& log);

    // The colour named `key`; an unknown name is reported once (when a log is set) and draws white.
    Color color(std::string_view key) const;
    bool hasColor(std::string_view key) const { return colors_.find(key) != colors_.end(); }
    void setColor(std::string key, Color c) { colors_[std::move(key)] = c; }
    void setLog(Log* log) { log_ = log; }

    // Sizes in reference pixels.
    float buttonRadius = 22.0f;  // corner rounding of buttons, dropdowns and toggles
    float panelRadius = 28.0f;   // corner rounding of rounded-rect images
    float shadowSize = 16.0f;    // blur reach of soft shadows
    float shadowOffset = 6.0f;   // how far shadows fall below their shape
    float buttonLip = 6.0f;      // depth of a button's darker bottom edge, which a press closes

private:
    std::map<std::string, Color, std::less<>> colors_;
    Log* log_ = nullptr;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
