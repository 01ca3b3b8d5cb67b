// The platform crossed going down and solid from below ("bloc_down" on the maps).
#pragma once

#include "objects/OnewayBloc.h"

class OnewayDownbloc final : public OnewayBloc {
public:
    static OnewayDownbloc* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    OnewayDownbloc() = default;
};
