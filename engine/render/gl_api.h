// The OpenGL entry points of the renderer and the UI: OpenGL 3.3 core through libepoxy on the
// desktop, WebGL 2 through emscripten's GLES 3 headers in the browser. The one place that knows
// which; code above it uses the common subset of the two and asks here for what differs.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng::gl {

// The version line of every shader: "#version 330 core" or "#version 300 es" (for the UI's back end).
const char* shaderVersion();
// What every shader of ours starts with: the version line and, for GLSL ES, the precision lines.
const char* shaderHeader();
// Whether the driver offers `name` (e.g. "GL_EXT_texture_filter_anisotropic"); WebGL spells its
// extensions without the GL_ prefix, which this accepts as well.
bool hasExtension(const char* name);
// Texture swizzles (GL_TEXTURE_SWIZZLE_*): core on the desktop, absent from WebGL 2.
bool hasTextureSwizzle();
// Selects no colour buffer for a depth-only framebuffer (glDrawBuffer on the desktop; GLES has
// only glDrawBuffers).
void drawNoColour();

}  // namespace eng::gl
