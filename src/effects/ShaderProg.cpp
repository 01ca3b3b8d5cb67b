// Building the game's programs from text and setting their own uniforms.
#include "effects/ShaderProg.h"

// Turns fragment and vertex texts, passed directly or read from files, into a linked program.
// Loading by name ends in the same build as loading from text, so an unreadable file falls back to
// a default stage instead of failing.
USING_NS_CC;

bool ShaderProg::initWithFilenames(const std::string& fragmentFile, const std::string& vertexFile) {
    FileUtils* files = FileUtils::getInstance();
    auto read = [files](const std::string& name) {
        if (name.empty()) return std::string();
        std::string text = files->getStringFromFile(name);
        if (text.empty()) CCLOG("ShaderProg: shader %s is missing or empty; using the default", name.c_str());
        return text;
    };
    const std::string fragment = read(fragmentFile), vertex = read(vertexFile);
    if (!initWithByteArrays(fragment.c_str(), vertex.c_str())) return false;
    // Recorded only after the build, which clears both names.
    fragmentFileName = fragmentFile;
    vertexFileName = vertexFile;
    return true;
}

bool ShaderProg::initWithByteArrays(const char* fragmentSource, const char* vertexSource) {
    fragmentFileName.clear();
    vertexFileName.clear();
    // The engine takes the vertex stage first; empty texts select its defaults.
    if (!GLProgram::initWithByteArrays(vertexSource, fragmentSource)) return false;
    // Attribute bindings take effect at the next link, so they must come before it.
    bindAttribLocation(ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION);
    bindAttribLocation(ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR);
    bindAttribLocation(ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD);
    if (!link()) return false;
    // Uniform locations exist only once the program is linked; the subclass hook runs last and can
    // count on them.
    updateUniforms();
    initCustomUniforms();
    return true;
}

void ShaderProg::setUniformVec2(const std::string& name, const Vec2& value) {
    // Sprites drawn with this shared state all get the last value set.
    GLProgramState::getOrCreateWithGLProgram(this)->setUniformVec2(name, value);
}

Vec2 ShaderProg::frameSize() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        const Size win = Director::getInstance()->getWinSize();
        return Vec2(win.width, win.height);
    }
    const Size frame = view->getFrameSize();
    return Vec2(frame.width, frame.height);
}
