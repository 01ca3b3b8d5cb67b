// The step check of the walking enemies: a thin box just beyond the front edge of the main
// collider must lie inside the camera's limits and meet no solid and no listed hazard, and a 2 x 2
// box at the front end of the bottom edge must rest on ground that is neither a step nor a hazard.
// The two boxes are made once per enemy and kept; they are never registered with the physics
// engine, only asked for their contacts.
#pragma once

#include <string>
#include <vector>

class Collider;
class NeoEnnemi;
class PhysicsOwner;

class ForwardProbe final {
public:
    // What differs between the enemies that walk with it.
    struct Settings {
        float obstacleHeight; // the box ahead is 2 px wide and this high
        bool collectiblesBlock; // a collectible ahead blocks like a solid (and is ground underfoot)
        // The shield walkers look along the side they last walked (`walkDirection`), which a
        // blocked step turns about, and their box ahead is as high as their body less 2 px
        // (0 here), so it follows them when they crouch.
        bool alongWalkDirection = false;
    };

    ForwardProbe(PhysicsOwner* owner, Settings settings);
    ~ForwardProbe();
    ForwardProbe(const ForwardProbe&) = delete;
    ForwardProbe& operator=(const ForwardProbe&) = delete;

    // True when `enemy` may go on in its moving direction.
    bool check(NeoEnnemi* enemy);

    Collider* obstacle = nullptr; // owning reference
    Collider* ground = nullptr;   // owning reference
    bool alongWalkDirection = false;
    bool followBodyHeight = false;
};
