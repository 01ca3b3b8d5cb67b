// The splashes of a rainy room: every `interval` seconds, short splash animations scattered over
// the top edges of the current room's ground, walls and platforms, more on wider pieces and more
// often in heavier rain.
#pragma once

#include "cocos2d.h"

class RainImpacts final : public cocos2d::Ref {
public:
    static RainImpacts* create(float intensity);
    ~RainImpacts() override;

    virtual bool init();
    virtual bool init(float intensity);
    virtual void update(float dt);

    // Runs `update` every frame on the director's scheduler / stops it.
    void activate();
    void deactivate();

    // Splashes on the top edge of one piece whose collider is centred at `centre`, of `size`,
    // following the `slope` of a diagonal block; returns how many were spawned. A piece wider than
    // kMaxSpan splashes along that much of its middle, logged once naming the piece.
    int spawnSplashes(const cocos2d::Vec2& centre, const cocos2d::Size& size, float slope, int pieceId = 0);

    // Far wider than any piece of the game (a few thousand pixels).
    static constexpr int kMaxSpan = 100000;

    float elapsed = 0.0f;
    float interval = 0.1f;
    cocos2d::Animation* animation = nullptr; // the cache's
    bool active = false;
    float intensity = 10.0f;

private:
    RainImpacts() = default;
};
