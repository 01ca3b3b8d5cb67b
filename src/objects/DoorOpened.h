// An always open passage without a sprite: she walks into it and out of it with her own
// animations, and no leaf moves.
#pragma once

#include "world/MapTP.h"

class DoorOpened final : public MapTP {
public:
    static DoorOpened* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // Opened for good.
    void setOpened(bool) override {}

    // The passage's trigger, and so its size: she arrives with her feet on its bottom line.
    static constexpr float kWidth = 24;
    static constexpr float kHeight = 36;

private:
    DoorOpened() = default;
    friend class MapTP;
};
