// The base of the game's own GLSL programs: built from source text (or named files), with uniforms
// of its own that it refreshes before each draw.
//
// Unlike the engine's programs, the game's take the fragment stage first. The engine's own
// vertex-first initialisers stay reachable through GLProgram; these hide them here.
#pragma once

#include "cocos2d.h"

#include <string>

class ShaderProg : public cocos2d::GLProgram {
public:
    // Reads both texts through the file lookup (an empty name selects the default text).
    virtual bool initWithFilenames(const std::string& fragmentFile, const std::string& vertexFile);
    // A missing fragment text becomes the engine's default fragment text, a missing vertex text its
    // default vertex text without the model-view matrix; then compiles, binds the three standard
    // attributes, links and looks up the built-in uniforms. False when a stage does not build.
    virtual bool initWithByteArrays(const char* fragmentSource, const char* vertexSource);
    virtual void initCustomUniforms() = 0;
    // Sets the program's own uniforms; a sprite drawn with it calls this every time it is drawn.
    virtual void updateCustomUniforms() = 0;

    std::string fragmentFileName;
    std::string vertexFileName;

protected:
    ShaderProg() = default;
    // Sets a vec2 uniform through the program's shared state, applied when the renderer draws.
    void setUniformVec2(const std::string& name, const cocos2d::Vec2& value);
    // The window's frame size (480 x 270 without a window).
    static cocos2d::Vec2 frameSize();
    // Builds `program` from the texts; its one reference is the creator's. Null (and the program
    // destroyed) when it does not build.
    template <class T> static T* build(T* program, const char* fragment, const char* vertex) {
        if (program && program->initWithByteArrays(fragment, vertex)) return program;
        delete program;
        return nullptr;
    }
};
