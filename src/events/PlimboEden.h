// The companion's ending in Eden: a floating figure of the companion waits there while the real
// one is hidden. When she comes near she walks up to it, it rolls, flies to her side and rolls
// again; the real companion takes its place, she walks out to the right, the screen goes black,
// the view moves on to the room's second area, the return tune starts and she walks on under the
// credit cards; then the monsters' pictures pass over black, and she is taken home.
#pragma once

#include "actors/GameObject.h"

#include <functional>

class PlayerObject;

class PlimboEden final : public GameObject {
public:
    static PlimboEden* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    // Also takes the monsters' layer away when she leaves Eden.
    void deactivate() override;
    virtual void playAnimation(const std::string& name, bool loop);

    void start();
    void playEnding();
    void rollCredits();
    void afterCredits();
    void showEndCS();
    void goHome();

    static constexpr int kEndLayerTag = 33;
    static constexpr float kNearDistance = 240;
    // The credit cards: a heading and its names line each, in this order.
    static const char* const kCredits[12][2];

    PlayerObject* player = nullptr;
    bool armed = true;

private:
    PlimboEden() = default;
};

// The pictures of the game's monsters, one after the other over a black ground, for 125 s; then
// the finish callback.
class EndCS final : public cocos2d::Layer {
public:
    static EndCS* create(std::function<void()> onFinished);
    virtual bool initWithCallback(std::function<void()> callback);
    void finish();

    static constexpr float kDuration = 125;
    static constexpr int kPictures = 20;

    std::function<void()> onFinished;
};
