// The powered hit zone's set-up and its final leave.
#include "actors/HitZonePowered.h"

#include "core/GameGlobals.h"

// Sets a zone's power to the base plus the difficulty bonus, and retires it.
bool HitZonePowered::initWithPower(int basePower) {
    if (!GameObject::init()) return false;
    addType("HitZonePowered");
    power = basePower + difficultyBonus;
    hurtsOnEnter = hurtsOnStay = swordPasses = true;
    return true;
}

void HitZonePowered::leaveForGood() {
    if (destroyed) return;
    // Asked first, because destroyObject ends the listing that the autorelease answers for.
    const bool listed = isInWorld();
    destroyObject();
    if (listed) autorelease();
}
