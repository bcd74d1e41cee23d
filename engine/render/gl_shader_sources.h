// GLSL sources of the GL renderer's programs. The renderer prepends gl::shaderHeader() and a few
// #define lines (SHADOW_TAPS for the lit program; INSTANCED for the lit and shadow programs of
// instanced draws, which read the model matrix per copy from attributes 4..7) to each.
#pragma once

#include <string_view>

namespace eng {

// Vertex streams of every mesh, bound to these locations.
inline constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform mat4 uViewProj;
#ifdef INSTANCED
layout(location = 4) in mat4 aModel;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform vec4 uLightmapST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv0;
out vec2 vUv1;
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform vec3 uSunDirection;
uniform float uShadowTexel;
out vec3 vShadowCoord;
#else
// Without shadows a surface's light depends only on its normal and the view, which change little
// across the small faces of our meshes: worked out per vertex, it spares the software rasteriser
// most of the per-pixel work. Texture, lightmap and fog stay per pixel.
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform float uShininess;
uniform float uSpecular;
uniform bool uHasLightmap;
out vec3 vLight;      // scales the surface colour; with a lightmap, the lightmap's sun factor
out vec3 vRimLight;   // the sky rim, kept apart only for lightmapped surfaces
out vec3 vHighlight;  // the sun's highlight, added
#endif
void main() {
#ifdef INSTANCED
    mat4 model = aModel;
    mat3 normalMatrix = transpose(inverse(mat3(aModel)));
#else
    mat4 model = uModel;
    mat3 normalMatrix = uNormalMatrix;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(normalMatrix * aNormal);
    vWorldPos = world.xyz;
    vNormal = n;
    vUv0 = aUv0;
    vUv1 = aUv1 * uLightmapST.xy + uLightmapST.zw;
#if SHADOW_TAPS > 0
    // Looking up the shadow a little off the surface, more so where the sun grazes it, keeps
    // surfaces from shadowing themselves (acne) without the light leaks of a large depth bias.
    float grazing = 1.0 - max(dot(n, uSunDirection), 0.0);
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uShadowTexel * (0.8 + 1.5 * grazing), 1.0)).xyz;
#else
    vec3 v = normalize(uCameraPos - world.xyz);
    float ndl = dot(n, uSunDirection);
    float sun = ndl > 0.0 ? 1.0 : 0.0;
    float edge = 1.0 - max(dot(n, v), 0.0);
    vRimLight = uAmbientSky * (edge * edge * edge * edge * 0.35);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vLight = uHasLightmap ? vec3(mix(0.55, 1.0, sun)) : ambient + uSunColor * max(ndl, 0.0) + vRimLight;
    vec3 h = normalize(uSunDirection + v);
    vHighlight = uSunColor * (pow(max(dot(n, h), 0.0), uShininess) * uSpecular * sun);
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr std::string_view kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv0;
in vec2 vUv1;
out vec4 fragColor;
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform float uShininess;
uniform float uSpecular;
uniform bool uHasTexture;
uniform bool uHasLightmap;
uniform sampler2D uTexture;
uniform sampler2D uLightmap;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start in metres, 1 / (end - start); 0 turns fog off
uniform vec3 uCameraPos;
#if SHADOW_TAPS > 0
in vec3 vShadowCoord;
uniform sampler2DShadow uShadowMap;
uniform float uShadowMapTexel;  // 1 / map size
float sunVisibility() {
    vec3 c = vShadowCoord;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
    return texture(uShadowMap, c);
#else
    float d = uShadowMapTexel * 0.75;
    return 0.25 * (texture(uShadowMap, c + vec3(-d, -d, 0.0)) + texture(uShadowMap, c + vec3(d, -d, 0.0)) +
                   texture(uShadowMap, c + vec3(-d, d, 0.0)) + texture(uShadowMap, c + vec3(d, d, 0.0)));
#endif
}
#else
float sunVisibility() { return 1.0; }
#endif
#if SHADOW_TAPS == 0
in vec3 vLight;
in vec3 vRimLight;
in vec3 vHighlight;
void main() {
    vec4 base = uBaseColor;
    if (uHasTexture) base *= texture(uTexture, vUv0);
    vec3 light = uHasLightmap ? texture(uLightmap, vUv1).rgb * vLight + vRimLight : vLight;
    vec3 color = base.rgb * light + vHighlight + uEmissive;
    float dist = length(uCameraPos - vWorldPos);
    float fog = clamp((dist - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog)), base.a);
}
#else
void main() {
    vec3 n = normalize(vNormal);
    vec4 base = uBaseColor;
    if (uHasTexture) base *= texture(uTexture, vUv0);
    vec3 toCamera = uCameraPos - vWorldPos;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 1e-4);
    float ndl = dot(n, uSunDirection);
    float sun = ndl > 0.0 ? sunVisibility() : 0.0;
    vec3 light;
    if (uHasLightmap) {
        light = texture(uLightmap, vUv1).rgb * mix(0.55, 1.0, sun);
    } else {
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        light = ambient + uSunColor * max(ndl, 0.0) * sun;
    }
    vec3 h = normalize(uSunDirection + v);
    float highlight = pow(max(dot(n, h), 0.0), uShininess) * uSpecular * sun;
    // A soft rim of sky light on edges facing away from the camera lifts shapes off the clouds.
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * edge * 0.35;
    vec3 color = base.rgb * (light + uAmbientSky * rim) + uSunColor * highlight + uEmissive;
    float fog = clamp((dist - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog)), base.a);
}
#endif
)";

// Places vertices in the sun's clip space for the depth map. The model matrix is applied just as
// in kLitVertex, and the two must stay in step or shadows would part from their meshes. With
// INSTANCED there is no uModel, so looking it up gives -1 and the matrix comes from the per-copy
// attributes.
inline constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
#ifdef INSTANCED
layout(location = 4) in mat4 aModel;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPosition, 1.0)); }
#else
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0)); }
#endif
)";

// Empty because only depth is wanted, and GL writes that without help from the shader. Nothing is
// discarded or sampled, so a mesh casts the full shape of its triangles whatever its texture or
// alpha.
inline constexpr std::string_view kShadowFragment = R"(
void main() {}
)";

// One triangle covering the screen at the far plane, so the sky fills only what geometry left.
// The view ray is linear in screen position once scaled by w, so the vertices compute it.
inline constexpr std::string_view kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = (farPoint.xyz - uCameraPos * farPoint.w) * sign(farPoint.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both halves of the gradient give the horizon colour at y = 0, so no seam shows. Upwards the
// square root reaches halfway to the top colour at y = 0.25; downwards the bottom colour is
// already full at y = -0.25. The powers of s build up as 6, 12, 24, 48. They are even, so without
// the clamp at 0 a second glow would appear opposite the sun. The sun's disc is full within about
// 1.1 degrees of its centre and gone by 1.8, and both directions must be unit length for that to
// hold.
inline constexpr std::string_view kSkyFragment = R"(
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
void main() {
    vec3 dir = normalize(vRay);
    float y = dir.y;
    // Constant powers as products and square roots: this runs on every sky pixel.
    vec3 color = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(y)) : mix(uSkyHorizon, uSkyBottom, sqrt(min(-y * 4.0, 1.0)));
    float s = max(dot(dir, uSunDirection), 0.0);
    float s2 = s * s;
    float s6 = s2 * s2 * s2;
    float s48 = s6 * s6;
    s48 *= s48;
    s48 *= s48;
    color += uSunColor * (smoothstep(0.9995, 0.9998, s) * 1.5 + s48 * 0.45 + s6 * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. aCorner does not move the vertex:
// it only tells the fragment stage where in the particle a pixel lies, so the particle's corners
// must be spread out before the buffer is filled. All vertices of one particle need the same
// aShape, because it is interpolated and then compared with 0.5. Locations 1 to 3 mean something
// else here than in the mesh streams, so the two need different attribute setups.
inline constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vCorner;
out vec4 vColor;
out float vShape;
out float vDist;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vShape = aShape;
    vDist = length(uCameraPos - aPosition);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr std::string_view kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vShape;
in float vDist;
out vec4 fragColor;
uniform bool uAdditive;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
void main() {
    float mask;
    vec3 color = vColor.rgb;
    if (vShape < 0.5) {
        float r = length(vCorner);
        if (r >= 1.0) discard;
        mask = (1.0 - r) * (1.0 - r);
        color += vec3(0.6) * smoothstep(0.35, 0.0, r);  // hot white core
    } else {
        mask = 1.0;
        color *= 0.85 + 0.15 * vCorner.x;  // a hint of a bend in the paper
    }
    float fog = clamp((vDist - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    if (uAdditive) fragColor = vec4(color, vColor.a * mask * (1.0 - fog));
    else fragColor = vec4(mix(color, uFogColor, fog), vColor.a * mask);
}
)";

// Has no #if lines, as build() compiles it with empty defines. Position at location 0, uViewProj
// and uModel match the lit program without INSTANCED, so the same calls drive it. If one of these
// names changed on one side only, its matrix here would stay at GL's initial zero and the mesh
// would collapse to nothing.
inline constexpr std::string_view kFallbackVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Reads only uBaseColor, under the lit program's name, so a mesh keeps its material's colour but
// loses texture, light and fog. Alpha is forced to 1: a material with alpha 0.3 comes out solid
// under ordinary alpha blending. Where a caller never sets uBaseColor, its initial zero gives
// black.
inline constexpr std::string_view kFallbackFragment = R"(
out vec4 fragColor;
uniform vec4 uBaseColor;
void main() { fragColor = vec4(uBaseColor.rgb, 1.0); }
)";

}  // namespace eng
