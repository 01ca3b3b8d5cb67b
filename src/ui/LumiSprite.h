// A sprite of the title backdrop, drawn with the bright border light around the screen edges.
#pragma once

#include "cocos2d.h"

#include <string>

class LumiBordersShader;

class LumiSprite : public cocos2d::Sprite {
public:
    // Null only when the sprite cannot be made at all; a frame that is not loaded gives an empty
    // sprite and a log line, so a damaged sheet never stops the title.
    static LumiSprite* create(const std::string& frameName);
    ~LumiSprite() override;

    virtual bool initWithFrameName(const std::string& frameName);
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    LumiSprite() = default;

private:
    LumiBordersShader* program = nullptr;
};
