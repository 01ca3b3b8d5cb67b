// The shared base of the platforms a body crosses in one direction and stands on from the other.
// The block is a plain solid box; the moving objects decide, contact by contact, to pass through.
#pragma once

#include "actors/GameObject.h"

#include <array>

class OnewayBloc : public GameObject {
public:
    // Indexes into `oneWayFlags`: the up block sets the first, the down block the second; the
    // two-way block sets all five.
    static constexpr int kPassableUp = 0;
    static constexpr int kPassableDown = 1;

    // For blocks made by code: the base object set-up, the one-way set-up, then the position.
    virtual bool initAtPosition(const cocos2d::Vec2& position);
    // Every flag off, never culled, tagged and named "OneWayBloc".
    void initOneway();

    std::array<bool, 5> oneWayFlags = {};

protected:
    OnewayBloc() = default;
};
