// A rectangle covered with copies of one (optionally animated) tile picture: the one-way blocks and
// the orb switch blocks.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class TiledStandardSprite : public cocos2d::Sprite {
public:
    static TiledStandardSprite* create(const cocos2d::Size& tiledSize, const std::string& tileName,
                                       bool animated, bool autoPlay, float frameDelay);

    virtual bool init(const cocos2d::Size& tiledSize, const std::string& tileName, bool animated,
                      bool autoPlay, float frameDelay);
    // Starts one tile's animation (or every tile's with -1), once or looping, after an optional
    // delay; nothing for an auto-playing piece or a tile index out of range.
    void startTileAnimation(float delay, bool loop, int tile);

    const std::vector<cocos2d::Sprite*>& getTiles() const { return tiles; }
    const cocos2d::Size& getTiledSize() const { return tiledSize; }
    const cocos2d::Size& getTileSize() const { return tileSize; }

protected:
    TiledStandardSprite() = default;
    using cocos2d::Sprite::init;

    std::vector<cocos2d::Sprite*> tiles;         // column by column, each from the bottom
    std::vector<cocos2d::Animation*> animations; // the cached animation, one entry per tile
    cocos2d::Size tiledSize;
    cocos2d::Size tileSize;
    bool autoPlay = false;
    float frameDelay = 0.0f;
};
