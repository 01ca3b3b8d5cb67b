// The skull shells: armoured crawlers that wander slowly to and fro on the ground, turn toward the
// heroine and shoot when she comes near. The shell turns her sword aside and throws her back; only
// a blow that reaches the small tail box at the rear lower corner hurts. The plain shell fires one
// straight shot; the greater one (`SkullShellSup`) a volley of ten lobbed shots that rain on her.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ExtraColliders.h"
#include "enemies/ForwardProbe.h"

class Projectile;

class SkullShell : public NeoEnnemi {
public:
    // The shot leaves at this frame of the shooting animation.
    static constexpr int kShotFrame = 13;
    // The sequences `think` chooses from.
    enum Plan { StandThenWalk = 0, Walk = 1, TurnThenWalk = 2, TurnThenShoot = 3, Stand = 4 };

    // What tells the two kinds apart.
    struct Kind {
        const char* sheet;
        const char* prefix;    // of the animation names and the first frame
        const char* mainName;  // the main collider's name and tag
        const char* shellTag;  // the trigger collider's tag (its name is "Shell")
        const char* tailTag;   // the tail box's tag (its name is "Tail")
        const char* areaName;  // the watch area's name and tag
        const char* name;      // object name and added type
    };
    static const Kind kSkullShell;
    static const Kind kSkullShellSup;

    static SkullShell* create(cocos2d::ValueMap& data);
    ~SkullShell() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void stopCurrentAction() override;
    int onWeaponHit(ContactInfo& contact, int damage) override;
    bool canAdvance() override;
    void die() override;
    void reset() override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    // Whether the way toward `moveDirection` is free.
    bool checkMove();
    // The attack's straight shot, or the greater shell's lobbed one.
    virtual void shoot();
    std::string animationName(int entry) const { return kind.prefix + animationNames[entry]; }

    const Kind& kind;
    Collider* area = nullptr;    // owning reference; never registered, only its rectangle is read
    Collider* tailBox = nullptr; // owning reference through `extras`
    GameObject* hero = nullptr;
    int currentBehaviour = -1;

protected:
    explicit SkullShell(const Kind& k) : kind(k) {}
    using NeoEnnemi::init;
    // The engine actions of the attack record, appended to `steps`.
    virtual void addShootSteps(cocos2d::Vector<cocos2d::FiniteTimeAction*>& steps);

    // The names of its animations, in the order its behaviour knows them by; each is stored and
    // drawn under the kind's prefix.
    static const std::string animationNames[3];

private:
    ExtraColliders extras;
    ForwardProbe probe{this, {20, true}};
    // The look behind, before turning about: wider boxes, further out.
    ForwardProbe behind{this, {20, true, false, 6, 4, 4}};
};

class SkullShellSup final : public SkullShell {
public:
    static SkullShellSup* create(cocos2d::ValueMap& data);

    void shoot() override;
    // The lobbed shot the greater shell and the red mouth share: from `shooter`'s position plus
    // 2 px to either side and `rise` px up, thrown to a side drawn at random (not the facing),
    // spinning with the facing, bursting where it lands.
    static Projectile* lobShot(NeoEnnemi* shooter, float rise);

    // The gaps before each of the volley's ten shots, then the wait after the last.
    static const float kVolleyGaps[10];
    static constexpr float kVolleyEnd = 0.35f;

protected:
    void addShootSteps(cocos2d::Vector<cocos2d::FiniteTimeAction*>& steps) override;

private:
    SkullShellSup() : SkullShell(kSkullShellSup) {}
};
