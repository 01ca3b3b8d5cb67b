// The enemies' loot handed to the pick-ups.
#include "actors/LootMakers.h"

// Passes each drop on through its function pointer, checking the marble and life orb pointers
// separately, so either may be installed alone.
USING_NS_CC;

LootMakers::MarbleMaker LootMakers::marbleMaker = nullptr;
LootMakers::LifeOrbMaker LootMakers::lifeOrbMaker = nullptr;

void LootMakers::dropMarble(Vec2 position, int bigChance, int zDepth) {
    if (marbleMaker) marbleMaker(position, bigChance, zDepth);
}

void LootMakers::dropLifeOrb(Vec2 position, bool big) {
    if (lifeOrbMaker) lifeOrbMaker(position, big);
}
