// A row or block of spike tiles: a solid box actors stand or bump against, and a hurting box a
// little larger on the side the spikes point to, so whoever rests on them is hurt.
#pragma once

#include "actors/GameObject.h"

class Spikes final : public GameObject {
public:
    // The solid box of a block of w x h pixels: 2 pixels shorter on the pointed side and shifted
    // 1 pixel away from it. "spikea" points up, "spikeb" down, "spikec" left, "spiked" right; any
    // other name points up.
    struct SolidBox {
        cocos2d::Size size;
        cocos2d::Vec2 offset;
    };
    static SolidBox solidBoxFor(const std::string& editorName, const cocos2d::Size& spriteSize);

    static Spikes* create(cocos2d::ValueMap& data);
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    Spikes() = default;
};
