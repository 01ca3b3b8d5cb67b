// The gargoyle: a stone watcher that stands, leaps forward or spits a shot straight ahead, each
// time its last behaviour ends. While the heroine is inside its wide watch area it stands less and
// sometimes turns to her first. In the air it keeps its drift only while ground lies ahead and no
// hazard; its death scatters rich loot.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/Leap.h"

#include <string>

class Gargole final : public NeoEnnemi {
public:
    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[5];
    // The attack's timed steps span this many frames of its animation (entry 1); the wait for the
    // animation's end covers the rest.
    static constexpr int kAttackFrames = 15;
    enum Behaviour { NoBehaviour = -1, StandBehaviour = 0, JumpBehaviour = 1, AttackBehaviour = 2 };

    static Gargole* create(cocos2d::ValueMap& data);
    ~Gargole() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }

    // The landing after a jump, run as the current action.
    void land();
    // A shot from just below its middle, flying straight ahead on its facing side.
    void shoot();
    // Toward the heroine within 120 px, else a side drawn at random; the heading follows.
    void chooseFacing();
    // Whether it may keep drifting forward in the air.
    bool checkMove();
    // Whether the heroine's hit box lies in the watch area (the area first brought to it).
    bool heroInArea();

    int currentBehaviour = NoBehaviour;
    Collider* area = nullptr; // owning reference; never registered, only its rectangle is read
    float jumpStartY = 0;

private:
    Gargole() = default;
    using NeoEnnemi::initWithData;

    Leap::Names hopNames() const;
};
