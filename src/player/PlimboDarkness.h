// The companion as the heroine first meets it, in a dark room of the house: it hovers until she
// comes close, then rolls, floats to the room's open door and fades out there while she stands
// still; then she has control again. While it waits and leads, it is the companion: the one that
// follows her is hidden until the walk is over, so that she never sees two, or until she leaves the
// room without coming close.
#pragma once

#include "actors/GameObject.h"

#include <string>

class PlayerObject;

class PlimboDarkness final : public GameObject {
public:
    // She starts the scene closer than this, in px.
    static constexpr float kMeetDistance = 72.0f;
    static constexpr float kFrameTime = 0.06f;

    static PlimboDarkness* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;
    // Leaving its room: the follower, hidden while this one waited, is shown again.
    void deactivate() override;

    virtual void playAnimation(const std::string& name, bool loop);

    void walkToDoor();
    void fadeOutSprite();
    void finishWalk();
    // Hides or shows the companion that follows her (the object named "Plimbo").
    static void showFollower(bool shown);

    PlayerObject* player = nullptr;
    bool waiting = true;
    bool finished = false;

private:
    PlimboDarkness() = default;
};
