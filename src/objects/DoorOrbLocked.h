// A door locked by a coloured orb: holding the orb of the lock's colour opens it, the orb kept.
#pragma once

#include "objects/DoorLockBase.h"

class DoorOrbLocked final : public DoorLockBase {
public:
    static DoorOrbLocked* create(cocos2d::ValueMap& data);

protected:
    // Always the quick leaf, whatever the set.
    LeafTiming leafTiming() const override { return {0.0225f, timingFor(editorName).openSound, timingFor(editorName).closeSound}; }
    int setUpLockKind() const override;
    void playUnlockShow(const std::function<void()>& onDone) override;

private:
    DoorOrbLocked() = default;
    friend class MapTP;
};
