// The left hand.
#include "bosses/AnguisLeftHand.h"

// Builds a left hand whose idle motion is two separate loops, a sway of 1.8 seconds and a bob of
// 2.3 seconds a round.
USING_NS_CC;

AnguisLeftHand* AnguisLeftHand::create() {
    auto* hand = new AnguisLeftHand();
    if (!hand->init()) {
        delete hand;
        return nullptr;
    }
    hand->autorelease();
    return hand;
}

bool AnguisLeftHand::init() {
    initHand();
    if (sprite) sprite->setLocalZOrder(1);
    return true;
}

void AnguisLeftHand::startIdle() {
    idleMotion(Vec2(-8, 0), 0.9f, kSwayTag);
    idleMotion(Vec2(0, -14), 1.15f, kBobTag);
}
