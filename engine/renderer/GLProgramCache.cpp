// The program cache and its default programs.
#include "renderer/GLProgramCache.h"

#include "renderer/GLProgram.h"

namespace cocos2d {

namespace {
// Owns one cache of GL programs by name, made on demand and filled before anyone can read it: the
// first getInstance runs the constructor, which loads the defaults. destroyInstance also resets
// the pointer, so a later getInstance builds a new cache instead of returning a freed one.
GLProgramCache* g_instance = nullptr;
}

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_instance) g_instance = new GLProgramCache();
    return g_instance;
}

void GLProgramCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

GLProgramCache::GLProgramCache() {
    loadDefaultGLPrograms();
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    return _programs.at(key);
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    CC_GUARD(program, , "GLProgramCache::addGLProgram: the program for %s is null", key.c_str());
    _programs.insert(key, program);
}

void GLProgramCache::loadDefaultGLPrograms() {
    auto add = [this](const char* vertex, const char* key, const char* fragment = ccPositionTextureColor_frag) {
        auto* program = new GLProgram();
        program->initWithByteArrays(vertex, fragment);
        program->link();
        program->updateUniforms();
        _programs.insert(key, program);
        // Drops the reference from new, leaving the map's to keep the program alive.
        program->release();
    };
    add(ccPositionTextureColor_vert, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    add(ccPositionTextureColor_noMVP_vert, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    // Shares the vertex shader above; the renderer swaps this program in for plain white textures.
    add(ccPositionTextureColor_noMVP_vert, GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, ccPositionColor_frag);
}

} // namespace cocos2d
