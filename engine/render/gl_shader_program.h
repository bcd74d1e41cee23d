// One linked GLSL program, owned by the GL renderer. A source that fails to compile or link is
// reported in one error line with the driver's log and replaced by a flat-colour program, so a
// broken shader shows plain colours instead of stopping the game.
#pragma once

#include "engine/core/log.h"

#include "engine/render/gl_api.h"

#include <string>
#include <string_view>

namespace eng {

class GlShaderProgram {
public:
    GlShaderProgram() = default;
    ~GlShaderProgram() { release(); }
    GlShaderProgram(GlShaderProgram&& other) noexcept { *this = std::move(other); }
    GlShaderProgram& operator=(GlShaderProgram&& other) noexcept;
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    // `defines` are lines placed after the #version line. Returns false when the fallback was used.
    bool build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string_view defines, Log& log);
    void release();

    GLuint id() const { return id_; }
    bool built() const { return id_ != 0; }
    bool isFallback() const { return fallback_; }
    // -1 when the program has no such uniform (GL ignores -1, so the fallback takes every call).
    GLint uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

private:
    GLuint id_ = 0;
    bool fallback_ = false;
};

}  // namespace eng
