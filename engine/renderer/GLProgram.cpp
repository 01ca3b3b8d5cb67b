// Compiling, linking and feeding GLSL programs, context by context.
#include "renderer/GLProgram.h"

#include "base/Director.h"
#include "platform/FileUtils.h"
#include "renderer/GLContext.h"
#include "renderer/GLHeaders.h"
#include "renderer/Renderer.h"

#include <vector>

namespace cocos2d {

// Turns GLSL stage texts into linked programs and feeds their built-in uniforms, building them
// again when the GL context changes. The init methods store the texts with the built-in
// declarations added; createObjects compiles them, and linkObjects binds the attributes, links and
// looks up the uniforms. ensureBuilt joins those two steps and stands in front of the methods that
// make the program current, so a program made without a context is built at its first use in one.
// The context generation, _program, _linked and _failed together tell whether the GL objects can
// be used, must be made or have already failed.
const char* const ccPositionTextureColor_vert = R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Applies the projection alone, for vertices already in design pixels. initWithByteArrays falls
// back to this text when it gets no vertex source.
const char* const ccPositionTextureColor_noMVP_vert = R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const ccPositionTextureColor_frag = R"(#version 120
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

const char* const ccPositionColor_frag = R"(#version 120
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* const GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";

namespace {

const char* const kBuiltinDeclarations = "uniform mat4 CC_PMatrix;\n"
                                         "uniform mat4 CC_MVMatrix;\n"
                                         "uniform mat4 CC_MVPMatrix;\n"
                                         "uniform sampler2D CC_Texture0;\n";

// The source with the built-in declarations after its #version line (version 120 when it has none).
std::string withBuiltins(const char* source) {
    std::string text = source ? source : "";
    std::string version = "#version 120\n";
    int line = 1;
    const size_t start = text.find_first_not_of(" \t\r\n");
    // GLSL wants #version ahead of any declaration, so the line is cut off the text here and put
    // back in front of the built-in uniforms.
    if (start != std::string::npos && text.compare(start, 8, "#version") == 0) {
        const size_t end = text.find('\n', start);
        version = text.substr(0, end == std::string::npos ? text.size() : end + 1);
        // A text that ends right after the directive has no newline to keep it apart from the
        // declarations.
        if (version.back() != '\n') version += '\n';
        // Blank lines ahead of the directive were cut off with it and count too: for a text
        // starting "\n#version 120\n" line ends at 3, the number of the first line that is left.
        for (char c : version)
            if (c == '\n') ++line;
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
    // Keep the line numbers of compiler messages those of the given text.
    return version + kBuiltinDeclarations + "#line " + std::to_string(line) + "\n" + text;
}

// Returns a shader the caller must delete, or 0 once the compiler's message is logged and the
// shader is gone.
GLuint compileStage(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Has at least two zero bytes, even for a log length of 0, so the text printed below is
        // always terminated.
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        CCLOG("GLProgram: the %s stage does not compile: %s",
              type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// The steps run in this order because linking needs the compiled stages and the sampler needs a
// linked program. Only a finished program is autoreleased; a failed one was never handed out and
// is deleted directly.
GLProgram* GLProgram::createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    auto* program = new (std::nothrow) GLProgram();
    if (program && program->initWithByteArrays(vShaderByteArray, fShaderByteArray) && program->link()) {
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    delete program;
    return nullptr;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename,
                                          const std::string& fShaderFilename) {
    auto* program = new (std::nothrow) GLProgram();
    if (program && program->initWithFilenames(vShaderFilename, fShaderFilename) && program->link()) {
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    delete program;
    return nullptr;
}

GLProgram::GLProgram() {
    _attributes = {{ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION},
                   {ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR},
                   {ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD}};
}

GLProgram::~GLProgram() {
    deleteObjects();
}

// Goes back to the state before any build. The sources and attribute bindings stay, so the program
// can be built again from them.
void GLProgram::deleteObjects() {
    // A program of a context that has gone is not ours to delete.
    if (_program != 0 && _contextGeneration == GLContext::current()) glDeleteProgram(_program);
    _program = 0;
    _linked = false;
    _uniformLocations.clear();
    _pMatrix = _mvMatrix = _mvpMatrix = _sampler0 = -1;
}

// May be called again on the same object: the old GL objects go first and an earlier failure is
// forgotten. Without a context the generation stays 0, which no live context has, so ensureBuilt
// sees the program as not yet built.
bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    deleteObjects();
    _vertexSource = withBuiltins(vShaderByteArray && *vShaderByteArray ? vShaderByteArray
                                                                       : ccPositionTextureColor_noMVP_vert);
    _fragmentSource =
        withBuiltins(fShaderByteArray && *fShaderByteArray ? fShaderByteArray : ccPositionTextureColor_frag);
    _contextGeneration = 0;
    _failed = false;
    if (!GLContext::isReady()) return true;
    _contextGeneration = GLContext::current();
    if (!createObjects()) {
        _failed = true;
        return false;
    }
    return true;
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    FileUtils* files = FileUtils::getInstance();
    auto read = [files](const std::string& name) {
        if (name.empty()) return std::string();
        std::string text = files->getStringFromFile(name);
        if (text.empty()) CCLOG("GLProgram: shader %s is missing or empty; using the default", name.c_str());
        return text;
    };
    const std::string vertex = read(vShaderFilename), fragment = read(fShaderFilename);
    return initWithByteArrays(vertex.c_str(), fragment.c_str());
}

// A known name gets its new slot in place, so it never has two entries. GL sees the list only in
// linkObjects; until then a linked program keeps its old slots.
void GLProgram::bindAttribLocation(const std::string& attributeName, unsigned int index) {
    for (auto& attribute : _attributes) {
        if (attribute.first == attributeName) {
            attribute.second = index;
            return;
        }
    }
    _attributes.emplace_back(attributeName, index);
}

int GLProgram::getAttribLocation(const std::string& attributeName) const {
    if (!ready()) return -1;
    return glGetAttribLocation(_program, attributeName.c_str());
}

// Unlike ensureBuilt this builds nothing, so the getters that ask it answer -1 or 0 until the
// program has been linked in the current context.
bool GLProgram::ready() const {
    return _program != 0 && _linked && _contextGeneration == GLContext::current() && GLContext::isReady();
}

// Called only while _program is 0, and leaves it 0 on failure. The fragment stage is not tried
// when the vertex stage fails, so at most one shader is left to delete.
bool GLProgram::createObjects() {
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, _vertexSource);
    const GLuint fragment = vertex ? compileStage(GL_FRAGMENT_SHADER, _fragmentSource) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    // Flagged now, freed with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    _linked = false;
    return true;
}

// Attribute slots must be bound before glLinkProgram, since a link is what puts them into effect.
bool GLProgram::linkObjects() {
    for (const auto& attribute : _attributes)
        glBindAttribLocation(_program, attribute.second, attribute.first.c_str());
    glLinkProgram(_program);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    // A new link may move the uniforms, so locations remembered from the last one no longer hold.
    _uniformLocations.clear();
    if (ok != GL_TRUE) {
        char log[1024] = {0};
        glGetProgramInfoLog(_program, sizeof(log) - 1, nullptr, log);
        CCLOG("GLProgram: the program does not link: %s", log);
        _linked = false;
        return false;
    }
    _linked = true;
    // A uniform the program does not use gets -1, and setBuiltins skips it. With both default
    // stages only CC_PMatrix and CC_Texture0 are found.
    _pMatrix = glGetUniformLocation(_program, UNIFORM_NAME_P_MATRIX);
    _mvMatrix = glGetUniformLocation(_program, UNIFORM_NAME_MV_MATRIX);
    _mvpMatrix = glGetUniformLocation(_program, UNIFORM_NAME_MVP_MATRIX);
    _sampler0 = glGetUniformLocation(_program, UNIFORM_NAME_SAMPLER0);
    return true;
}

// Does only the steps still missing in the current context. A failure is kept in _failed, so a bad
// source is compiled and logged once per context and not at every draw.
bool GLProgram::ensureBuilt() {
    const unsigned int context = GLContext::current();
    if (context == 0 || _vertexSource.empty()) return false;
    if (_contextGeneration != context) {
        // Built for a window that has gone (or never built): start afresh in this one.
        _program = 0;
        _linked = false;
        // A failure counts only for the context it happened in; a new window gets a fresh try.
        _failed = false;
        _uniformLocations.clear();
        _contextGeneration = context;
    }
    if (_failed) return false;
    if (_program == 0 && !createObjects()) {
        _failed = true;
        return false;
    }
    if (!_linked && !linkObjects()) {
        _failed = true;
        return false;
    }
    return true;
}

// Without a context, success means only that sources are stored, and the real link is left to
// ensureBuilt. A program that has failed in this context also ends up there and gets false without
// another try.
bool GLProgram::link() {
    if (!GLContext::isReady()) return !_vertexSource.empty();
    if (_contextGeneration == GLContext::current() && _program != 0 && !_failed) {
        // Linking again applies attribute bindings made since.
        if (!linkObjects()) {
            _failed = true;
            return false;
        }
        return true;
    }
    return ensureBuilt();
}

// The locations are known from linkObjects, so only the sampler is left to set. glUniform1i acts
// on the current program, hence glUseProgram first; the program stays current afterwards.
void GLProgram::updateUniforms() {
    if (!ensureBuilt()) return;
    glUseProgram(_program);
    if (_sampler0 >= 0) glUniform1i(_sampler0, 0);
}

void GLProgram::use() {
    if (ensureBuilt()) glUseProgram(_program);
}

// Writes to whichever program is current, so callers must make this one current first. The product
// is worked out only for programs that use it.
void GLProgram::setBuiltins(const Mat4& projection, const Mat4& modelView) {
    if (_pMatrix >= 0) glUniformMatrix4fv(_pMatrix, 1, GL_FALSE, projection.m);
    if (_mvMatrix >= 0) glUniformMatrix4fv(_mvMatrix, 1, GL_FALSE, modelView.m);
    if (_mvpMatrix >= 0) {
        const Mat4 mvp = projection * modelView;
        glUniformMatrix4fv(_mvpMatrix, 1, GL_FALSE, mvp.m);
    }
    if (_sampler0 >= 0) glUniform1i(_sampler0, 0);
}

void GLProgram::setUniformsForBuiltins() {
    setUniformsForBuiltins(Mat4::IDENTITY);
}

// Falls back to the identity as projection when the director has no renderer.
void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    if (!ensureBuilt()) return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    glUseProgram(_program);
    setBuiltins(renderer ? renderer->getProjection() : Mat4::IDENTITY, modelView);
}

// With the identity as model-view, CC_MVPMatrix equals the projection, so vertex stages using
// either matrix place quads alike. On false the program that was current before stays current.
bool GLProgram::useForDrawing(const Mat4& projection) {
    if (!ensureBuilt()) return false;
    glUseProgram(_program);
    setBuiltins(projection, Mat4::IDENTITY);
    return true;
}

// Remembers GL's answer by name, -1 included, so a name the program lacks is also asked for only
// once per link.
int GLProgram::getUniformLocation(const std::string& name) const {
    if (!ready()) return -1;
    auto found = _uniformLocations.find(name);
    if (found != _uniformLocations.end()) return found->second;
    const int location = glGetUniformLocation(_program, name.c_str());
    _uniformLocations[name] = location;
    return location;
}

unsigned int GLProgram::getProgram() const {
    return ready() ? _program : 0;
}

// Like the setters below, this does not make the program current; call use() first. A location
// holds only for the link it came from, so ask for it again after linking anew or changing
// context.
void GLProgram::setUniformLocationWith1i(int location, int i1) {
    if (location >= 0 && GLContext::isReady()) glUniform1i(location, i1);
}

void GLProgram::setUniformLocationWith1f(int location, float f1) {
    if (location >= 0 && GLContext::isReady()) glUniform1f(location, f1);
}

void GLProgram::setUniformLocationWith2f(int location, float f1, float f2) {
    if (location >= 0 && GLContext::isReady()) glUniform2f(location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3) {
    if (location >= 0 && GLContext::isReady()) glUniform3f(location, f1, f2, f3);
}

void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4) {
    if (location >= 0 && GLContext::isReady()) glUniform4f(location, f1, f2, f3, f4);
}

// The pointer must lead to 16 floats for each of the count matrices; they are passed on without
// transposing.
void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrices, unsigned int count) {
    if (location >= 0 && matrices && GLContext::isReady())
        glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
}

} // namespace cocos2d
