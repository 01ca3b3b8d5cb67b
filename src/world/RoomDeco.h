// One large painted picture of a room, as an object, so its texture is held only while the room is
// the current one.
#pragma once

#include "actors/GameObject.h"

#include <string>

class RoomDeco final : public GameObject {
public:
    static RoomDeco* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void activate() override;
    void deactivate() override;

    std::string editorName; // the picture in "rooms.dat", without ".png"

private:
    RoomDeco() = default;
    // The picture read from the archive, nearest-neighbour filtered; null when it is missing.
    cocos2d::Sprite* readPicture() const;
};
