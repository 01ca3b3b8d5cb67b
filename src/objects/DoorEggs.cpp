// DoorEggs: the four eggs (tags 100 to 103) and the ceremony that puts them on their pedestals.
#include "objects/DoorEggs.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/ItemKinds.h"
#include "effects/SmoothyMoveTo.h"
#include "ui/Interface.h"
#include "world/ObjectRegistry.h"

#include <cmath>

// Runs a door whose lock is four egg sprites, built hidden as children of the body and found again
// by tag. `enter` passes straight through when unlocked and otherwise starts `playCeremony`, a set
// of parallel actions tied together only by their delays. `showUnlocked` puts the same sprites
// directly into their final places. In every case egg `i` belongs to `kPedestals[i]`.
USING_NS_CC;

const Vec2 DoorEggs::kPedestals[4] = {Vec2(-77, 6), Vec2(167, -29), Vec2(78, 6), Vec2(-166, -29)};

namespace {

constexpr int kEggTag = 100;
constexpr const char* kBodyFrame = "door_big1_0000.png";

// A missing frame yields an empty sprite, not null, so the callers can set positions and add
// children without a test.
Sprite* eggFrameSprite(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
}

} // namespace

Size DoorEggs::bodySize() {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(kBodyFrame);
    return frame ? frame->getOriginalSize() : Size::ZERO;
}

DoorEggs* DoorEggs::create(ValueMap& data) {
    return MapTP::make<DoorEggs>(data);
}

bool DoorEggs::initWithData(ValueMap& data) {
    if (!MapTP::initWithData(data)) return false;
    return init();
}

bool DoorEggs::init() {
    needsAction = 1;
    lockKind = EggLock;
    locked = true;
    outDirection = OutCenter;
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    Sprite* body = eggFrameSprite(kBodyFrame);
    setSprite(body);
    // The trigger is half as wide as the body and just as high.
    setDoorTrigger(body->getContentSize().width / 2, body->getContentSize().height);
    setName("Door");
    addType("Door");
    // The eggs wait transparent and at a tenth of their size until the ceremony or `showUnlocked`
    // brings them out.
    for (int i = 0; i < 4; ++i) {
        Sprite* egg = eggFrameSprite(Interface::itemName(ItemEgg, i) + ".png");
        egg->setPosition(Vec2(0, -28));
        egg->setScale(0.1f);
        egg->setOpacity(0);
        body->addChild(egg, 2, kEggTag + i);
    }
    return true;
}

void DoorEggs::setLocked(bool value) {
    if (sprite) sprite->setOpacity(0);
    locked = value;
    if (!value) setOpened(true);
}

void DoorEggs::showUnlocked() {
    setLocked(false);
    if (!sprite) return;
    // Children are placed from the body's lower left corner, while the pedestals are measured from
    // its centre. On a body of 400 by 200, egg 1 lands at (367, 71).
    const Vec2 centre(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
    for (int i = 0; i < 4; ++i)
        if (Node* egg = sprite->getChildByTag(kEggTag + i)) {
            egg->setScale(1);
            egg->setOpacity(255);
            egg->setPosition(centre + kPedestals[i]);
        }
}

void DoorEggs::open(const std::function<void()>& onDone) {
    setOpened(true);
    if (onDone) onDone();
}

// `onDone` runs while the door counts as closed; only afterwards is it set open again.
void DoorEggs::close(const std::function<void()>& onDone) {
    setOpened(false);
    if (onDone) onDone();
    setOpened(true);
}

void DoorEggs::enter(const std::function<void()>& onDone) {
    if (!locked) {
        if (DoorHeroine* heroine = DoorHeroine::of(ObjectRegistry::findObjectByName("Player"))) heroine->doorLockControls();
        if (onDone) onDone();
        return;
    }
    playCeremony();
}

void DoorEggs::playCeremony() {
    // The state changes before any picture moves, so another `enter` during the show takes the
    // unlocked path and cannot start a second ceremony.
    locked = false;
    setOpened(true);
    DoorHeroine* heroine = DoorHeroine::of(ObjectRegistry::findObjectByName("Player"));
    if (heroine) {
        heroine->doorLockControls();
        heroine->doorStand(16);
    }
    playSound(AudioStrut::teleport_out);
    if (!sprite) return;
    const Vec2 centre(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
    // Egg `i` leaves the centre at `i` seconds and hovers from `i + 1`. At 5 + 0.8 `i` it sets off
    // for its pedestal, one second away: egg 3 starts at 7.4 s and lands at 8.4 s, before the
    // spark at 9 s. Changing one delay means checking the others.
    for (int i = 0; i < 4; ++i) {
        const float angle = CC_DEGREES_TO_RADIANS(45.0f + 90.0f * i);
        // The four hover points lie on a circle of radius 24 whose middle is 32 above the centre.
        // Egg 0, at 45 degrees, hovers about 17 right of and 49 above the centre.
        const Vec2 hover = centre + Vec2(0, 32) + Vec2(std::cos(angle), std::sin(angle)) * 24.0f;
        const Vec2 pedestal = centre + kPedestals[i];
        if (Node* egg = sprite->getChildByTag(kEggTag + i)) {
            egg->setPosition(centre);
            egg->runAction(Sequence::create(
                DelayTime::create(float(i)),
                Spawn::create(MoveTo::create(1, hover), ScaleTo::create(1, 1), FadeIn::create(1), nullptr), nullptr));
            egg->runAction(Sequence::create(DelayTime::create(5 + 0.8f * i), SmoothyMoveTo::create(1, pedestal),
                                            CallFunc::create([] { playSound(AudioStrut::musicom_enigma); }), nullptr));
        }
        Sprite* glow = eggFrameSprite("get_item_lights2.png");
        glow->setOpacity(0);
        glow->setPosition(hover);
        // Order 1 keeps the glow behind its egg, which has order 2.
        sprite->addChild(glow, 1);
        // The glow appears as its egg reaches the hover point, turns half a circle a second, then
        // repeats the egg's flight with the same delay to stay under it.
        glow->runAction(Sequence::create(DelayTime::create(i + 1.0f),
                                         Spawn::create(FadeIn::create(0.5f), RotateBy::create(10, 1800), nullptr),
                                         nullptr));
        glow->runAction(Sequence::create(DelayTime::create(5 + 0.8f * i), SmoothyMoveTo::create(1, pedestal), nullptr));
        glow->runAction(Sequence::create(DelayTime::create(10), FadeOut::create(1), nullptr));
    }
    Sprite* spark = eggFrameSprite("spark1_0000.png");
    spark->setPosition(centre);
    spark->setVisible(false);
    sprite->addChild(spark);
    Animation* sparkAnimation = buildAnimation("spark1", "materialsSpriteSheet");
    sparkAnimation->setDelayPerUnit(0.05f);
    // The spark shows and sounds at the moment the body starts to fade, and removes itself after
    // its animation.
    spark->runAction(Sequence::create(DelayTime::create(9), CallFunc::create([spark] {
                                          spark->setVisible(true);
                                          playSound(AudioStrut::unlock);
                                      }),
                                      Animate::create(sparkAnimation), RemoveSelf::create(), nullptr));
    // Without this the body's fade could carry over to its children, and the eggs are meant to
    // stay visible on their pedestals.
    sprite->setCascadeOpacityEnabled(false);
    // The body is gone at 10 s and her controls come back at 11 s, when the glows have finished
    // fading too.
    sprite->runAction(Sequence::create(DelayTime::create(9), FadeOut::create(1), DelayTime::create(1),
                                       CallFunc::create([heroine] {
                                           if (heroine) heroine->doorUnlockControls();
                                       }),
                                       nullptr));
}
