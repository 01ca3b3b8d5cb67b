// The base of the bosses' hurting parts and shots: a game object whose touch costs the heroine its
// power, raised by the New Game+ level.
#pragma once

#include "actors/GameObject.h"

class HitZonePowered : public GameObject {
public:
    virtual bool initWithPower(int basePower);
    // Out of the world for good, from anywhere, even its own callbacks: the registry's hold is
    // given back through the pool, so the object outlives the call that ends it.
    void leaveForGood();

    int power = 0;
    bool hurtsOnEnter = false;
    bool hurtsOnStay = false;
    bool swordPasses = false;

protected:
    HitZonePowered() = default;
};
