// What one frame is drawn with: camera, sun, ambient, fog, sky and the shadow focus. Built by the
// camera and light components (or a test) and handed to Renderer::beginFrame each frame.
#pragma once

#include "engine/render/render_handles.h"

#include <glm/glm.hpp>

namespace eng {

struct CameraParams {
    glm::mat4 view{1.0f};       // world to camera (cameraView); the camera looks down its +Z axis
    float fovYDegrees = 60.0f;  // vertical field of view
    float nearPlane = 0.1f;     // metres
    float farPlane = 2000.0f;   // metres
};

// Colours are RGB in 0..1 (the sun may exceed 1 for a brighter light).
struct LightingParams {
    glm::vec3 sunDirection{0.45f, 0.75f, 0.35f};  // towards the sun from the scene; normalised on use
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
    glm::vec3 ambientSky{0.50f, 0.62f, 0.85f};    // ambient from above (hemisphere light)
    glm::vec3 ambientGround{0.55f, 0.50f, 0.48f}; // ambient from below: light bounced off the clouds
    glm::vec3 fogColor{0.78f, 0.87f, 0.97f};
    float fogStart = 120.0f;                      // metres from the camera where fog begins
    float fogEnd = 900.0f;                        // metres where it is total; not above fogStart: no fog
    glm::vec3 skyTop{0.08f, 0.28f, 0.72f};        // straight up
    glm::vec3 skyHorizon{0.70f, 0.84f, 0.98f};
    glm::vec3 skyBottom{0.95f, 0.96f, 0.99f};     // straight down: the top of the cloud sea
};

// The sun's shadow map covers a square around `focus` (usually the car) as seen from the sun.
struct ShadowParams {
    glm::vec3 focus{0.0f};          // world position, metres
    float radius = 40.0f;           // metres of ground covered each side of the focus
    float casterDistance = 150.0f;  // metres towards the sun from the focus that still cast shadows
};

struct FrameParams {
    CameraParams camera;
    LightingParams lighting;
    ShadowParams shadow;
    glm::ivec2 viewportSize{1280, 720};  // pixels of the target: the window's drawable size
    RenderTargetHandle target;           // none: the window's back buffer
};

}  // namespace eng
