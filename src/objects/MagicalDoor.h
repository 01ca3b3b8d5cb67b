// A magic barrier that shuts an arena's exits while a fight lasts: open (invisible, no collision)
// until an event closes it; one set not to reopen stays closed once closed. Not a door: it leads
// nowhere and keeps nothing in the saved state.
#pragma once

#include "actors/GameObject.h"

class MagicalDoor final : public GameObject {
public:
    static MagicalDoor* create(cocos2d::ValueMap& data);

    // "ReOpen", true when missing.
    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // Closing: solid at once, fading in; opening: passable at once, fading out. No change, no fade.
    void setClosed(bool value);

    bool closed = false;
    bool reOpen = true;

private:
    MagicalDoor() = default;
};
