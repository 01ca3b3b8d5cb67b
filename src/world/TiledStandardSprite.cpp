// A rectangle covered with copies of one (optionally animated) tile picture.
#include "world/TiledStandardSprite.h"

#include "world/TiledSprite.h"

// Builds a grid of sprites that share one cached frame and, for an animated piece, one cached
// animation. init fixes the grid and the play settings, then adds the tiles column by column. An
// auto-playing piece starts its loops there; otherwise startTileAnimation starts them later, using
// the delay per frame stored by init.
USING_NS_CC;

TiledStandardSprite* TiledStandardSprite::create(const Size& tiledSize, const std::string& tileName,
                                                 bool animated, bool autoPlay, float frameDelay) {
    auto* piece = new TiledStandardSprite();
    if (!piece->init(tiledSize, tileName, animated, autoPlay, frameDelay)) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

bool TiledStandardSprite::init(const Size& tiled, const std::string& tileName, bool animated, bool play,
                               float delay) {
    if (!Sprite::init()) return false;
    // Whole counts, as for every tiled piece: a fraction would add a partial column of full tiles.
    int columns = TiledSprite::tileCount(tiled.width), rows = TiledSprite::tileCount(tiled.height);
    tiledSize = Size(float(columns), float(rows));
    autoPlay = play;
    frameDelay = delay;
    std::string frameName = tileName + (animated ? "_0000" : "") + ".png";
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // A missing frame still counts as success: the piece exists with its tiledSize but has no
    // tiles, and startTileAnimation finds nothing to start.
    if (!frame) {
        CCLOG("TiledStandardSprite: no frame %s", frameName.c_str());
        return true;
    }
    Animation* animation = animated ? AnimationCache::getInstance()->getAnimation(tileName) : nullptr;
    if (animated && !animation) CCLOG("TiledStandardSprite: no animation %s", tileName.c_str());
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            Sprite* tile = Sprite::createWithSpriteFrame(frame);
            // The first tile supplies the tile size, which must be known before any tile is
            // placed. With 16 x 16 tiles in a 3 x 2 grid the content is 48 x 32, and the tile at
            // column 2, row 1 is centred at (40, 24) with index 2 * 2 + 1 = 5.
            if (c == 0 && r == 0) {
                tileSize = tile->getContentSize();
                setContentSize(Size(float(columns) * tileSize.width, tileSize.height * float(rows)));
            }
            tile->setPosition(tileSize.width / 2 + float(c) * tileSize.width,
                              tileSize.height / 2 + float(r) * tileSize.height);
            addChild(tile);
            tiles.push_back(tile);
            if (!animation) continue;
            animations.push_back(animation);
            if (autoPlay) {
                // Animate takes its duration from the animation when created, so the delay is set
                // first.
                animation->setDelayPerUnit(frameDelay);
                tile->runAction(RepeatForever::create(Animate::create(animation)));
            }
        }
    return true;
}

void TiledStandardSprite::startTileAnimation(float delay, bool loop, int tile) {
    if (autoPlay || tile >= int(tiles.size())) return;
    if (tile == -1) {
        for (int i = 0; i < int(tiles.size()); ++i)
            startTileAnimation(delay, loop, i);
        return;
    }
    // Without an animation the list is empty, so a still piece stops here.
    if (tile < 0 || size_t(tile) >= animations.size()) return;
    Animation* animation = animations[size_t(tile)];
    animation->setDelayPerUnit(frameDelay);
    ActionInterval* once = Animate::create(animation);
    if (delay != 0.0f) once = Sequence::create(DelayTime::create(delay), once, nullptr);
    Action* action = loop ? static_cast<Action*>(RepeatForever::create(once)) : once;
    tiles[size_t(tile)]->runAction(action);
}
