// DoorSpiked: the spikes' animations and the word registered with the rune board.
#include "objects/DoorSpiked.h"

#include "audio/AudioStrut.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Musicom.h"
#include "world/ObjectRegistry.h"

#include <cmath>

// Animates spikes as the door's lock and ties their release to a rune word. While the player
// stands on the door's floor, update registers the word if the door is locked and she is within
// 120 units, and withdraws it otherwise. Solving it calls onRuneSolved, which goes through enter
// and the unlock show, then calls doorUnlockControls on the heroine.
USING_NS_CC;

namespace {

// The animation belongs to the shared cache, so the rate set here applies to whoever plays it
// next.
Animation* cachedAnimation(const char* name, float frameTime) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(name);
    if (!animation) {
        log("door: animation %s not preloaded", name);
        return nullptr;
    }
    animation->setDelayPerUnit(frameTime);
    return animation;
}

} // namespace

DoorSpiked* DoorSpiked::create(ValueMap& data) {
    return MapTP::make<DoorSpiked>(data);
}

bool DoorSpiked::init() {
    DoorLockBase::init();
    if (lockSprite && sprite) {
        // Centred across the door, with the lower edge of the spikes on the body's bottom line.
        lockSprite->setPosition(Vec2(sprite->getContentSize().width / 2, lockSprite->getContentSize().height / 2));
        if (Animation* spikes = cachedAnimation("door_spike_lock", 0.1f))
            lockSprite->runAction(RepeatForever::create(Animate::create(spikes)));
    }
    player = ObjectRegistry::findObjectByName("Player");
    return true;
}

void DoorSpiked::update(float dt) {
    GameObject::update(dt);
    if (!player || !player->body || !triggerCollider) return;
    auto* ground = static_cast<GameObject*>(player->body->platform);
    if (!ground || !ground->collider) return;
    // The floor's top must lie less than 1 unit from the trigger's bottom: 100.5 against 100
    // passes, 101 does not. A failed test leaves the registration as it was.
    if (std::fabs(ground->collider->getRect().getMaxY() - triggerCollider->getRect().getMinY()) >= 1) return;
    if (locked && getPosition().distance(player->getPosition()) < 120)
        Musicom::registerEnigma(id, [this] { onRuneSolved(); }, nullptr, true, false, false, kWord);
    else
        Musicom::unregisterEnigma(id);
}

void DoorSpiked::onRuneSolved() {
    DoorHeroine* heroine = DoorHeroine::of(player);
    enter([heroine] {
        if (heroine) heroine->doorUnlockControls();
    });
}

// Jumps straight to the last retracting frame, with no sound or playback; the looping spikes must
// stop first or they would overwrite it.
void DoorSpiked::showUnlocked() {
    if (!lockSprite) return;
    lockSprite->stopAllActions();
    Animation* retract = AnimationCache::getInstance()->getAnimation("door_spike_unlock");
    if (retract && !retract->getFrames().empty()) lockSprite->setSpriteFrame(retract->getFrames().back()->getSpriteFrame());
}

void DoorSpiked::playUnlockShow(const std::function<void()>& onDone) {
    playEffect(AudioStrut::unlock);
    Animation* retract = cachedAnimation("door_spike_unlock", 0.1f);
    // Without a sprite or animation the door still unlocks and reports back, so the caller is not
    // left waiting.
    if (!lockSprite || !retract) {
        setLocked(false);
        if (onDone) onDone();
        return;
    }
    lockSprite->stopAllActions();
    // Keeps the last frame when the animation ends; restoring would bring the raised spikes back.
    retract->setRestoreOriginalFrame(false);
    lockSprite->runAction(Sequence::create(Animate::create(retract), CallFunc::create([this, onDone] {
                                               setLocked(false);
                                               if (onDone) onDone();
                                           }),
                                           nullptr));
}

void DoorSpiked::destroyObject() {
    Musicom::unregisterEnigma(id);
    DoorLockBase::destroyObject();
}
