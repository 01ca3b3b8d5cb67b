// The platform crossed going up and solid from above ("bloc_up" on the maps).
#pragma once

#include "objects/OnewayBloc.h"

class OnewayUpbloc final : public OnewayBloc {
public:
    static OnewayUpbloc* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    bool initAtPosition(const cocos2d::Vec2& position) override;

private:
    OnewayUpbloc() = default;
};
