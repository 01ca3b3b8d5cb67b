// The golden blob: a small, weak blob that wanders like the fire blob, standing, walking, turning
// and hopping by a draw that tires of repeated choices, but lower and shorter, longer at rest, with
// no trail, no hop back at the heroine and no burst: one blow ends it.
#pragma once

#include "enemies/FireBlob.h"

class SmallBlob final : public FireBlob {
public:
    static const std::array<std::string, 5> animationNames;

    static SmallBlob* create(cocos2d::ValueMap& data, LightingShader* lighting);

private:
    SmallBlob();
};
