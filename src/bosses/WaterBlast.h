// The geyser of Anguis: an upright WaterColumn that bursts from the floor at a point, peeks out,
// rises to full height, stands, sinks back and removes itself, bobbing all the while. A touch that
// leaves the heroine without life also draws her onto its axis and throws her up.
#pragma once

#include "bosses/WaterColumn.h"

class PlayerObject;

class WaterBlast final : public WaterColumn {
public:
    static WaterBlast* create(cocos2d::Vec2 groundPoint, bool quick, float holdTime);
    virtual bool initWithTiming(cocos2d::Vec2 groundPoint, bool quick, float holdTime);

    void onTriggerEnter(ContactInfo& contact) override;
    void moveVertically(float duration, float distance);
    void finish();

    // The script's times for a hold time and the quick flag.
    struct Timing {
        float firstWait, peek, secondWait, rise, thirdWait, sink, lastWait, bobHalf;
    };
    static Timing timingFor(bool quick, float holdTime);

    static constexpr float kHeight = 240;
    static constexpr float kPeek = 33;
    static constexpr float kRise = kHeight / 2 + 50;
    static constexpr float kSink = 24 + kHeight / 2 + 50 + 8;

    PlayerObject* hero = nullptr; // not retained

private:
    WaterBlast() = default;
    void startScript(const Timing& timing);
};
