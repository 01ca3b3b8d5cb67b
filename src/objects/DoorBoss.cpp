// DoorBoss: the rune lock, registered with the rune board while she stands in front of the door.
#include "objects/DoorBoss.h"

#include "physics/Collider.h"
#include "ui/Musicom.h"
#include "world/ObjectRegistry.h"

#include <cmath>

// Offers the door's rune word to `Musicom` while the heroine stands close, and withdraws it when
// she leaves, the lock opens or the door is destroyed. A solved word comes back through
// `onRuneSolved`, which takes her controls and calls `enter`. That leads to `playUnlockShow`, and
// her controls return in its final callback.
USING_NS_CC;

DoorBoss* DoorBoss::create(ValueMap& data) {
    return MapTP::make<DoorBoss>(data);
}

bool DoorBoss::initWithData(ValueMap& data) {
    if (!DoorLockBase::initWithData(data)) return false;
    auto found = data.find("RuneToUnlock");
    runeToUnlock = found == data.end() ? std::string() : found->second.asString();
    if (locked && runeToUnlock.empty()) log("door %d: rune lock without a RuneToUnlock word; it never opens", id);
    return true;
}

bool DoorBoss::init() {
    DoorLockBase::init();
    // Must follow the base `init`, which sets `locked` to true for any door; here an empty
    // `lockerName` turns it back to false.
    locked = !lockerName.empty();
    player = ObjectRegistry::findObjectByName("Player");
    return true;
}

// Both limits are exclusive. For a door at x 300 she must be between 240 and 360, with the bottom
// of her box less than 5 below or 40 above the trigger's bottom.
bool DoorBoss::heroineInFront() const {
    if (!player || !player->collider || !triggerCollider) return false;
    if (std::fabs(player->getPosition().x - getPosition().x) >= 60) return false;
    const float dy = player->collider->getRect().getMinY() - triggerCollider->getRect().getMinY();
    return dy > -5 && dy < 40;
}

void DoorBoss::update(float dt) {
    GameObject::update(dt);
    if (lockKind != RuneLock) return;
    const bool inFront = heroineInFront();
    if (locked && !runeToUnlock.empty() && inFront)
        Musicom::registerEnigma(id, [this] { onRuneSolved(); }, nullptr, true, false, false, runeToUnlock);
    else if (!inFront)
        Musicom::unregisterEnigma(id);
}

void DoorBoss::setLocked(bool value) {
    // Tested before the base call changes `locked`, so the word is withdrawn just on the step from
    // locked to unlocked.
    if (locked && !value && lockKind == RuneLock) Musicom::unregisterEnigma(id);
    DoorLockBase::setLocked(value);
}

void DoorBoss::onRuneSolved() {
    DoorHeroine* heroine = DoorHeroine::of(player);
    if (heroine) {
        heroine->doorLockControls();
        heroine->doorStand(20);
    }
    enter([heroine] {
        if (heroine) heroine->doorUnlockControls();
    });
}

void DoorBoss::playUnlockShow(const std::function<void()>& onDone) {
    if (!lockSprite) {
        setLocked(false);
        if (onDone) onDone();
        return;
    }
    Sprite* spark = addSpark(true);
    spark->runAction(Sequence::create(Animate::create(sparkAnimation), Hide::create(), nullptr));
    playEffect(AudioStrut::unlock);
    lockSprite->runAction(Sequence::create(FadeOut::create(1.0f), CallFunc::create([this, onDone] {
                                               setLocked(false);
                                               if (onDone) onDone();
                                           }),
                                           nullptr));
}

void DoorBoss::destroyObject() {
    // The registered callback holds `this`, so it has to go before the door does.
    Musicom::unregisterEnigma(id);
    DoorLockBase::destroyObject();
}
