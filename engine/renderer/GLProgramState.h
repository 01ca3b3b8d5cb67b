// A program together with values for its own uniforms, applied each time the renderer draws with it.
//
// getOrCreateWithGLProgram gives every program one shared state, so code that sets a uniform through
// it reaches every node drawn with that program. Values are applied at drawing time, after the
// built-in uniforms; a uniform the program does not have (or does not use) is skipped. Textures go
// to units 1 and up in the order they were first set (unit 0 is the quad's own texture).
#pragma once

#include "base/Ref.h"
#include "math/Mat4.h"
#include "math/Vec2.h"

#include <map>
#include <string>

namespace cocos2d {

class GLProgram;
class Texture2D;

class GLProgramState : public Ref {
public:
    // A new state of its own for the program.
    static GLProgramState* create(GLProgram* program);
    // The program's shared state.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of a program of the program cache; null when the cache has no such program.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    // The state of the default position-texture-colour program (what nodes without a program use).
    static GLProgramState* getDefault();
    // Forgets shared states that nothing but the cache holds any more.
    static void removeUnusedStates();
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformTexture(const std::string& name, Texture2D* texture);

    // Whether what the program draws is the quad's colour times what does not depend on that
    // colour, as the default program's is: a darkening of the frame can then be drawn through the
    // quads' colours instead. The default state says so; another when told.
    void setScalesWithColour(bool scales) { _scalesWithColour = scales; }
    bool scalesWithColour() const { return _scalesWithColour || this == getDefault(); }

    // The renderer's entry: the program made current with its built-ins for the projection, then
    // these values; false when the program cannot be used.
    bool apply(const Mat4& projection);

private:
    enum class Kind { Int, Float, Vec2, Vec3, Vec4, Mat4, Texture };
    struct Uniform {
        Kind kind = Kind::Float;
        float values[16] = {};
        int integer = 0;
        Texture2D* texture = nullptr;
        int unit = 0;
    };

    GLProgramState() = default;
    Uniform& slot(const std::string& name, Kind kind);

    GLProgram* _program = nullptr;
    std::map<std::string, Uniform> _uniforms;
    int _nextTextureUnit = 1;
    bool _scalesWithColour = false;
};

} // namespace cocos2d
