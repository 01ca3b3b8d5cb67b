// A hidden firefly: unseen, it sings its rune word note by note, louder the closer she stands.
// Spoken back to it on the rune board within reach, it is caught: it fades into view, glows, counts
// one more firefly in the inventory and from then on hovers and pulses around its place. Caught
// fireflies are saved and come back caught.
#pragma once

#include "actors/GameObject.h"

#include <string>

class LightingShader;
class LightSource;

class Luciole final : public GameObject {
public:
    // Its word is offered to the rune board within this distance of her.
    static constexpr float kWordReach = 110.0f;

    static Luciole* create(cocos2d::ValueMap& data, LightingShader* lighting);
    ~Luciole() override;

    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* shader);
    bool init() override;
    void update(float dt) override;
    void reset() override;
    void activate() override;
    void deactivate() override;
    void loadState(cocos2d::ValueMap& roomState) override;
    void saveState(cocos2d::ValueMap& roomState) override;
    // Frees its word and its light with it.
    void destroyObject() override;

    // Caught on the rune board: the show, the light, one more firefly counted.
    void catchIt();
    // Seen, glowing, hovering and pulsing; used by the catch and when loaded caught.
    void startCaughtLife();

    // How loud a note of its song is with her `distance` pixels away.
    static float noteVolume(float distance);

    GameObject* player = nullptr;
    bool caught = false;
    std::string word;
    bool songScheduled = false;
    LightingShader* lighting = nullptr; // one reference held, so the light can always leave its list
    LightSource* light = nullptr;       // owned

private:
    Luciole() = default;
    using GameObject::initWithData;
    void scheduleSong();
    void playNote(int rune);
    void hover();
    void pulse();
    void placeGlow();
};
