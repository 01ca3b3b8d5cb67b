// The dark head: a glowing floating head that drifts diagonally at a steady speed and bounces off
// walls, floors and ceilings. It only moves, bounces and hurts the heroine on contact; the sword
// wears it down without pushing it back.
#pragma once

#include "actors/NeoEnnemi.h"

class LightingShader;
class LightSource;

class DarkHead final : public NeoEnnemi {
public:
    static DarkHead* create(cocos2d::ValueMap& data, LightingShader* lighting);
    ~DarkHead() override;

    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    bool init() override;
    void updateBehaviour(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void die() override;
    void reset() override;

    float speed = 1.0f;
    bool bounced = false;
    LightingShader* lighting = nullptr; // one reference held
    LightSource* light = nullptr;       // owned

private:
    DarkHead() = default;
    using NeoEnnemi::init;
    using NeoEnnemi::initWithData;

    void placeLight();
};
