// The big door that opens when she comes to it holding the four crystal eggs: the eggs fly out to
// four pedestals around it and the door fades away. She keeps the eggs.
#pragma once

#include "world/MapTP.h"

class DoorEggs final : public MapTP {
public:
    static DoorEggs* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // The door itself vanishes; unlocked means opened.
    void setLocked(bool value) override;
    // The finished state: eggs on their pedestals, the door gone and open.
    void showUnlocked() override;
    void open(const std::function<void()>& onDone) override;
    // Stays open once unlocked, though the arrival still ends as after a closing.
    void close(const std::function<void()>& onDone) override;
    // Unlocked: her controls taken, then onDone. Locked: the egg ceremony, which calls nothing at its end.
    void enter(const std::function<void()>& onDone) override;

    // The pedestal of each egg, from the body's centre.
    static const cocos2d::Vec2 kPedestals[4];
    // The size of its body, the first picture of the big door's set (zero while the sheet holding
    // it is not loaded): the size she arrives on, her feet on its bottom line.
    static cocos2d::Size bodySize();

private:
    DoorEggs() = default;
    friend class MapTP;
    void playCeremony();
};
