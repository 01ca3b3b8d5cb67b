// The end of the way home: while she comes in through the room's door she keeps facing right; once
// she has control again she is held still for a second, stood up and given control for good.
// Made by the game run right after it placed her; never added to a parent.
#pragma once

#include "actors/GameObject.h"

class PlayerObject;

class BackToRoom final : public GameObject {
public:
    static constexpr float kHold = 1.0f;

    static BackToRoom* create();

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;

    bool done = false;
    bool pending = true;
    PlayerObject* player = nullptr;

private:
    BackToRoom() = default;
    void holdPlayer();
    void releasePlayer();
};
