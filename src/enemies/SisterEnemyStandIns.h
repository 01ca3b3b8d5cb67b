// Stand-ins, in this one place, for what the crobz and the double spike borrow from two sister
// enemies built alongside them: the blue knight's forward probe and the big crystal's trembling and
// shard burst. At the merge, swap these for the knight's and the crystal's own code.
#pragma once

#include "cocos2d.h"

#include <string>

class Collider;
class NeoEnnemi;

namespace SisterEnemyStandIns {

// The knight's step check: an obstacle probe (2 px wide, `obstacleHeight` high) one pixel beyond the
// main collider's front edge in the moving direction, which must lie inside the camera limits and
// meet no solid and no listed hazard; and a 2 x 2 ground probe at the front end of the bottom edge,
// which must meet a solid lower than its own top and no listed hazard. The two probe colliders are
// made once per enemy and kept, never registered with the physics engine.
class ForwardProbe final {
public:
    ForwardProbe(float obstacleHeight, bool collectiblesBlock)
        : obstacleHeight(obstacleHeight), collectiblesBlock(collectiblesBlock) {}
    ~ForwardProbe();
    ForwardProbe(const ForwardProbe&) = delete;
    ForwardProbe& operator=(const ForwardProbe&) = delete;

    // True when `enemy` may go on in its moving direction.
    bool check(NeoEnnemi* enemy);

private:
    Collider* probe(NeoEnnemi* enemy, Collider*& slot, float width, float height);

    float obstacleHeight;
    bool collectiblesBlock;
    Collider* obstacle = nullptr; // owning references
    Collider* ground = nullptr;
};

// The crystal's trembling: 20 times, 0.05 s apart, the sprite shifted by up to 2 px each way.
void startShake(NeoEnnemi* enemy);
// The crystal's eight spinning shards, thrown up and to both sides (never more than five draws
// to one side before the rest go the other way), each bursting with `impact`.
void burst(NeoEnnemi* enemy, const std::string& impact);

} // namespace SisterEnemyStandIns
