// The small fish: it waits under the water surface and leaps straight up out of the water at
// intervals, rising 108 px and slowing, flipping at the top and dropping back to where it started.
// It hurts and can be struck only on its leap: its one collider is off while it waits. Crossing
// the surface splashes.
#pragma once

#include "actors/NeoEnnemi.h"

class SmallFish final : public NeoEnnemi {
public:
    // How high the leap goes, and how long the rise and the fall take.
    static constexpr float kLeapHeight = 108;
    static constexpr float kRiseTime = 0.85f;
    static constexpr float kFallTime = 0.7f;
    // The delay per frame of the flip at the top.
    static constexpr float kFlipFrame = 0.022f;

    static SmallFish* create(cocos2d::ValueMap& data);
    ~SmallFish() override = default;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void onTriggerEnter(ContactInfo& contact) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    // Back under water: a leap cut short by the room's reset leaves no live collider behind.
    void reset() override;

    // The height the current leap left from.
    float leapStart = 0;

private:
    SmallFish() = default;
    using NeoEnnemi::init;
};
