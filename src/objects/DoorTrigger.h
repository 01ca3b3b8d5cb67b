// An invisible exit at a room's edge, taken on contact: a trigger area and the side it leads out of.
#pragma once

#include "world/MapTP.h"

class DoorTrigger final : public MapTP {
public:
    static DoorTrigger* create(cocos2d::ValueMap& data);

    // "TriggerArea" (a rectangle whose origin is the zone's offset) and "OutDirection".
    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // Placed like any object, then 24 x 24: the arrival puts her feet on that height's bottom.
    void syncPosition() override;

    // Its side, whatever its zone: an arrival here sets her feet on this height's bottom.
    static constexpr float kSide = 24;

private:
    DoorTrigger() = default;
    friend class MapTP;
};
