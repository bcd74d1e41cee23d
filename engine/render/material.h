// Surface description of one submesh slot: colour, texture, glow and highlight. A plain value
// copied into the frame on submit, so callers may build materials on the stack.
#pragma once

#include "engine/render/render_handles.h"

#include <glm/glm.hpp>

namespace eng {

struct Material {
    glm::vec4 baseColor{1.0f};          // RGBA 0..1, multiplied with the texture; alpha below 1 draws
                                        // blended, back to front, after the opaque scene
    TextureHandle texture;              // none: the base colour alone
    glm::vec3 emissive{0.0f};           // RGB added after lighting; unaffected by shadow, dimmed by fog
    float shininess = 32.0f;            // Blinn-Phong exponent of the sun's highlight, 1..512
    float specular = 0.25f;             // strength of that highlight, 0..1; 0 for matte surfaces

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace eng
