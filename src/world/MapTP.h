// The base of every door and room exit: where it leads (map, room, target object), whether it is
// locked and by what, and the door's enter, open and close sequences, each ending in a callback.
// The door classes build their own sequences on it.
#pragma once

#include "actors/GameObject.h"

#include <functional>
#include <string>

class MapTP : public GameObject {
public:
    // The common object keys, then "LinkedMap", "LinkedRoom", "LinkedDoor" and "Locked".
    bool initWithData(cocos2d::ValueMap& dictionary) override;

    // The door's own sequence, then the callback; the base runs the callback at once.
    virtual void enter(const std::function<void()>& callback);
    virtual void open(const std::function<void()>& callback);
    virtual void close(const std::function<void()>& callback);
    virtual void setOpened(bool value) { opened = value; }

    // Target map without extension; empty for a target inside the same map.
    std::string linkedMap;
    int linkedRoom = -1;
    int linkedDoor = -1;
    // 0 a passage without a leaf, 1 a door with a leaf.
    int kind = 0;
    // -1 centre, 0 up, 1 right, 2 down, 3 left.
    int outDirection = -1;
    bool locked = false;
    bool opened = false;
    // 1 key, 3..6 orbs, 9 lava key, 10 eggs, 11 fireflies, 12 tokens; others open by their own means.
    int lockKind = 0;

protected:
    MapTP() = default;
};
