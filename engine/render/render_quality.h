// Quality levels of the renderer and what each one turns on; switchable at run time through
// Renderer::setQuality. Low suits phones and software GL, High adds antialiasing.
#pragma once

namespace eng {

enum class Quality { Low = 0, Medium = 1, High = 2 };

struct QualitySettings {
    int shadowMapSize = 0;    // texels per side of the sun's shadow map; 0 draws no shadows
    int shadowTaps = 0;       // filtered shadow samples per pixel (each a 2x2 comparison)
    int msaaSamples = 0;      // samples per pixel of the offscreen scene target; 0 draws straight to the target
    float anisotropy = 1.0f;  // texture filtering at grazing angles, where the driver offers it
};

constexpr QualitySettings qualitySettings(Quality q) {
    switch (q) {
        case Quality::Low: return {0, 0, 0, 1.0f};
        case Quality::Medium: return {1024, 1, 0, 4.0f};
        case Quality::High: return {2048, 4, 4, 8.0f};
    }
    return {};
}

// Software rasterisers (Mesa's llvmpipe) run the fragment work on the CPU, where anisotropic
// filtering costs several times trilinear and, under MSAA, every extra shadow tap is paid per
// sample: they keep trilinear filtering and one filtered shadow tap at every level.
constexpr QualitySettings forSoftwareRasteriser(QualitySettings s) {
    s.anisotropy = 1.0f;
    if (s.shadowTaps > 1) s.shadowTaps = 1;
    return s;
}

// The level as saved in settings (0 Low, 1 Medium, 2 High); out-of-range values are clamped.
constexpr Quality qualityFromLevel(int level) {
    return level <= 0 ? Quality::Low : level == 1 ? Quality::Medium : Quality::High;
}

}  // namespace eng
