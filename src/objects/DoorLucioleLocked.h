// A door sealed by a firefly lock: fifty fireflies open it, spent; sparkles and a slower fade.
#pragma once

#include "objects/DoorLockBase.h"

class DoorLucioleLocked final : public DoorLockBase {
public:
    static DoorLucioleLocked* create(cocos2d::ValueMap& data);

protected:
    int setUpLockKind() const override;
    void playUnlockShow(const std::function<void()>& onDone) override;

private:
    DoorLucioleLocked() = default;
    friend class MapTP;
};
