// A shader program for textured quads.
//
// The built-in program draws position, colour and texture coordinates with GLSL 1.20. A node that
// needs a shader of its own gives the renderer another QuadProgram: a subclass that compiles its own
// sources and sets its own uniforms in use().
#pragma once

#include "base/Ref.h"
#include "math/Mat4.h"

#include <string>

namespace cocos2d {

class QuadProgram : public Ref {
public:
    // The renderer's own program (shared; never null).
    static QuadProgram* getDefault();

    QuadProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ~QuadProgram() override;

    // Compiles and links in the current context if needed, binds the program and sets the
    // projection; false when the program cannot be built (logged once).
    virtual bool use(const Mat4& projection);

    // Attribute locations, fixed at link time.
    static const int kPositionAttribute = 0;
    static const int kColorAttribute = 1;
    static const int kTexCoordAttribute = 2;

protected:
    unsigned int programName() const { return _program; }

private:
    bool build();

    std::string _vertexSource;
    std::string _fragmentSource;
    unsigned int _program = 0;
    unsigned int _contextGeneration = 0;
    int _projectionLocation = -1;
    int _textureLocation = -1;
    bool _failed = false;
};

} // namespace cocos2d
