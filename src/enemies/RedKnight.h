// The red knight: a knight with a long sword that paces its floor like the fish kid, turns at walls
// and ledges, and lunges at a heroine standing close in front of it. It strikes twice as hard and
// its blade throws her back. A tall box ahead of it burns her on touch; a solid box over its body
// keeps her out of it. Both go with its death, and the body box does not come back with the room.
#pragma once

#include "enemies/Fishkid.h"

class RedKnight final : public Fishkid {
public:
    static const std::string animationNames[3];

    static RedKnight* create(cocos2d::ValueMap& data);

    bool init() override;
    void updateBehaviour(float dt) override;
    void reset() override;
    void deactivate() override;
    void die() override;

    Collider* frontTouchBox = nullptr; // kept by `extras`
    Collider* bodyTouchBox = nullptr;  // kept by `extras`

private:
    RedKnight();
};
