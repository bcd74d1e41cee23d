/*
 * Turns GLSL source text into a linked GL program. build() drops the program held so far, then
 * link() compiles both stages with the same header and defines and joins them. On failure
 * compile() and link() delete what they created, return 0 and leave the driver's log, flattened to
 * one line, in `error`. build() logs that and tries the flat-colour pair, so the object ends up
 * with the wanted program, the fallback or 0. A GL context must be current throughout.
 */
#include "engine/render/gl_shader_program.h"

#include "engine/render/gl_shader_sources.h"

#include <utility>

namespace eng {

namespace {

// The driver's log on one line: its line breaks become " | ".
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    std::string out;
    for (char c : text) {
        if (c == '\n') out += " | ";
        else if (c != '\r') out += c;
    }
    return out.empty() ? "no log from the driver" : out;
}

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero and is 0 when there is no log, so at least one byte is
    // kept. A five-letter log reports 6 and is cut back to 5 below.
    std::string text(size_t(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data()) : glGetShaderInfoLog(object, length, nullptr, text.data());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return oneLine(text);
}

GLuint compile(GLenum stage, std::string_view defines, std::string_view body, std::string& error) {
    // The defines must precede the body, whose #if and #ifdef lines test them.
    const std::string source = std::string(gl::shaderHeader()) + std::string(defines) + "\n" + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(std::string_view defines, std::string_view vertex, std::string_view fragment, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);  // flagged for deletion; freed with the program
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + infoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

GlShaderProgram& GlShaderProgram::operator=(GlShaderProgram&& other) noexcept {
    if (this != &other) {
        // Frees the program held so far before its id is overwritten. Zeroing the other object's
        // id then keeps its destructor from deleting the program just taken over.
        release();
        id_ = std::exchange(other.id_, 0);
        fallback_ = std::exchange(other.fallback_, false);
    }
    return *this;
}

bool GlShaderProgram::build(std::string_view name, std::string_view vertex, std::string_view fragment,
                            std::string_view defines, Log& log) {
    release();
    std::string error;
    id_ = link(defines, vertex, fragment, error);
    if (id_) return true;
    log.error("shader '" + std::string(name) + "' failed to compile, drawing flat colours instead: " + error);
    std::string fallbackError;
    id_ = link("", kFallbackVertex, kFallbackFragment, fallbackError);
    if (!id_) log.error("the flat-colour shader failed too, nothing will be drawn: " + fallbackError);
    // Set even if the fallback failed too, so isFallback() can be true while built() is false.
    fallback_ = true;
    return false;
}

// Clearing the id makes a repeated call do nothing, as when the destructor runs after an explicit
// release.
void GlShaderProgram::release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    fallback_ = false;
}

}  // namespace eng
