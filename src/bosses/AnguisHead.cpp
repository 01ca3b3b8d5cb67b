// The head: its faces and its slow bob.
#include "bosses/AnguisHead.h"

// Gives the head its face animations and a bob that runs as a tagged action, so stopIdle can end
// it and loadResources can restart it without doubling it.
USING_NS_CC;

AnguisHead* AnguisHead::create() {
    auto* head = new AnguisHead();
    if (!head->init()) {
        delete head;
        return nullptr;
    }
    head->autorelease();
    return head;
}

bool AnguisHead::init() {
    initPart();
    takeAnimations(AnguisFaceStand, AnguisFaceShoot);
    playAnimation(AnguisFaceStand, true, false);
    return true;
}

void AnguisHead::stopIdle() {
    stopActionByTag(kBobTag);
}

void AnguisHead::startIdle() {
    // Goes 12 down and back up, 2.7 seconds a round.
    idleMotion(Vec2(0, -12), 1.35f, kBobTag);
}

void AnguisHead::loadResources() {
    if (!sprite) setSprite(Sprite::create());
    stopIdle();
    startIdle();
    if (sprite) sprite->setVisible(false);
    takeAnimations(AnguisFaceStand, AnguisFaceShoot);
    playAnimation(AnguisFaceStand, true, false);
}
