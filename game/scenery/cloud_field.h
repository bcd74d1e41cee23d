// Where the clouds of a cloud field stand: the scatter of rows and columns over the field's corners
// and the height map's say on each spot, as one pure function with its random draws handed in, so
// a test can script them. CloudsGenerator turns the plan into objects.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class CpuImage;
}

namespace game {

inline constexpr float kCloudThreshold = 0.75f;  // green channel at which a spot takes a cloud
inline constexpr float kCloudHeight = 150.0f;    // world y of every cloud, metres
inline constexpr float kCloudWidth = 200.0f;     // horizontal scale per unit of the blue channel
inline constexpr float kCloudDepth = 10.0f;      // vertical scale

// Whether a spot of this green takes a cloud (8-bit images hold 0.749 and 0.753 on either side).
inline bool placesCloud(float green) { return green >= kCloudThreshold; }

struct CloudFieldDef {
    float density = 2.0f;                 // spacing unit of the scatter, metres; must be above 0
    eng::vec3 startPos{0.0f};             // near corner; x and z are used
    eng::vec3 endPos{100.0f, 0.0f, 100.0f};
    int templateCount = 1;                // templates to pick from, at least 1
};

// The random draws of a build: a uniform float in [lo, hi], and an index in [0, n).
struct CloudRandom {
    std::function<float(float lo, float hi)> range;
    std::function<int(int n)> index;
};

struct CloudPlacement {
    eng::vec3 position{0.0f};  // world metres
    eng::vec3 scale{1.0f};
    int templateIndex = 0;
};

// The pixel read for the spot (x, z): absolute positions over the field's extents, scaled to the
// image and truncated toward zero; rows count from the bottom. It may lie past the image's edge.
glm::ivec2 heightMapPixel(float x, float z, const CloudFieldDef& def, int width, int height);

// The field: one row step per row, then per column one column step and, for a placed cloud
// only, one template index, while the previous position is still inside the corners. A density
// at or below 0 would never leave the first row, so it plans nothing.
std::vector<CloudPlacement> planCloudField(const CloudFieldDef& def, const eng::CpuImage& heightMap, const CloudRandom& random);

}  // namespace game
