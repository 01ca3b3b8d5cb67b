// The big fish: it lies under a water surface, waits, then leaps straight up out of the water and
// falls back in, splashing where it crosses the surface. Only on its leap can it be touched or
// struck: its one collider is on for the leap alone.
#pragma once

#include "actors/NeoEnnemi.h"

class BigFish final : public NeoEnnemi {
public:
    // How high the leap goes, and how long the rise and the fall take.
    static constexpr float kLeapHeight = 108;
    static constexpr float kRiseTime = 1.0f;
    static constexpr float kFallTime = 0.8f;

    static BigFish* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    // Back under water: a leap cut short by the room's reset leaves no live collider behind.
    void reset() override;

    // The height the current leap left from.
    float leapStart = 0;

private:
    BigFish() = default;
    using NeoEnnemi::initWithData;
};
