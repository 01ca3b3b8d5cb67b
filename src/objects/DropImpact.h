// A hand-placed rain splash ("rainimpact" in the maps): while it rains it splashes again and again
// around its place, at random moments; in a dry room it shows its first frame and stays still.
#pragma once

#include "actors/GameObject.h"

class DropImpact final : public GameObject {
public:
    static DropImpact* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;
    void destroyObject() override;

    float startDelay = 0.0f;
    bool wasRaining = false;
    cocos2d::Animation* animation = nullptr; // the cache's

private:
    DropImpact() = default;
    void splash();
};
