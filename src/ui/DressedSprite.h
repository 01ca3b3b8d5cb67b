// A picture of the heroine drawn outside her own batch (the death scene's copy of her). Her frames
// name the plain sheet; her batch draws them with the sheet of the tunic and sword she owns. This
// sprite does the same on its own: whatever frame of hers it is given, by hand or by an animation,
// it shows it in the equipment she has on when it is made.
#pragma once

#include "cocos2d.h"

#include <string>

class DressedSprite final : public cocos2d::Sprite {
public:
    // Empty, like Sprite::create, until it is given one of her frames.
    static DressedSprite* create();
    ~DressedSprite() override;

    // Any picture given (her frames all share one layout) is drawn from the equipment sheet; the
    // plain one is kept where that sheet cannot be read.
    void setTexture(cocos2d::Texture2D* texture) override;

    cocos2d::Texture2D* clothes() const { return equipment; }

    // The name of her sheet in the tunic and sword she owns (read from the inventory).
    static std::string equipmentSheetName();

private:
    DressedSprite() = default;
    cocos2d::Texture2D* equipment = nullptr; // retained
};
