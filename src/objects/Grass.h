// A strip of grass blades. Each blade sways on its own; where the heroine walks in the strip the
// blades bend quickly and then sway again, and now and then a bend sets a firefly drifting off.
#pragma once

#include "actors/GameObject.h"

#include <utility>
#include <vector>

class Grass final : public GameObject {
public:
    static constexpr int kBendTag = 1254;
    static constexpr float kIdleDelay = 0.08f;
    static constexpr float kBendDelay = 0.03f;
    static constexpr float kBladeWidth = 12.0f;

    static Grass* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void onTriggerEnter(ContactInfo& c) override;
    void onTriggerStay(ContactInfo& c) override;

    void startIdle(int i);
    void bend(int i);
    // The first and last blade under a body spanning [x - w/2, x + w/2], for a strip whose left edge
    // is at `left`.
    static std::pair<int, int> bladesUnder(float x, float w, float left);

    std::vector<cocos2d::Sprite*> blades; // children of the body sprite
    cocos2d::Animation* animation = nullptr;
    cocos2d::Size spriteSize;
    cocos2d::Size tiledSize;
    int fireflyCount = 0;

private:
    Grass() = default;
    void bendUnder(const ContactInfo& c);
};
