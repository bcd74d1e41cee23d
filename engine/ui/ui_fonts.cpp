#include "engine/ui/ui_fonts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "imgui.h"

// Debian builds libimgui against the system stb without its implementation, and the build links
// no libstb: the font rasterizer and packer are compiled here, in the object that bakes the atlas,
// so they are linked whenever the atlas is.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

namespace {
// Latin-1, dashes and ellipsis, the euro, arrows, stars, check and cross: what game text uses.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x2193,
                                    0x2605, 0x2606, 0x2713, 0x2713, 0x2715, 0x2715, 0};

std::vector<float> checkedSizes(const std::vector<float>& sizes, Log& log) {
    std::vector<float> out;
    for (float s : sizes)
        if (s >= 1.0f && s <= 400.0f) out.push_back(s);
    if (out.size() != sizes.size() || out.empty()) {
        log.error("ui fonts: font sizes must be 1 to 400 pixels; using 16, 24, 36, 54, 80");
        out = {16.0f, 24.0f, 36.0f, 54.0f, 80.0f};
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
}  // namespace

void UiFonts::build(ImFontAtlas& atlas, const UiFontDef& def, Log& log) {
    bold_.clear();
    regular_.clear();
    files_.clear();
    fallback_ = false;
    const std::vector<float> sizes = checkedSizes(def.sizes, log);
    ImFont* builtIn = nullptr;
    const auto bake = [&](const std::string& file, std::vector<Baked>& out) {
        const std::string path = def.dir + "/" + file;
        std::error_code ec;
        std::vector<char> bytes;
        if (std::ifstream in{path, std::ios::binary}; in && std::filesystem::is_regular_file(path, ec))
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.empty()) {
            log.error("ui fonts: cannot read font file '" + path + "' (install fonts-dejavu-core); using the built-in font");
            if (!builtIn) builtIn = atlas.AddFontDefault();
            out.push_back({13.0f, builtIn});
            fallback_ = true;
            return;
        }
        // ImGui would read the file again for every size and keep each copy until the atlas is built.
        files_.push_back(std::move(bytes));
        std::vector<char>& data = files_.back();
        for (float s : sizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            // Oversampling sharpens small text; large glyphs have pixels enough of their own.
            cfg.OversampleH = s <= 24.0f ? 2 : 1;
            cfg.OversampleV = 1;
            cfg.PixelSnapH = false;
            ImFont* f = atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), s, &cfg, kGlyphRanges);
            if (!f) {
                log.error("ui fonts: font file '" + path + "' could not be loaded; using the built-in font");
                if (!builtIn) builtIn = atlas.AddFontDefault();
                out.assign(1, {13.0f, builtIn});
                fallback_ = true;
                return;
            }
            out.push_back({s, f});
        }
    };
    // The first font added is ImGui's default: bold, the UI's usual face.
    bake(def.bold, bold_);
    bake(def.regular, regular_);
}

ImFont* UiFonts::pick(float pixels, bool bold) const {
    const auto& list = bold ? bold_ : regular_;
    if (list.empty()) return nullptr;
    // A slight enlargement stays crisp; beyond it the next size up draws better than stretching.
    for (const auto& b : list)
        if (b.size * 1.15f >= pixels) return b.font;
    return list.back().font;
}

}  // namespace eng
