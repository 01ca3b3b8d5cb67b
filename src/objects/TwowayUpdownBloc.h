// A tiled platform that holds an actor only when it comes down onto its top.
#pragma once

#include "objects/OnewayBloc.h"

class TwowayUpdownBloc final : public OnewayBloc {
public:
    static TwowayUpdownBloc* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    TwowayUpdownBloc() = default;
};
