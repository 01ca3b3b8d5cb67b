// The right hand: the left hand mirrored.
#include "bosses/AnguisRightHand.h"

// Builds the hand through the inherited initHand, then flips its picture, and gives it an idle
// made of two motions under separate tags.
USING_NS_CC;

AnguisRightHand* AnguisRightHand::create() {
    auto* hand = new AnguisRightHand();
    if (!hand->init()) {
        delete hand;
        return nullptr;
    }
    hand->autorelease();
    return hand;
}

bool AnguisRightHand::init() {
    initHand();
    // Without a sprite the hand is still built; only the draw order is skipped.
    if (sprite) sprite->setLocalZOrder(1);
    mirror();
    return true;
}

void AnguisRightHand::mirror() {
    setFlipX(true);
}

void AnguisRightHand::startIdle() {
    idleMotion(Vec2(8, 0), 0.9f, kSwayTag);
    idleMotion(Vec2(0, -14), 1.15f, kBobTag);
}
