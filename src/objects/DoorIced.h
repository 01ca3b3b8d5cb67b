// A door sealed by a block of ice: a flower burning with fire that touches the door melts it.
#pragma once

#include "objects/DoorLockBase.h"

// What the ice asks of a flower touching it: whether it burns (a frost flower does not).
class IceMelter {
public:
    virtual bool meltsIce() const = 0;
    // Whether a burning flower's box meets `box` (the first such flower in registry order counts).
    static bool fireTouches(const cocos2d::Rect& box);

protected:
    ~IceMelter() = default;
};

class DoorIced final : public DoorLockBase {
public:
    static DoorIced* create(cocos2d::ValueMap& data);

    bool init() override;
    // The melt check while locked and not melting yet.
    void update(float dt) override;

    bool melting = false;

protected:
    std::string lockFrameName() const override { return "door_lock_ice_0000.png"; }
    int setUpLockKind() const override { return SealedLock; }
    void playUnlockShow(const std::function<void()>& onDone) override;

private:
    DoorIced() = default;
    friend class MapTP;
};
