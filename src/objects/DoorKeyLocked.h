// A door locked by a key, which the heroine spends on it; the lock fades in a short show.
#pragma once

#include "objects/DoorLockBase.h"

class DoorKeyLocked final : public DoorLockBase {
public:
    static DoorKeyLocked* create(cocos2d::ValueMap& data);

protected:
    int setUpLockKind() const override;
    void playUnlockShow(const std::function<void()>& onDone) override;

private:
    DoorKeyLocked() = default;
    friend class MapTP;
};
