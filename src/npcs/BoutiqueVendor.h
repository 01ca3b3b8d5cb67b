// The shop's vendor: it floats up and down over its counter and swells a little each time a marble
// lands on it.
#pragma once

#include "actors/GameObject.h"

class BoutiqueVendor final : public GameObject {
public:
    static constexpr int kPulseTag = 56;

    static BoutiqueVendor* create(cocos2d::ValueMap& data);
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    // A marble arrived: one short swell, never piled on one still running.
    void pulse();

private:
    BoutiqueVendor() = default;
};
