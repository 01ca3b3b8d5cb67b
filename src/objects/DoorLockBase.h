// The lock doors' common skeleton: the leaf of an animated door with a lock sprite drawn over it,
// the spark of the unlocking, and the short unlock show most of them play (a spark, the "unlock"
// sound, the lock fading away). The classes choose the lock, its kind and their own show.
#pragma once

#include "objects/DoorObject.h"

class DoorLockBase : public DoorObject {
public:
    ~DoorLockBase() override;

    // The leaf, then the lock sprite from lockFrameName(); then init.
    bool initWithData(cocos2d::ValueMap& data) override;
    // Locked, taken with Up; the leaf's body, the lock as its third child, the spark's animation.
    bool init() override;
    // Unlocking hides the lock.
    void setLocked(bool value) override;
    void showUnlocked() override;
    // Unlocked: onDone at once. Locked: the unlock show, then unlocked, then onDone.
    void enter(const std::function<void()>& onDone) override;

    cocos2d::Sprite* lockSprite = nullptr; // null for a door without a lock
    cocos2d::Animation* sparkAnimation = nullptr; // one reference held
    std::string lockerName;

protected:
    DoorLockBase() = default;
    // The lock's frame; empty for none.
    virtual std::string lockFrameName() const { return lockerName + ".png"; }
    // The lock's kind this class guards with.
    virtual int setUpLockKind() const = 0;
    virtual void playUnlockShow(const std::function<void()>& onDone);
    // The short show: sparkles over the lock when asked, the sound and spark, the lock fading over
    // fadeTime, then unlocked and onDone.
    void shortShow(const std::function<void()>& onDone, bool sparkles, float fadeTime);
    // A spark sprite over the lock's centre, hidden or shown.
    cocos2d::Sprite* addSpark(bool visible);
    // The items of a ceremony rising above her head, each with its sparkles and glow.
    void ceremony(const std::vector<cocos2d::Sprite*>& items, const std::vector<cocos2d::Vec2>& offsets,
                  const std::function<void()>& onDone);
    static cocos2d::Sprite* itemSprite(int category, int index);
};
