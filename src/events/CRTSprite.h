// A sprite drawn through the CRT program: the television's curved, scan-lined glass.
#pragma once

#include "cocos2d.h"

#include <string>

class Crt2Shader;

class CRTSprite : public cocos2d::Sprite {
public:
    static CRTSprite* create(cocos2d::Texture2D* texture);
    ~CRTSprite() override;

    using cocos2d::Sprite::initWithFile;
    using cocos2d::Sprite::initWithTexture;
    bool initWithTexture(cocos2d::Texture2D* texture) override;
    // An empty name makes a plain sprite under the program.
    bool initWithFile(const std::string& file) override;

    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    Crt2Shader* shader = nullptr; // one reference held

protected:
    CRTSprite() = default;
    void takeProgram();
};
