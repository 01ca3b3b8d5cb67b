// The ghost: a glowing floating enemy that drifts to and fro over 168 px about its map position,
// pausing between legs and always heading for the far end. It passes through walls, hurts only by
// touch, and carries a warm light a little ahead of it.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/EnemyGlow.h"

class LightingShader;

class Ghost final : public NeoEnnemi {
public:
    static constexpr float kReach = 84;
    static constexpr float kSpeed = 36;

    static Ghost* create(cocos2d::ValueMap& data, LightingShader* lighting);

    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void reset() override;
    void die() override;
    void refreshLight();

    LightingShader* lighting = nullptr; // held by `glow`
    EnemyGlow glow;

private:
    Ghost() = default;
    using NeoEnnemi::initWithData;
};
