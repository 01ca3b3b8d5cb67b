// The title backdrop's sprites and their border light.
#include "ui/LumiSprite.h"

#include "effects/LumiBordersShader.h"

USING_NS_CC;

LumiSprite* LumiSprite::create(const std::string& frameName) {
    auto* sprite = new LumiSprite();
    if (!sprite->initWithFrameName(frameName)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

LumiSprite::~LumiSprite() {
    CC_SAFE_RELEASE(program);
}

bool LumiSprite::initWithFrameName(const std::string& frameName) {
    if (!initWithSpriteFrameName(frameName)) {
        CCLOG("titlescreen: the frame %s is not loaded", frameName.c_str());
        if (!Sprite::init()) return false;
    }
    // create() hands over the creator's reference: the sprite keeps it until it goes.
    program = LumiBordersShader::create();
    if (program) setGLProgram(program);
    scheduleUpdate();
    return true;
}

void LumiSprite::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (program) program->updateCustomUniforms();
    Sprite::visit(renderer, parentTransform, parentFlags);
}
