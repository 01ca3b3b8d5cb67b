// The red mouth: a rooted mouth that turns toward the heroine, waits, opens, spits a burst of ten
// lobbed shots that fall around it on both sides, then closes again.
#pragma once

#include "actors/NeoEnnemi.h"

class RedMouth final : public NeoEnnemi {
public:
    static RedMouth* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void stopCurrentAction() override;

    // One lobbed shot from just above the mouth.
    void shoot();
    // The opening played backward once, ending on the closed frame.
    void closeMouth();

    static const std::string animationNames[1];
    static constexpr float kFrameDelay = 0.07f;
    // The gaps before each of the ten shots, and the wait before closing.
    static const float kShotGaps[10];
    static constexpr float kCloseDelay = 0.45f;

private:
    RedMouth() = default;
    using NeoEnnemi::init;
    int frameCount() const;
};
