// A solid block with gravity that the heroine pushes along the floor, a quarter pixel a step; it
// falls off ledges, lands on one-way platforms only from their open side, and its place is saved.
#pragma once

#include "actors/GameObject.h"

class PushableObject : public GameObject {
public:
    static PushableObject* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    // One push step a frame at most, while pushed and standing on something.
    void update(float dt) override;
    void onCollisionEnter(ContactInfo& c) override { onContact(c); }
    void onCollisionStay(ContactInfo& c) override { onContact(c); }
    void loadState(cocos2d::ValueMap& roomState) override;
    // Saves the place in whole pixels, within +-kMaxSavedPosition.
    void saveState(cocos2d::ValueMap& roomState) override;
    // Far beyond any room of the game (a few thousand pixels).
    static constexpr int kMaxSavedPosition = 10000000;

    // Set by the heroine once she has pushed long enough for the block to give way; cleared when the
    // push ends.
    bool pushing = false;
    // -1 or +1 while pushed, 0 otherwise.
    int pushDirection = 0;
    float pushTimer = 0.0f;
    // The length of one push step; she walks at twice it while pushing.
    float pushStep = 0.25f;

protected:
    PushableObject() = default;
    // The one-way platforms: solid only from their open side.
    void onContact(ContactInfo& c);
};
