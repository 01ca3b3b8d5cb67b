// A spiky sea urchin: a solid core half its picture's size inside a hurting zone of its picture
// less one pixel all round.
#pragma once

#include "actors/GameObject.h"

class Urchin final : public GameObject {
public:
    static Urchin* create(cocos2d::ValueMap& data);
    bool initWithData(cocos2d::ValueMap& data) override;
    virtual bool initWithName(const std::string& editorName);

private:
    Urchin() = default;
};
