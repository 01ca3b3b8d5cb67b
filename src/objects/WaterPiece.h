// What the water surface and the still water below it share: a grid of 24 x 24 tiles, a thin
// "Water" trigger, and a zone object whose "WaterArea" trigger tells swimmers they are in water.
#pragma once

#include "actors/GameObject.h"

class WaterPiece : public GameObject {
public:
    ~WaterPiece() override;

    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    // The zone: a plain object without picture, kept out of the registry, holding the "WaterArea"
    // trigger (whose owner is this piece).
    GameObject* zone = nullptr; // one reference held

protected:
    WaterPiece() = default;

    // How a kind of water is built, from its tile counts across (a) and down (b).
    struct Shape {
        const char* tileFrame;
        bool animated;
        cocos2d::Size waterTrigger;
        cocos2d::Size areaTrigger;
    };
    // The common set-up, tiles, triggers, name and type; `extraTypes` follow "Water" and "DeadZone".
    bool initPiece(cocos2d::ValueMap& data, Shape (*shapeFor)(float a, float b),
                   const std::vector<std::string>& extraTypes);
};
