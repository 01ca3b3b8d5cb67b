// DoorIced: the first burning flower touching the door starts the melt, once.
#include "objects/DoorIced.h"

#include "physics/Collider.h"
#include "world/ObjectRegistry.h"

USING_NS_CC;

bool IceMelter::fireTouches(const Rect& box) {
    for (GameObject* object : ObjectRegistry::findObjectsByType("Flower")) {
        auto* flower = dynamic_cast<IceMelter*>(object);
        if (flower && flower->meltsIce() && object->triggerCollider &&
            object->triggerCollider->getRect().intersectsRect(box))
            return true;
    }
    return false;
}

DoorIced* DoorIced::create(ValueMap& data) {
    return MapTP::make<DoorIced>(data);
}

bool DoorIced::init() {
    DoorLockBase::init();
    melting = false;
    // The ice lies on the floor: centred, its bottom on the body's bottom.
    if (lockSprite && sprite)
        lockSprite->setPosition(Vec2(sprite->getContentSize().width / 2, lockSprite->getContentSize().height / 2));
    onEnter();
    return true;
}

void DoorIced::update(float dt) {
    GameObject::update(dt);
    if (!locked || melting || !triggerCollider) return;
    if (!IceMelter::fireTouches(triggerCollider->getRect())) return;
    melting = true;
    DoorHeroine* heroine = DoorHeroine::of(ObjectRegistry::findObjectByName("Player"));
    if (heroine) heroine->doorLockControls();
    enter([heroine] {
        if (heroine) heroine->doorUnlockControls();
    });
}

void DoorIced::playUnlockShow(const std::function<void()>& onDone) {
    // The ice melts as a firefly lock fades: sparkles, the spark, 1.4 s.
    shortShow(onDone, true, 1.4f);
}
