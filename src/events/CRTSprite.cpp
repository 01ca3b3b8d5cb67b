// The CRT sprite: the program is taken at initialisation and fed the screen size on every draw.
#include "events/CRTSprite.h"

#include "effects/Crt2Shader.h"

// Gives a sprite its own shader program from either initialiser and refreshes the uniforms on each
// visit, before the sprite is drawn. The sprite owns one reference to the program, released on
// destruction or when another replaces it.
USING_NS_CC;

CRTSprite* CRTSprite::create(Texture2D* texture) {
    auto* sprite = new (std::nothrow) CRTSprite();
    if (!sprite || !sprite->initWithTexture(texture)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CRTSprite::~CRTSprite() {
    if (shader) shader->release();
}

void CRTSprite::takeProgram() {
    if (shader) shader->release();
    shader = Crt2Shader::create(); // its one reference is ours
    if (shader) setGLProgram(shader);
}

bool CRTSprite::initWithTexture(Texture2D* texture) {
    if (!Sprite::initWithTexture(texture)) return false;
    takeProgram();
    return true;
}

bool CRTSprite::initWithFile(const std::string& file) {
    const bool made = file.empty() ? Sprite::init() : Sprite::initWithFile(file);
    if (!made) return false;
    takeProgram();
    return true;
}

void CRTSprite::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Uniforms are written to the program in use, so use() comes first. Without a program the
    // sprite is visited as an ordinary one.
    if (shader) {
        shader->use();
        shader->setUniformsForBuiltins(parentTransform);
        shader->updateCustomUniforms();
    }
    Sprite::visit(renderer, parentTransform, parentFlags);
}
