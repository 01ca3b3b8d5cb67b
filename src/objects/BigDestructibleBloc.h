// A large breakable block: plain sword strikes glance off it; only a dive landing on its top
// breaks it.
#pragma once

#include "objects/DestructibleBloc.h"

class BigDestructibleBloc final : public DestructibleBloc {
public:
    static BigDestructibleBloc* create(cocos2d::ValueMap& data);

    bool init() override;

private:
    BigDestructibleBloc() = default;
};
