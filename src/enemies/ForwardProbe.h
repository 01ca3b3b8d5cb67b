// The step check of the walking enemies: a thin box just beyond the front edge of the main
// collider must lie inside the camera's limits and meet no solid and no listed hazard, and a 2 x 2
// box at the front end of the bottom edge must rest on ground that is neither a step nor a hazard.
// The two boxes are made once per enemy and kept; they are never registered with the physics
// engine, only asked for their contacts. The crawlers that cling to ceilings and walls turn the
// check with them: the way runs up and down, and the feet may be on any side.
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
        // The boxes' extent along the way, and how far beyond the front edge the centres of the
        // box ahead and of the ground box lie: the skull shell looks behind itself with wider
        // boxes set further out.
        float width = 2;
        float gap = 1;
        float groundGap = 0;
    };
    // The side the feet hold on to.
    enum class Feet { Down, Up, Right, Left };

    ForwardProbe(PhysicsOwner* owner, Settings settings);
    ~ForwardProbe();
    ForwardProbe(const ForwardProbe&) = delete;
    ForwardProbe& operator=(const ForwardProbe&) = delete;

    // True when `enemy` may go on in its moving direction.
    bool check(NeoEnnemi* enemy);
    // The same toward `side` (+1 right or up, -1 left or down).
    bool checkSide(NeoEnnemi* enemy, int side);
    // Turns the check: the way up and down when `vertical`, the feet on `feet`'s side.
    void orient(bool vertical, Feet feet);

    Collider* obstacle = nullptr; // owning reference
    Collider* ground = nullptr;   // owning reference
    bool alongWalkDirection = false;
    bool followBodyHeight = false;
    float obstacleHeight = 2;
    float width = 2;
    float gap = 1;
    float groundGap = 0;
    bool vertical = false;
    Feet feet = Feet::Down;
};
