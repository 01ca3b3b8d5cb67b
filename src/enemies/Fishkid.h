// The fish kid: a small spear walker. It paces its floor in short walks and pauses, never walking
// off a ledge or into a wall, and when the heroine stands close in front of it it lunges with its
// spear, then rests before it can strike again.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/BlueKnight.h"
#include "enemies/ExtraColliders.h"
#include "enemies/ForwardProbe.h"

#include <string>

class Fishkid : public NeoEnnemi {
public:
    // What a kind of lunging walker changes: its sheet and names, its strength, and where its boxes
    // sit (its body box, the trigger her sword strikes and the attack area share one offset).
    struct Kind {
        const char* sheet;
        const char* name;         // its object name and type, and its body box's name and tag
        const std::string* names; // stand, walk, attack
        int life;
        int attack;
        bool knocksHeroBack;
        cocos2d::Vec2 bodyOffset;
        cocos2d::Size triggerSize;
        const char* triggerName;
        cocos2d::Size weaponSize;
        cocos2d::Vec2 weaponOffset;
    };
    enum Sequence { NoSequence = -1, StandWalk = 0, Walk = 1, Attack = 2 };
    static constexpr float kAttackCooldown = 3.0f;
    // The walk speed and the lunge's, in px per 1/60 s.
    static constexpr float kWalkSpeed = 0.6f;
    static constexpr float kLungeSpeed = 2.4f;

    static Fishkid* create(cocos2d::ValueMap& data);
    ~Fishkid() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    // The blue knight's step check: a wall, a listed zone, the room's edge or no floor ahead.
    bool checkMove() { return probe.check(this); }
    void setFacing(int side) { setMoveDirection(side); }
    void setWeaponActive(bool on);
    void setKnockbackAllowed(bool on) { knockbackOnHit = on; }
    void restartAttackCooldown() { attackCooldown = kAttackCooldown; }
    // Whether the heroine's hit box lies in the attack area (the area first brought to it) / she
    // stands strictly in front of it.
    bool heroInArea();
    bool heroInFront() const;

    Collider* area = nullptr; // owning reference; never registered, only its rectangle is read
    int currentSequence = NoSequence;
    float attackCooldown = kAttackCooldown;

    static const std::string animationNames[3];

protected:
    explicit Fishkid(const Kind& kind) : kind(kind) {}
    using NeoEnnemi::initWithData;

    ExtraColliders extras;

private:
    Fishkid();

    const Kind& kind;
    void stopWalkMotion();
    ForwardProbe probe{this, BlueKnight::kProbe};
};
