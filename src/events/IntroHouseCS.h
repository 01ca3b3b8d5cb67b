// The opening of a new game in the house: she sits before the television with her pad while the
// story plays on it, then the room comes out of black, the set goes off, she plays on, takes fright,
// backs away, takes up her sword and stands, and only then is she given control.
//
// Made by the game run right after it placed her in the house; never added to a parent, it runs its
// own timed steps. Any key or button skips the story while the story allows it.
#pragma once

#include "actors/GameObject.h"

class GameController;
class IntroCS;
class Plimbo;
class PlayerObject;

class IntroHouseCS final : public GameObject {
public:
    // The tag of the story layer on the running scene.
    static constexpr int kIntroTag = 99;
    // From the start: the story comes on, and the room comes back without a skip.
    static constexpr float kIntroDelay = 1.0f;
    static constexpr float kWakeUpDelay = 174.0f;
    // From the waking-up: the set goes off, and she starts playing.
    static constexpr float kTvOffDelay = 8.0f;
    static constexpr float kTvGlowFade = 1.5f; // the room picture fading when the set goes off
    static constexpr float kPlayDelay = 10.0f;
    // The type that marks the opening as over, for the heroine's pause request.
    static constexpr const char* kOverType = "IntroHouseCSDone";

    static IntroHouseCS* create();

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;

    void start();
    // The story layer on the running scene; null when there is none.
    static IntroCS* runningIntro();

    bool done = false;
    PlayerObject* player = nullptr;
    Plimbo* plimbo = nullptr;
    GameController* controller = nullptr;
    cocos2d::Sprite* roomPicture = nullptr;
    cocos2d::Sprite* pad = nullptr;
    bool listening = false;

private:
    IntroHouseCS() = default;
    void openIntro();
    // Any pad button or keyboard key down now.
    bool skipRequested() const;
    void skip(IntroCS* intro);
    void wakeUp();
    void turnTvOff();
    void playWithPad();
    void beFrightened();
    void equip();
    void standUp();
    cocos2d::Node* gameLayer() const;
    float animationLength(const std::string& name, float frameTime) const;
};
