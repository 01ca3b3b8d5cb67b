// A GLSL 1.20 program: the two stage sources, the fixed attribute slots and the built-in uniforms.
//
// Every program the engine draws with is one of these, the default position-texture-colour program
// included. Attributes: "a_position" (slot 0, x and y; z = 0, w = 1), "a_color" (slot 1, premultiplied
// colour), "a_texCoord" (slot 2). Built-in uniforms, declared for every stage by the engine (sources
// must not declare them): CC_PMatrix (design pixels to clip space), CC_MVMatrix (the identity: quads
// reach the GPU in design pixels already), CC_MVPMatrix (their product) and CC_Texture0 (the quad's
// texture, unit 0). The default vertex stage hands the fragment stage "v_fragmentColor" and
// "v_texCoord". A source without a #version line is compiled as version 120.
//
// GL objects belong to one context: a program is compiled when a context first needs it and built
// again in a new one. Without a context (headless runs) nothing is compiled and every step succeeds.
// A source that does not compile or link logs the reason; init/link then report failure, and the
// renderer draws with the default program instead.
#pragma once

#include "base/Ref.h"
#include "math/Mat4.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cocos2d {

// The default program's stage texts, for programs that replace only one stage.
extern const char* const ccPositionTextureColor_vert;
extern const char* const ccPositionTextureColor_noMVP_vert;
extern const char* const ccPositionTextureColor_frag;
// The colour alone, for quads whose texture is plain white (it gives the same pixels).
extern const char* const ccPositionColor_frag;

class GLProgram : public Ref {
public:
    enum { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };

    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_COLOR_NO_MVP;
    static const char* const ATTRIBUTE_NAME_POSITION;
    static const char* const ATTRIBUTE_NAME_COLOR;
    static const char* const ATTRIBUTE_NAME_TEX_COORD;
    static const char* const UNIFORM_NAME_P_MATRIX;
    static const char* const UNIFORM_NAME_MV_MATRIX;
    static const char* const UNIFORM_NAME_MVP_MATRIX;
    static const char* const UNIFORM_NAME_SAMPLER0;

    // init, link and updateUniforms in one; null when a step fails.
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename,
                                          const std::string& fShaderFilename);

    GLProgram();
    ~GLProgram() override;

    // Keeps the sources (a null or empty one is the default text of its stage) and, with a context,
    // compiles them now; false when one does not compile.
    virtual bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    // The same with the texts of two files found by the file utilities; a missing file is logged and
    // its stage gets the default text; an empty name selects the default text.
    virtual bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

    // Takes effect at the next link; the three standard attributes are always bound.
    void bindAttribLocation(const std::string& attributeName, unsigned int index);
    int getAttribLocation(const std::string& attributeName) const;
    // Links in the current context; false (logged) when it does not link.
    bool link();
    // Looks up the built-in uniforms and points the sampler at unit 0.
    void updateUniforms();
    // Makes the program current (built first if this context has not got it).
    void use();
    // Sets the built-in uniforms of the program (made current) from the renderer's projection; with a
    // model-view matrix, CC_MVMatrix takes it and CC_MVPMatrix their product.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);
    // -1 without a context or when the program has no such (used) uniform.
    int getUniformLocation(const std::string& name) const;
    // On the current program; nothing for location -1 or without a context.
    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWithMatrix4fv(int location, const float* matrices, unsigned int count);

    // The GL program name in the current context (0 when there is none).
    unsigned int getProgram() const;

    // The renderer's entry: builds if needed, makes the program current and sets the built-ins for
    // the projection; false when the program cannot be used.
    bool useForDrawing(const Mat4& projection);

private:
    bool ready() const;
    bool ensureBuilt();
    bool createObjects();
    bool linkObjects();
    void setBuiltins(const Mat4& projection, const Mat4& modelView);
    void deleteObjects();

    std::string _vertexSource;
    std::string _fragmentSource;
    std::vector<std::pair<std::string, unsigned int>> _attributes;
    unsigned int _program = 0;
    unsigned int _contextGeneration = 0;
    bool _linked = false;
    bool _failed = false;
    int _pMatrix = -1, _mvMatrix = -1, _mvpMatrix = -1, _sampler0 = -1;
    mutable std::unordered_map<std::string, int> _uniformLocations;
};

} // namespace cocos2d
