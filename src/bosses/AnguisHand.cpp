// What both hands share: their colliders and their switches, the open hand and the fist, the end of
// the idle motions and the reload.
#include "bosses/AnguisHand.h"

#include "physics/Collider.h"

// Keeps two boxes per hand, one solid and one for touch, and reshapes them on demand instead of
// holding a collider for each pose. The open and the flat zone share triggerCollider, so the later
// call wins and switching either one off ends both.
USING_NS_CC;

bool AnguisHand::initHand() {
    initPart();
    takeAnimations(AnguisHandOpen, AnguisFist);
    playAnimation(AnguisFist, true, false);
    if (!collider) {
        Collider* wall = Collider::create(kWallWidth, kWallLength, "Wall", "Wall", this);
        setCollider(wall);
    }
    if (collider) {
        collider->setOffset(4, 0);
        collider->setEnabled(false);
    }
    setTriggerCollider(Collider::create(kWallWidth, kWallLength, "TouchBox", "TouchBox", this));
    if (triggerCollider) {
        triggerCollider->setOffset(4, 0);
        triggerCollider->setEnabled(false);
    }
    type = "Wall";
    addType("Wall");
    return true;
}

void AnguisHand::reloadHand() {
    if (!sprite) setSprite(Sprite::create());
    stopIdle();
    // Idle loops add up when they run together, so the old ones have to stop before new ones
    // start.
    startIdle();
    if (sprite) sprite->setVisible(false);
    takeAnimations(AnguisHandOpen, AnguisFist);
    playAnimation(AnguisFist, true, false);
    if (sprite) sprite->setLocalZOrder(1);
    mirror();
}

void AnguisHand::loadResources() {
    reloadHand();
}

void AnguisHand::openHand() {
    playAnimation(AnguisHandOpen, true, false);
}

void AnguisHand::closeFist() {
    playAnimation(AnguisFist, true, false);
}

void AnguisHand::setBox(Collider* box, float width, float height, bool on, Vec2 offset) {
    if (!box) return;
    box->setRect(Rect(0, 0, width, height));
    box->setEnabled(on);
    box->setOffset(offset.x, offset.y);
}

void AnguisHand::setOpenHandZone(bool on) {
    setBox(triggerCollider, kZoneWidth, kZoneHeight, on, Vec2::ZERO);
}

void AnguisHand::setFlatHandZone(bool on) {
    setBox(triggerCollider, kWallLength, kWallWidth, on, Vec2(0, -4));
}

void AnguisHand::disableSolid() {
    setBox(collider, kZoneWidth, kZoneHeight, false, Vec2::ZERO);
}

void AnguisHand::setWallSolid(bool on) {
    // The box is given upright, 50 by 310, because rotateBy turns only the sprite and does not
    // touch the collider.
    setBox(collider, kWallWidth, kWallLength, on, Vec2(4, 0));
}

void AnguisHand::stopIdle() {
    // The hand stays where the loops left it, so a pattern brings it home before it idles again.
    stopActionByTag(kSwayTag);
    stopActionByTag(kBobTag);
}
