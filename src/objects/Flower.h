// A fire or frost flower: it glows, and the rune word "tafa" spoken near it turns it to the other
// element. A fire flower melts the ice that its area touches (the iced doors, chests and blocks
// look for it); a frost flower melts nothing. The element is not saved: the room starts it afresh.
#pragma once

#include "actors/GameObject.h"
#include "objects/DoorIced.h"

class LightingShader;
class LightSource;

class Flower final : public GameObject, public IceMelter {
public:
    // The flower hears its word within this distance of her.
    static constexpr float kWordReach = 120.0f;
    // The rune word that turns it to the other element.
    static constexpr const char* kWord = "tafa";

    static Flower* create(cocos2d::ValueMap& data, LightingShader* lighting);
    ~Flower() override;

    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* shader);
    bool init() override;
    void update(float dt) override;
    // Frees its word and its light with it.
    void destroyObject() override;

    // To the other element, with a flash and sparkles; the element changes at once, the sprites
    // at the brightest moment of the flash.
    void toggleElement();
    bool meltsIce() const override { return !isFrost; }

    GameObject* player = nullptr;
    bool isFrost = false;
    LightingShader* lighting = nullptr; // one reference held, so the light can always leave its list
    LightSource* light = nullptr;       // owned

private:
    Flower() = default;
    using GameObject::initWithData;
    void placeGlow();
    void wordSolved();
};
