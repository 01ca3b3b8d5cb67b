// DoorLockBase: the lock over the leaf, the short show and the item ceremonies.
#include "objects/DoorLockBase.h"

#include "audio/AudioStrut.h"
#include "core/AnimationBuilder.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothMove.h"
#include "effects/StarSparkle.h"
#include "ui/Interface.h"
#include "world/ObjectRegistry.h"

// Gives doors a lock picture over the leaf and the shows that remove it. `initWithData` builds the
// leaf, asks the subclass for a lock frame and calls `init`, which attaches the picture to the
// body and prepares the spark animation. Later `enter` either calls back at once or hands the
// callback to `playUnlockShow`, which subclasses route to `shortShow`, `ceremony` or their own
// version. The shows here end alike: `setLocked(false)` first, then the callback, which therefore
// finds the door unlocked.
USING_NS_CC;

DoorLockBase::~DoorLockBase() {
    // Balances the `retain` in `init`.
    CC_SAFE_RELEASE(sparkAnimation);
}

bool DoorLockBase::initWithData(ValueMap& data) {
    if (!MapTP::initWithData(data)) return false;
    buildLeaf(data);
    auto found = data.find("LockerName");
    // Read before `lockFrameName` is asked, since a subclass may build the frame name from it, as
    // `DoorBoss` does.
    lockerName = found == data.end() ? std::string() : found->second.asString();
    const std::string frameName = lockFrameName();
    if (!frameName.empty()) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        if (!frame) log("door %d: no lock frame %s", id, frameName.c_str());
        // An unknown frame still gives an empty sprite, so the timed show can run. A null
        // `lockSprite` means that the door has no lock picture at all.
        lockSprite = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
    }
    return init();
}

bool DoorLockBase::init() {
    needsAction = 1;
    lockKind = setUpLockKind();
    outDirection = OutCenter;
    locked = true;
    buildBody();
    // The lock sprite was created autoreleased, and becoming a child of the body is what keeps it
    // alive. So `buildBody` has to come first.
    if (lockSprite && sprite) {
        const Size body = sprite->getContentSize();
        lockSprite->setPosition(Vec2(body.width / 2, body.height / 2));
        lockSprite->setVisible(true);
        sprite->addChild(lockSprite);
    }
    // The delay is set on a clone, which leaves the animation returned by `buildAnimation` with
    // its own timing. It is retained because the shows use it long after this frame.
    sparkAnimation = buildAnimation("spark1", "materialsSpriteSheet")->clone();
    sparkAnimation->retain();
    sparkAnimation->setDelayPerUnit(0.05f);
    setName("Door");
    addType("Door");
    return true;
}

void DoorLockBase::setLocked(bool value) {
    if (locked && !value && lockSprite) lockSprite->setVisible(false);
    locked = value;
}

// Hides the picture and leaves the `locked` flag as it is.
void DoorLockBase::showUnlocked() {
    if (lockSprite) lockSprite->setVisible(false);
}

void DoorLockBase::enter(const std::function<void()>& onDone) {
    if (!locked) {
        if (onDone) onDone();
        return;
    }
    playUnlockShow(onDone);
}

void DoorLockBase::playUnlockShow(const std::function<void()>& onDone) {
    shortShow(onDone, false, 1.0f);
}

// Needs a `lockSprite`; the shows test for one before they call this. The spark is the lock's
// child, so its place is half the lock's size, not a position in the room.
Sprite* DoorLockBase::addSpark(bool visible) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("spark1_0000.png");
    Sprite* spark = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
    const Size lock = lockSprite->getContentSize();
    spark->setPosition(Vec2(lock.width / 2, lock.height / 2));
    spark->setVisible(visible);
    lockSprite->addChild(spark);
    return spark;
}

void DoorLockBase::shortShow(const std::function<void()>& onDone, bool sparkles, float fadeTime) {
    // With no picture to fade there is nothing to wait for: the door unlocks and calls back before
    // this returns.
    if (!lockSprite) {
        setLocked(false);
        if (onDone) onDone();
        return;
    }
    if (sparkles) {
        const Size area = lockSprite->getContentSize() * 0.9f;
        // Twelve sparkles from 0.1 s to 1.2 s, spread over nine tenths of the lock's size. A
        // caller's `fadeTime` above 1.2 s, such as the 1.4 s of `DoorIced`, lets them all appear
        // before the unlocking.
        for (int i = 1; i <= 12; ++i)
            lockSprite->runAction(Sequence::create(DelayTime::create(i * 0.1f), CallFunc::create([this, area] {
                                                       spawnStarSparkle(sprite ? sprite->getPosition() : getPosition(),
                                                                        area);
                                                   }),
                                                   nullptr));
    }
    playEffect(AudioStrut::unlock);
    addSpark(true)->runAction(Animate::create(sparkAnimation));
    lockSprite->runAction(Sequence::create(FadeOut::create(fadeTime), CallFunc::create([this, onDone] {
                                               setLocked(false);
                                               if (onDone) onDone();
                                           }),
                                           nullptr));
}

// An empty sprite stands in for a missing frame, because `ceremony` uses its items without a null
// test.
Sprite* DoorLockBase::itemSprite(int category, int index) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(Interface::itemName(category, index) + ".png");
    return frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
}

// `offsets` must hold at least as many entries as `items`, since they are paired by index. The
// shared timeline is: rise until 1.2 s, glow from 1.8 s, items hidden and lock fading from 2.8 s,
// items removed at 3.6 s.
void DoorLockBase::ceremony(const std::vector<Sprite*>& items, const std::vector<Vec2>& offsets,
                            const std::function<void()>& onDone) {
    GameObject* heroine = ObjectRegistry::findObjectByName("Player");
    const float heroineY = heroine ? heroine->getPosition().y : getPosition().y;
    // The items start at the door's x but at her height. With the door at x 300 and her at y 100
    // that is (300, 124), and an offset of (0, 28) ends at (300, 152). Without a heroine the
    // door's own y serves.
    const Vec2 start(getPosition().x, heroineY + 24);
    for (size_t k = 0; k < items.size(); ++k) {
        Sprite* item = items[k];
        const Vec2 offset = offsets[k];
        item->setCascadeOpacityEnabled(true);
        item->setPosition(start);
        if (LayersGesture::current) LayersGesture::current->addChild(item, 9999);
        item->runAction(SmoothMove::create(1.2f, start + offset));
        const Size area = item->getContentSize() * 1.6f;
        // Ten sparkles trace the path at 0.15 s steps, from its start to nine tenths of the way.
        // For an offset of (0, 28), the one with `j` 5 comes at 0.9 s, 14 pixels up.
        for (int j = 0; j < 10; ++j)
            item->runAction(Sequence::create(DelayTime::create((j + 1) * 0.15f), CallFunc::create([start, offset, area, j] {
                                                 spawnStarSparkle(start + offset * (j / 10.0f), area);
                                             }),
                                             nullptr));
        if (SpriteFrame* glowFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName("get_item_lights2.png")) {
            Sprite* glow = Sprite::createWithSpriteFrame(glowFrame);
            glow->setPosition(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
            glow->setOpacity(0);
            item->addChild(glow);
            // Full at 2.2 s, held until 2.8 s and gone at 3.2 s. The rotation is set for longer
            // than that and ends when the item is removed.
            glow->runAction(Sequence::create(DelayTime::create(1.8f), FadeIn::create(0.4f), DelayTime::create(0.6f),
                                             FadeOut::create(0.4f), nullptr));
            glow->runAction(RotateBy::create(10.0f, 420.0f));
        }
        item->runAction(Sequence::create(DelayTime::create(2.8f), CallFunc::create([item] {
                                             // Cascading is turned off before the item is made
                                             // transparent, so that the glow, its child, can
                                             // finish its own fade. The item stays 0.8 s more for
                                             // the same reason.
                                             item->setCascadeOpacityEnabled(false);
                                             item->setOpacity(0);
                                         }),
                                         DelayTime::create(0.8f), RemoveSelf::create(), nullptr));
    }
    if (!lockSprite) {
        // Waits as long as the items live, 2.8 s plus 0.8 s, so the door does not unlock in the
        // middle of their show.
        runAction(Sequence::create(DelayTime::create(3.6f), CallFunc::create([this, onDone] {
                                       setLocked(false);
                                       if (onDone) onDone();
                                   }),
                                   nullptr));
        return;
    }
    Sprite* spark = addSpark(false);
    // The spark's sequence decides when the door unlocks: 2.8 s, the animation, then 0.8 s. An
    // animation of ten frames at 0.05 s would put that at 4.1 s, after the lock's fade has ended
    // at 3.6 s.
    spark->runAction(Sequence::create(DelayTime::create(2.8f), CallFunc::create([spark] {
                                          playEffect(AudioStrut::unlock);
                                          spark->setVisible(true);
                                      }),
                                      Animate::create(sparkAnimation), DelayTime::create(0.8f),
                                      CallFunc::create([this, onDone] {
                                          setLocked(false);
                                          if (onDone) onDone();
                                      }),
                                      nullptr));
    lockSprite->runAction(Sequence::create(DelayTime::create(2.8f), FadeOut::create(0.8f), nullptr));
}
