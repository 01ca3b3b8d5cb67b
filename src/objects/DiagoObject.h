// A slope block of level tiles: a floor slope rising either way, or a ceiling piece.
#pragma once

#include "actors/GameObject.h"

class DiagoObject final : public GameObject {
public:
    static DiagoObject* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    DiagoObject() = default;
};
