// The crow: flies back and forth along a level line through its spot with a skull under it, and
// lets the skull fall on the heroine when she is below and heading for it; a new skull grows back
// before the next drop.
#pragma once

#include "actors/NeoEnnemi.h"

class Crow final : public NeoEnnemi {
public:
    // The patrol's half length, and its speed in px per second.
    static constexpr float kReach = 84;
    static constexpr float kSpeed = 36;
    // The least time between two drops.
    static constexpr float kDropInterval = 2.8f;

    static Crow* create(cocos2d::ValueMap& data);

    void update(float dt) override;
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void think() override;
    void onActionFinished() override { nextAction(); }

    // Whether the heroine at `heroPosition`, her horizontal input `heroInput`, is to be bombed.
    bool shouldDrop(cocos2d::Vec2 heroPosition, float heroInput) const;
    // The x of the point under the carried skull.
    float skullX() const;
    void dropSkull();

    float dropTimer = 0;
    cocos2d::Sprite* skull = nullptr; // a child of the body sprite, which keeps it
    cocos2d::Vec2 pointA;
    cocos2d::Vec2 pointB;

private:
    Crow() = default;
    using NeoEnnemi::initWithData;
    void placeSkull();
};
