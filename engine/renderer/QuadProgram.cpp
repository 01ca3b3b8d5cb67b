// Building and binding quad programs.
#include "renderer/QuadProgram.h"

#include "renderer/GLContext.h"
#include "renderer/GLHeaders.h"

#include <vector>

namespace cocos2d {

namespace {

// Turns a pair of shader sources into a GL program and makes it current for drawing textured
// quads. Construction only stores the sources; the first use() in a context compiles and links
// them through build(), and later calls reuse the result. The context generation kept with the
// program tells use() when to build again and the destructor whether the name is still its own to
// delete.
const char* const kDefaultVertex = R"(#version 120
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kDefaultFragment = R"(#version 120
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Returns a shader the caller must delete, or 0 after logging why it failed.
GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Room for at least one character and a final zero, so a reported length of 0 still gives
        // a printable empty string.
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        CCLOG("QuadProgram: shader does not compile: %s", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

QuadProgram* QuadProgram::getDefault() {
    static QuadProgram* program = new QuadProgram(kDefaultVertex, kDefaultFragment);
    return program;
}

QuadProgram::QuadProgram(const std::string& vertexSource, const std::string& fragmentSource)
    : _vertexSource(vertexSource), _fragmentSource(fragmentSource) {}

QuadProgram::~QuadProgram() {
    // In another context the same number could name a different program.
    if (_program != 0 && _contextGeneration == GLContext::current()) glDeleteProgram(_program);
}

bool QuadProgram::build() {
    GLuint vertex = compile(GL_VERTEX_SHADER, _vertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, _fragmentSource);
    // Both are compiled before this test, so errors in either are logged, and one that succeeded
    // alone is freed.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Must come before glLinkProgram, since attribute bindings take effect at the next link.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glLinkProgram(program);
    // GL keeps attached shaders until the program goes, so these can be given up whether or not
    // the link worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {0};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        CCLOG("QuadProgram: program does not link: %s", log);
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _projectionLocation = glGetUniformLocation(program, "u_projection");
    _textureLocation = glGetUniformLocation(program, "u_texture");
    return true;
}

bool QuadProgram::use(const Mat4& projection) {
    const unsigned int context = GLContext::current();
    if (context == 0) return false;
    if (_contextGeneration != context) {
        // A program of a context that has gone is not ours to delete.
        _program = 0;
        // A failure counts only for its context; a new one gets another try.
        _failed = false;
        _contextGeneration = context;
    }
    if (_program == 0) {
        if (_failed) return false;
        if (!build()) {
            // Stops later draws in this context from compiling and logging the same failure again.
            _failed = true;
            return false;
        }
    }
    glUseProgram(_program);
    if (_projectionLocation >= 0) glUniformMatrix4fv(_projectionLocation, 1, GL_FALSE, projection.m);
    // The sampler reads unit 0, so the quad's texture must be bound there.
    if (_textureLocation >= 0) glUniform1i(_textureLocation, 0);
    return true;
}

} // namespace cocos2d
