// The flying glob: a glowing blob that bobs 36 px up and down about its height while it glides to
// and fro over 288 px about its map position, turning back short of each end. It has no body and
// no probe: it floats through walls and hurts only by touch. It carries a warm light.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/EnemyGlow.h"

class LightingShader;

class FlyingGlob : public NeoEnnemi {
public:
    // Half the stretch glided over, the bob's reach each side of the middle, and the glide speed.
    static constexpr float kReach = 144;
    static constexpr float kBob = 18;
    static constexpr float kSpeed = 36;

    // What tells the two globs apart: names, picture, and the blood glob's drops.
    struct Kind {
        const char* name;
        const char* animation;
    };

    static FlyingGlob* create(cocos2d::ValueMap& data, LightingShader* lighting);

    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void reset() override;
    void die() override;

    // The endless bob, starting down (from the top) or up (from the bottom).
    void startHovering(bool fromBottom);
    void refreshLight();

    LightingShader* lighting = nullptr; // held by `glow`
    EnemyGlow glow;

protected:
    explicit FlyingGlob(const Kind& kind) : kind(kind) {}
    using NeoEnnemi::initWithData;

private:
    FlyingGlob();
    const Kind& kind;
};
