// Spiked platforms.
#include "objects/SpikedPF.h"

#include "physics/Collider.h"
#include "ui/Musicom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

// Swaps a platform between two states: a hurting trigger with the spikes out, and a solid one-way
// box with them in. While the player is near, update() keeps the rune word registered; solving it
// leads to retractSpikes(), whose timed sequence waits, flashes and ends in extendSpikes(). Both
// the countdown and the return carry kShowTag, so one call can cancel either. The two boxes share
// one place, and each change of state enables one and disables the other.
USING_NS_CC;

namespace {
const char* const kSpikedPFSheet = "materialsSpriteSheet";
const char* const kLock = "bloc_spike_lock";
const char* const kUnlock = "bloc_spike_unlock";
} // namespace

SpikedPF* SpikedPF::create(ValueMap& data) {
    auto* platform = new SpikedPF();
    if (!platform->initWithData(data)) {
        delete platform;
        return nullptr;
    }
    platform->autorelease();
    return platform;
}

const std::vector<float>& SpikedPF::flashGaps() {
    static const std::vector<float> gaps = {0.45f, 0.45f, 0.35f, 0.35f, 0.25f, 0.25f, 0.15f, 0.15f,
                                            0.1f,  0.1f,  0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f};
    return gaps;
}

bool SpikedPF::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    // Before init(), whose name "SpikedPF" would otherwise be overwritten with "OneWayBloc".
    initOneway();
    return init();
}

bool SpikedPF::init() {
    setSpriteSheet(true, std::string(kSpikedPFSheet) + std::to_string(zDepth), kSpikedPFSheet);
    if (Sprite* body = Sprite::createWithSpriteFrameName(std::string(kLock) + "_0000.png"))
        setSprite(body);
    else
        CCLOG("SpikedPF: no frame \"%s_0000.png\"", kLock);
    for (const char* name : {kLock, kUnlock}) {
        if (Animation* animation = AnimationCache::getInstance()->getAnimation(name)) {
            animation->setDelayPerUnit(kFrameDelay);
            addAnimation(animation, name);
        } else {
            CCLOG("SpikedPF: the animation \"%s\" is not loaded", name);
        }
    }
    showSpikesOut();

    setCollider(Collider::create(32, 10, "SpikedPF", "SpikedPF", this));
    setTriggerCollider(Collider::create(32, 10, "HitZone", "HitZone", this));
    for (Collider* box : {collider, triggerCollider})
        if (box) box->setOffset(0, -5);
    if (collider) collider->setEnabled(false);
    if (triggerCollider) triggerCollider->setEnabled(true);

    player = ObjectRegistry::findObjectByName("Player");
    addType("OneWayBloc");
    // The type PushableObject::onContact tests, so a pushed block lands on the platform from above
    // and passes it from below.
    addType("TwoWayUpDownBloc");
    addType("SpikedPF");
    setName("SpikedPF");
    // Marks the node as running; cocos2d adds actions paused on a node that isn't, and the
    // countdown would never advance.
    onEnter();
    return true;
}

void SpikedPF::showSpikesOut() {
    stopAnimation();
    playAnimation(kLock, 1.0f / kFrameDelay, true, false);
}

void SpikedPF::update(float dt) {
    GameObject::update(dt);
    // Exactly 120 px is already too far. Without a player the other branch runs, so no word is
    // ever registered.
    if (player && getPosition().distance(player->getPosition()) < kWordReach)
        Musicom::registerEnigma(id, [this] { onRuneSolved(); }, nullptr, false, true, true, kWord);
    else if (Musicom::isEnigmaRegistered(id))
        Musicom::unregisterEnigma(id);
}

void SpikedPF::onRuneSolved() {
    retractSpikes();
    if (DoorHeroine* heroine = DoorHeroine::of(player)) heroine->doorUnlockControls();
}

void SpikedPF::retractSpikes() {
    Animation* unlock = animations.count(kUnlock) ? animations[kUnlock] : nullptr;
    // A second word during the safe time finds this animation current and doesn't replay it; only
    // the countdown below starts again.
    if (unlock && currentAnimation != unlock && sprite) {
        stopAnimation();
        setAnimation(unlock, 1.0f / kRetractDelay, false);
        if (currentAnimate) {
            currentAnimate->setTag(kAnimationActionTag);
            sprite->runAction(currentAnimate);
        }
    }
    // She can stand on the platform from the moment of the word, without waiting for the
    // animation.
    if (collider) collider->setEnabled(true);
    if (triggerCollider) triggerCollider->setEnabled(false);

    // A second word while the spikes are in starts the countdown afresh instead of running a second
    // one beside the first.
    stopActionByTag(kShowTag);
    Vector<FiniteTimeAction*> show;
    show.pushBack(DelayTime::create(kSafeTime));
    const std::vector<float>& gaps = flashGaps();
    // One flash more than there are gaps: 17 flashes of 0.05 s make 0.85 s, the 16 gaps add 2.9 s,
    // and with the 7 s wait the spikes return after 10.75 s.
    for (size_t flash = 0; flash <= gaps.size(); ++flash) {
        show.pushBack(CallFunc::create([this] {
            if (sprite) sprite->setColor(Color3B(255, 0, 0));
        }));
        show.pushBack(DelayTime::create(0.05f));
        show.pushBack(CallFunc::create([this] {
            if (sprite) sprite->setColor(Color3B::WHITE);
        }));
        if (flash < gaps.size()) show.pushBack(DelayTime::create(gaps[flash]));
    }
    show.pushBack(CallFunc::create([this] { extendSpikes(); }));
    Action* sequence = Sequence::create(show);
    sequence->setTag(kShowTag);
    runAction(sequence);
}

void SpikedPF::extendSpikes() {
    stopAnimation();
    Animation* unlock = animations.count(kUnlock) ? animations[kUnlock] : nullptr;
    if (unlock && sprite) {
        setAnimation(unlock, 1.0f / kFrameDelay, true);
        if (currentAnimate) {
            currentAnimate->setTag(kAnimationActionTag);
            sprite->runAction(currentAnimate);
        }
    }
    // The time the frames need at kFrameDelay: 6 frames would take 0.9 s. Then the looping "lock"
    // animation takes over.
    const float outTime = unlock ? unlock->getFrames().size() * kFrameDelay : 0.0f;
    Action* back = Sequence::create(DelayTime::create(outTime), CallFunc::create([this] {
                                        runAnimation(animations[kLock], 1.0f / kFrameDelay, true, false);
                                    }),
                                    nullptr);
    back->setTag(kShowTag);
    runAction(back);
    // Switched as the spikes start to come out, not when they are fully out, so the platform drops
    // her and hurts at once.
    if (collider) collider->setEnabled(false);
    if (triggerCollider) triggerCollider->setEnabled(true);
}

void SpikedPF::activate() {
    GameObject::activate();
    // Drops a countdown or return still under way, which would otherwise act on the reset
    // platform.
    stopAllActions();
    showSpikesOut();
    if (collider) collider->setEnabled(false);
    if (triggerCollider) triggerCollider->setEnabled(true);
    // The show may have been cut in the middle of a red flash.
    if (sprite) sprite->setColor(Color3B::WHITE);
}

void SpikedPF::destroyObject() {
    // The registered call-back captures this platform, so it must not stay behind once the object
    // is destroyed.
    if (Musicom::isEnigmaRegistered(id)) Musicom::unregisterEnigma(id);
    GameObject::destroyObject();
}
