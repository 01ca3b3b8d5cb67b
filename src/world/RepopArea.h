// The respawn marker a map names in its respawn data: an invisible 48 x 48 door-like object found
// by id, whose position and size place the heroine when she continues after death.
#pragma once

#include "world/MapTP.h"

class RepopArea final : public MapTP {
public:
    static RepopArea* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    // The marker's own set-up: size, name and type.
    bool init() override;
    // Placed like any object, but keeps its 48 x 48: it has no sprite or collider to measure.
    void syncPosition() override;

    // Its side: where she is set down on it, her feet on its bottom line, comes from this.
    static constexpr float kSide = 48;

private:
    RepopArea() = default;
};
