// A floating heart left by a defeated enemy or a spent shot: touching it heals her, more with the
// better tunics. Made at run time only and never saved.
#pragma once

#include "objects/Collectible.h"

class LifeOrb final : public Collectible {
public:
    static LifeOrb* createAt(bool big, cocos2d::Vec2 position);

    virtual bool initAt(cocos2d::Vec2 position, bool bigOrb);
    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void pickUp() override;

    // Half hearts an orb heals: 1 small or 3 big, one more for each of the red and purple tunics.
    static int healing(bool big);

    bool big = false;

private:
    LifeOrb() = default;
    using Collectible::initAt;
};
