// A door barred by spikes that retract when she composes the word "iza" standing near it, on its
// floor. The retracted spikes stay in view.
#pragma once

#include "objects/DoorLockBase.h"

class DoorSpiked final : public DoorLockBase {
public:
    // The rune word that retracts the spikes.
    static constexpr const char* kWord = "iza";
    static DoorSpiked* create(cocos2d::ValueMap& data);

    bool init() override;
    // The rune-word check, made only while she stands on the door's floor.
    void update(float dt) override;
    // Its word goes with it: the wheel must not answer a door that is gone.
    void destroyObject() override;
    // Only the flag: the spikes keep their retracted frame.
    void setLocked(bool value) override { locked = value; }
    void showUnlocked() override;
    void onRuneSolved();

    GameObject* player = nullptr;

protected:
    std::string lockFrameName() const override { return "door_spike_lock_0000.png"; }
    int setUpLockKind() const override { return SealedLock; }
    void playUnlockShow(const std::function<void()>& onDone) override;

private:
    DoorSpiked() = default;
    friend class MapTP;
};
