// Programs by name; made with the engine's default position-texture-colour programs.
#pragma once

#include "base/Map.h"

#include <string>

namespace cocos2d {

class GLProgram;

class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Null when nothing is kept under key.
    GLProgram* getGLProgram(const std::string& key) const;
    void addGLProgram(GLProgram* program, const std::string& key);
    // The default programs under GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR (with the model-view
    // matrix) and SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP (the one nodes draw with).
    void loadDefaultGLPrograms();
    // Programs build themselves again in a new context; kept for callers that ask after a reset.
    void reloadDefaultGLPrograms() {}

private:
    GLProgramCache();

    Map<std::string, GLProgram*> _programs;
};

} // namespace cocos2d
