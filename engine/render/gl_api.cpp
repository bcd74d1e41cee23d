/*
 * Two builds of the same few functions, picked at compile time: the browser half answers for WebGL
 * 2, the desktop half for OpenGL 3.3 core.
 */
#include "engine/render/gl_api.h"

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace eng::gl {

#ifdef __EMSCRIPTEN__

const char* shaderVersion() { return "#version 300 es"; }

const char* shaderHeader() {
    // GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so shaders
    // using them would not compile without these lines.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

bool hasExtension(const char* name) {
    if (std::strncmp(name, "GL_", 3) == 0) name += 3;
    // The handle is 0 when no context is current, and the answer is then false.
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    // Asking enables it, as WebGL wants before an extension's constants are used.
    return context != 0 && emscripten_webgl_enable_extension(context, name);
}

bool hasTextureSwizzle() { return false; }

void drawNoColour() {
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
}

#else

const char* shaderVersion() { return "#version 330 core"; }

const char* shaderHeader() { return "#version 330 core\n"; }

bool hasExtension(const char* name) { return epoxy_has_gl_extension(name); }

bool hasTextureSwizzle() { return true; }

// Changes the framebuffer bound at the call, so bind the depth-only one first.
void drawNoColour() { glDrawBuffer(GL_NONE); }

#endif

}  // namespace eng::gl
