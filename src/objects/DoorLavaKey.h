// The door of the restored lava key: the key rises above her head, the lock goes, and the way into
// the dark palace counts as an achievement. Always the heavy wooden leaf's timing and sounds.
#pragma once

#include "audio/AudioStrut.h"
#include "objects/DoorLockBase.h"

class DoorLavaKey final : public DoorLockBase {
public:
    static DoorLavaKey* create(cocos2d::ValueMap& data);

protected:
    LeafTiming leafTiming() const override {
        return {0.04f, AudioStrut::wooddoor_open, AudioStrut::wooddoor_close};
    }
    int setUpLockKind() const override;
    void playUnlockShow(const std::function<void()>& onDone) override;

private:
    DoorLavaKey() = default;
    friend class MapTP;
};
