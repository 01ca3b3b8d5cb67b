// Program states: stored uniform values and the shared state of each program.
#include "renderer/GLProgramState.h"

#include "base/Macros.h"
#include "renderer/GLHeaders.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/Texture2D.h"

#include <cstring>
#include <unordered_map>

namespace cocos2d {

namespace {
// Shared states by program; each entry holds one reference on its state, which holds its program.
// Never destroyed: freeing GL objects during exit could touch a context that has gone.
std::unordered_map<GLProgram*, GLProgramState*>& sharedStates() {
    static auto* states = new std::unordered_map<GLProgram*, GLProgramState*>();
    return *states;
}
} // namespace

// The new state holds a reference on its program and is itself autoreleased, so a caller that
// keeps it must retain it.
GLProgramState* GLProgramState::create(GLProgram* program) {
    CC_GUARD(program, nullptr, "GLProgramState::create: the program is null");
    auto* state = new (std::nothrow) GLProgramState();
    if (!state) return nullptr;
    state->_program = program;
    program->retain();
    state->autorelease();
    return state;
}

// Looks the program up by address. The stored state retains its program, so that address cannot be
// freed and reused while the entry stands.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    CC_GUARD(program, nullptr, "GLProgramState::getOrCreateWithGLProgram: the program is null");
    auto& states = sharedStates();
    auto found = states.find(program);
    if (found != states.end()) return found->second;
    // Programs made for one sprite and dropped again must not pile up here.
    removeUnusedStates();
    GLProgramState* state = create(program);
    if (state) {
        // The map's own reference; the one from create goes with the autorelease pool.
        state->retain();
        states[program] = state;
    }
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
    return program ? getOrCreateWithGLProgram(program) : nullptr;
}

GLProgramState* GLProgramState::getDefault() {
    return getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

void GLProgramState::removeUnusedStates() {
    auto& states = sharedStates();
    for (auto it = states.begin(); it != states.end();) {
        GLProgramState* state = it->second;
        // One reference on the state is the map's and one on the program is the state's, so nobody
        // else holds either. A program that the program cache also holds counts two or more and
        // keeps its state, with the uniforms set on it.
        if (state->getReferenceCount() == 1 && it->first->getReferenceCount() == 1) {
            // Erased first: the release destroys the state, which frees the program that is the
            // entry's key.
            it = states.erase(it);
            state->release();
        } else {
            ++it;
        }
    }
}

GLProgramState::~GLProgramState() {
    // Goes by the pointer and not the kind: a uniform that was once a texture keeps its reference
    // after another setter changes its kind.
    for (auto& entry : _uniforms)
        CC_SAFE_RELEASE(entry.second.texture);
    CC_SAFE_RELEASE(_program);
}

// Finds or makes the entry and changes its kind alone; the setter then fills the field that apply
// reads for that kind.
GLProgramState::Uniform& GLProgramState::slot(const std::string& name, Kind kind) {
    Uniform& uniform = _uniforms[name];
    uniform.kind = kind;
    return uniform;
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    slot(name, Kind::Int).integer = value;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    slot(name, Kind::Float).values[0] = value;
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    Uniform& u = slot(name, Kind::Vec2);
    u.values[0] = value.x;
    u.values[1] = value.y;
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
    Uniform& u = slot(name, Kind::Vec3);
    u.values[0] = value.x;
    u.values[1] = value.y;
    u.values[2] = value.z;
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value) {
    Uniform& u = slot(name, Kind::Vec4);
    u.values[0] = value.x;
    u.values[1] = value.y;
    u.values[2] = value.z;
    u.values[3] = value.w;
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    std::memcpy(slot(name, Kind::Mat4).values, value.m, sizeof(value.m));
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    // Asked before slot(), which would create the entry and set its kind. A new texture uniform
    // takes the next unit: the first gets 1, the second 2, and replacing the first keeps 1.
    const bool isNew = _uniforms.find(name) == _uniforms.end() || _uniforms[name].kind != Kind::Texture;
    Uniform& u = slot(name, Kind::Texture);
    if (isNew) u.unit = _nextTextureUnit++;
    // Retained before the old one is released, so setting the same texture again cannot free it in
    // between.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(u.texture);
    u.texture = texture;
}

bool GLProgramState::apply(const Mat4& projection) {
    // Comes first, since the glUniform calls below write to the program in use.
    if (!_program || !_program->useForDrawing(projection)) return false;
    bool boundTextures = false;
    for (auto& entry : _uniforms) {
        const int location = _program->getUniformLocation(entry.first);
        if (location < 0) continue;
        const Uniform& u = entry.second;
        switch (u.kind) {
        case Kind::Int:
            glUniform1i(location, u.integer);
            break;
        case Kind::Float:
            glUniform1f(location, u.values[0]);
            break;
        case Kind::Vec2:
            glUniform2fv(location, 1, u.values);
            break;
        case Kind::Vec3:
            glUniform3fv(location, 1, u.values);
            break;
        case Kind::Vec4:
            glUniform4fv(location, 1, u.values);
            break;
        case Kind::Mat4:
            glUniformMatrix4fv(location, 1, GL_FALSE, u.values);
            break;
        case Kind::Texture:
            // The sampler is given the unit's number, not the texture's name: unit 2 binds on
            // GL_TEXTURE0 + 2 and uploads 2.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_2D, u.texture ? u.texture->getName() : 0);
            glUniform1i(location, u.unit);
            boundTextures = true;
            break;
        }
    }
    // The renderer binds each run's texture without choosing a unit, so unit 0 must be active
    // again.
    if (boundTextures) glActiveTexture(GL_TEXTURE0);
    return true;
}

} // namespace cocos2d
