// MagicalDoor: a 24 x 48 solid that comes and goes with a half-second fade.
#include "objects/MagicalDoor.h"

#include "physics/Collider.h"

// Switches a barrier between open and closed through setClosed, which changes the collision at
// once and lets the sprite catch up with a fade. init leaves it open whatever the data says; the
// data only decides whether it may open again.
USING_NS_CC;

MagicalDoor* MagicalDoor::create(ValueMap& data) {
    auto* barrier = new MagicalDoor();
    if (!barrier->initWithData(data)) {
        delete barrier;
        return nullptr;
    }
    barrier->autorelease();
    return barrier;
}

bool MagicalDoor::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    auto found = data.find("ReOpen");
    reOpen = found == data.end() || found->second.asBool();
    return init();
}

bool MagicalDoor::init() {
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("door_bosslair.png"))
        setSprite(Sprite::createWithSpriteFrame(frame));
    // Made once: a second init keeps the collider it has and only disables it.
    if (!collider) setCollider(Collider::create(24, 48, "MagicalDoor", "MagicalDoor", this));
    closed = false;
    if (collider) collider->setEnabled(false);
    if (sprite) sprite->setVisible(false);
    addType("MagicalDoor");
    setName("MagicalDoor");
    return true;
}

void MagicalDoor::setClosed(bool value) {
    if (value == closed) return;
    // With reOpen off, closing is final: later calls to open are ignored.
    if (closed && !reOpen) return;
    closed = value;
    if (closed) {
        if (collider) collider->setEnabled(true);
        if (!sprite) return;
        // Stops an opening still fading out; its final Hide would otherwise make the closed
        // barrier vanish while it stays solid.
        sprite->stopAllActions();
        sprite->setVisible(true);
        sprite->setOpacity(0);
        sprite->runAction(FadeIn::create(0.5f));
    } else {
        if (collider) collider->setEnabled(false);
        if (!sprite) return;
        sprite->stopAllActions();
        sprite->setOpacity(255);
        // Hidden only after the fade, so the sprite is seen going.
        sprite->runAction(Sequence::create(FadeOut::create(0.5f), Hide::create(), nullptr));
    }
}
