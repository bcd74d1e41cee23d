// The UI's fonts: DejaVu Sans bold and regular baked into Dear ImGui's atlas at a few pixel sizes;
// text at any other size is drawn from the nearest baked size. Owned by the UiSystem.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

struct ImFont;
struct ImFontAtlas;

namespace eng {

struct UiFontDef {
    std::string dir = "/usr/share/fonts/truetype/dejavu";  // from the fonts-dejavu-core package
    std::string bold = "DejaVuSans-Bold.ttf";
    std::string regular = "DejaVuSans.ttf";
    std::vector<float> sizes{16.0f, 24.0f, 36.0f, 54.0f, 80.0f};  // pixels baked; each 1 to 400
};

class UiFonts {
public:
    // Adds the fonts to `atlas`, before its texture is made. A missing file or a bad size list is
    // one error line; ImGui's built-in font stands in for what could not be loaded.
    void build(ImFontAtlas& atlas, const UiFontDef& def, Log& log);
    // The font to draw `pixels`-high text with: the smallest baked size not much below it.
    ImFont* pick(float pixels, bool bold) const;
    bool usingFallback() const { return fallback_; }
    // Once the atlas texture is made the font files are no longer read; their bytes can go.
    void releaseFileData() { files_.clear(); }

private:
    struct Baked {
        float size;
        ImFont* font;
    };
    std::vector<Baked> bold_;
    std::vector<Baked> regular_;
    bool fallback_ = false;
    std::vector<std::vector<char>> files_;  // each font file read once and shared by all its sizes
};

}  // namespace eng
