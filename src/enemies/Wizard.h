// The wizard: a caster that walks a short way at a time and, when it decides to attack, turns to the
// heroine and casts five soul shots in quick succession (one of them big), each lobbed in an arc
// toward the side it faces. It attacks mostly while she stands in the wide strip around it, but now
// and then from afar too. The fire wizard is the same caster with its own sheet, a harder touch and
// a slightly faster volley; both go by the name and type "Wizard".
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ForwardProbe.h"

#include <string>

class Wizard : public NeoEnnemi {
public:
    enum Plan { StandWalk = 0, Walk = 1, TurnWalk = 2, Cast = 3 };
    // The shots of a cast.
    static constexpr int kShots = 5;

    // What differs between the two casters.
    struct Kind {
        std::string sheet;          // also the batch prefix
        std::string animations[3];  // stand, walk, shoot
        int attack;
        float shotDelay;            // before each of the five shots
    };

    static Wizard* create(cocos2d::ValueMap& data);
    ~Wizard() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }

    // One soul shot from 10 px on its heading's side and 6 px up, lobbed the way it faces.
    void shoot(bool big);
    // The walkers' step check along the side it means to go; a collectible's box counts as solid.
    bool checkMove() { return probe.check(this); }
    bool heroInArea() const;

    Collider* area = nullptr; // owning reference; never registered, only its rectangle is read
    int currentPlan = -1;
    const Kind& kind;

protected:
    explicit Wizard(const Kind& names) : kind(names) {}
    using NeoEnnemi::init;

private:
    static const Kind kKind;
    ForwardProbe probe{this, {0, true, true}};
};
