// A burst of four debris pieces thrown up and to either side, falling back and fading: what is
// left of a broken block, a jar or a shot. The burst lives on in the room on its own; this object
// only builds it.
#pragma once

#include "cocos2d.h"
#include "effects/ParticlesFX.h"

#include <string>

class DestructibleFX : public cocos2d::Ref {
public:
    // The layer the debris is drawn in, and the pieces of blocks.
    static constexpr int kLayer = 50;
    static constexpr const char* kBlockPiece = "particule_0000";

    // Builds the burst at `position` in the current room; the returned object is autoreleased and
    // need not be kept. The burst itself is returned by `getBurst` until the end of the frame.
    static DestructibleFX* create(int layer, const cocos2d::Vec2& position, const std::string& pieceName);

    virtual bool init(const cocos2d::Vec2& position, const std::string& pieceName, int layer);
    virtual ParticleFX makePiece(const cocos2d::Vec2& start, const cocos2d::Vec2& velocity,
                                 const cocos2d::Vec2& acceleration);

    ParticlesFX* getBurst() const { return burst; }

    std::string pieceName;

protected:
    DestructibleFX() = default;

private:
    ParticlesFX* burst = nullptr; // not owned: the room's batch holds it
};
