// The step check of the walking enemies: before a step, is there a hazard just ahead, and ground
// under the spot ahead? And the hit-box switch of the enemies that crouch.
#pragma once

#include "cocos2d.h"

class NeoEnnemi;

namespace GroundProbe {

// How a class probes: the side it looks to (+1 / -1), the height of the probe just beyond its front
// edge, and whether the ground probe reaches further down by how far the enemy is above
// `referenceY` (the y it last stood at) while it has no platform under it.
struct Shape {
    int side = 1;
    float frontHeight = 20;
    bool reachByDrop = true;
    float referenceY = 0;
};

// The frogs' form: along the step being made, a 20 px front probe, reaching down by the drop.
Shape mainForm(const NeoEnnemi* enemy, float referenceY);
// The walkers' form (fishmen, goblins, knights, lizards): along the walking direction, a front
// probe of the body's height less 2, and a 2 x 2 ground probe at the front foot.
Shape walkerForm(const NeoEnnemi* enemy);

// True when the enemy may step: the spot ahead lies in the room, no listed hazard touches the front
// probe, and the ground probe finds something solid and nothing hazardous.
bool checkMove(NeoEnnemi* enemy, const Shape& shape);

// The two boxes of a crouching enemy: both its colliders take the normal or the alternate size and
// offset, and are placed again at the enemy.
struct HitBoxes {
    cocos2d::Size normalSize, altSize;
    cocos2d::Vec2 normalOffset, altOffset;
    bool usingAlt = false;
    void useAltHitbox(NeoEnnemi* enemy);
    void useNormalHitbox(NeoEnnemi* enemy);
};

} // namespace GroundProbe
