// A door locked by five tokens, spent: they fan out above her head before the lock goes.
#pragma once

#include "objects/DoorLockBase.h"

class DoorTokenLocked final : public DoorLockBase {
public:
    static DoorTokenLocked* create(cocos2d::ValueMap& data);

protected:
    int setUpLockKind() const override;
    void playUnlockShow(const std::function<void()>& onDone) override;

private:
    DoorTokenLocked() = default;
    friend class MapTP;
};
