// The base of every pick-up she takes by touching it: the floating bob, the rise-and-fade with its
// star sparkles, the short wait before a freshly placed pick-up can be taken, and the saved
// "PickedUp" flag of the pick-ups placed on maps.
#pragma once

#include "actors/GameObject.h"

class Collectible : public GameObject {
public:
    // Made at run time, not from map data: z depth 7 at `position`.
    virtual bool initAt(cocos2d::Vec2 position);
    // She takes it; each kind adds its own item.
    virtual void pickUp() = 0;
    // One star sparkle over the sprite.
    virtual void spawnSparkle();

    bool initWithData(cocos2d::ValueMap& data) override;
    // Placed where it lies, its trigger stays off for a quarter of a second.
    void syncPosition() override;
    // The bob, or the plain follow of a pick-up that does not float.
    void update(float dt) override;

    // The common taking: colliders off, the sprite rises, fades and sparkles; the object stays.
    void playPickupEffect();
    // A pick-up taken on an earlier visit: inert and invisible at once.
    void hide();

    bool bobbing = false;
    bool pickedUp = false;
    float bobTime = 0.0f;
    float bobAmplitude = 5.0f;

protected:
    Collectible() = default;
    void resetPickupFields();
};
