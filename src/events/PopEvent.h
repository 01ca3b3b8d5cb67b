// An invisible marker the map editor places in a room: no picture, collider or behaviour. Its id
// and position sit in the object registry, where objects that take a place from the map by object
// id (a boss's room points, for instance) find it.
#pragma once

#include "actors/GameObject.h"

class PopEvent final : public GameObject {
public:
    static PopEvent* create(cocos2d::ValueMap& data);
    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override { return true; }

private:
    PopEvent() = default;
};
