// The big door of the boss sets: open from the start, or locked by a rune word that she composes
// on the rune wheel while standing in front of it. Always the heavy leaf's timing and sounds.
#pragma once

#include "audio/AudioStrut.h"
#include "objects/DoorLockBase.h"

class DoorBoss final : public DoorLockBase {
public:
    static DoorBoss* create(cocos2d::ValueMap& data);

    // "LockerName" (empty: no lock, unlocked) and "RuneToUnlock".
    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // The rune-word check while she stands in front of the locked door.
    void update(float dt) override;
    // Its word goes with it: the wheel must not answer a door that is gone.
    void destroyObject() override;
    void setLocked(bool value) override;
    // The word composed: her controls taken while the lock fades, given back after.
    void onRuneSolved();

    GameObject* player = nullptr;
    std::string runeToUnlock;

protected:
    std::string lockFrameName() const override { return lockerName.empty() ? std::string() : lockerName + ".png"; }
    LeafTiming leafTiming() const override { return {0.04f, AudioStrut::wooddoor_open, AudioStrut::wooddoor_close}; }
    int setUpLockKind() const override { return RuneLock; }
    void playUnlockShow(const std::function<void()>& onDone) override;

private:
    DoorBoss() = default;
    friend class MapTP;
    // Her distance to the door: the zone in front of it.
    bool heroineInFront() const;
};
