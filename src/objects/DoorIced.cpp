// DoorIced: the first burning flower touching the door starts the melt, once.
#include "objects/DoorIced.h"

#include "audio/AudioStrut.h"
#include "effects/StarSparkle.h"
#include "physics/Collider.h"
#include "world/ObjectRegistry.h"

USING_NS_CC;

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
    for (GameObject* object : ObjectRegistry::findObjectsByType("Flower")) {
        auto* flower = dynamic_cast<IceMelter*>(object);
        if (!flower || !flower->meltsIce() || !object->triggerCollider) continue;
        if (!object->triggerCollider->getRect().intersectsRect(triggerCollider->getRect())) continue;
        melting = true;
        DoorHeroine* heroine = DoorHeroine::of(ObjectRegistry::findObjectByName("Player"));
        if (heroine) heroine->doorLockControls();
        enter([heroine] {
            if (heroine) heroine->doorUnlockControls();
        });
        return;
    }
}

void DoorIced::playUnlockShow(const std::function<void()>& onDone) {
    playEffect(AudioStrut::unlock);
    addSpark(true)->runAction(Animate::create(sparkAnimation));
    lockSprite->runAction(Sequence::create(FadeOut::create(1.4f), CallFunc::create([this, onDone] {
                                               setLocked(false);
                                               if (onDone) onDone();
                                           }),
                                           nullptr));
    const Size area = lockSprite->getContentSize() * 0.9f;
    for (int i = 1; i <= 12; ++i)
        lockSprite->runAction(Sequence::create(DelayTime::create(i * 0.1f), CallFunc::create([this, area] {
                                                   spawnStarSparkle(sprite ? sprite->getPosition() : getPosition(), area);
                                               }),
                                               nullptr));
}
