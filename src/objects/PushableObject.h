// A block the heroine can push: how fast it goes, and whether and which way she pushes it now.
#pragma once

#include "actors/GameObject.h"

class PushableObject final : public GameObject {
public:
    static PushableObject* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;

    // Scales the heroine's pushing speed.
    float pushSpeed = 1.0f;
    // Set once she has pushed long enough for the block to give way; cleared when the push ends.
    bool pushing = false;
    // -1 or +1 while pushed, 0 otherwise.
    int pushDirection = 0;

private:
    PushableObject() = default;
};
