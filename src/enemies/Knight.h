// The knight: an armoured walker with a shield. It paces 144 px about where the map put it, turns
// to a heroine who comes up behind it, swings a sword whose box is live only in the late frames of
// the swing, ducks behind its shield when she attacks low and rises again when she stands. A guard
// box on the side it faces absorbs her blows. Its other kinds (the fire knight, the lizard and the
// fire lizard) raise the shield overhead when she drops onto them and may strike back after a
// blocked blow; the fire lizard also shoots a ball straight ahead.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ExtraColliders.h"
#include "enemies/ForwardProbe.h"
#include "enemies/GroundProbe.h"

#include <array>
#include <string>

class Knight : public NeoEnnemi {
public:
    enum Anim { Stand, Walk, Crouch, StandUp, Attack, Defense, Shoot, AnimCount };
    // Seconds per frame of each animation.
    static const std::array<float, AnimCount> frameDelays;
    // The plain knight's names; it has no defence and no shot.
    static const std::array<std::string, AnimCount> animationNames;
    // The band walked on each side of the starting point.
    static constexpr float kBand = 72;
    // The weapon box is live from this frame of the swing on.
    static constexpr int kFirstLiveFrame = 10;
    static constexpr int kChargeFlashTag = 444;
    static constexpr ForwardProbe::Settings kProbe{0, false, true};

    // What a kind of knight changes: its sheet and names, its strength, its sword box and what it
    // adds to the plain knight.
    struct Kind {
        const char* sheet;
        const char* name; // its object name and type, and its body box's name and tag
        const std::array<std::string, AnimCount>* names; // "" for an animation it lacks
        int life;
        int attack;
        bool knocksHeroBack;
        float weaponWidth;
        // The shield overhead against her drop, and a counter after a fully blocked blow.
        bool overheadDefence;
        // A shot among its plans and in its counter.
        bool shoots;
    };

    static Knight* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void extraUpdate() override;
    void onActionFinished() override;
    void think() override;
    void stopCurrentAction() override;
    int onWeaponHit(ContactInfo& contact, int damage) override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    // Shows the last frame of the crouch and keeps it.
    void holdCrouch();
    void useAltHitbox() { hitBoxes.useAltHitbox(this); }
    void useNormalHitbox() { hitBoxes.useNormalHitbox(this); }
    bool checkMove() { return probe.check(this); }
    bool altHitbox() const { return hitBoxes.usingAlt; }
    const std::string& nameOf(Anim a) const { return (*kind.names)[a]; }
    bool showing(Anim a) const { return !nameOf(a).empty() && isShowingAnimation(nameOf(a)); }
    const Kind& kindOf() const { return kind; }

    // The fire lizard's charge: the sprite flashes white and red until the shot.
    void startChargeFlash();
    void stopChargeFlash();
    // A ball straight ahead, 3 px per 1/60 s, that her sword and shield cannot stop.
    void fireLazerball();

    cocos2d::Vec2 guardOffset, crouchedGuardOffset, weaponOffset;
    bool reacting = false;
    bool heroFalling = false;
    Collider* weaponBox = nullptr; // kept by `extras`

protected:
    explicit Knight(const Kind& kind) : kind(kind) {}
    using NeoEnnemi::initWithData;

private:
    Knight();
    bool atLastCrouchFrame() const;
    float lengthOf(Anim a) const;
    cocos2d::FiniteTimeAction* play(Anim a, bool loop);
    cocos2d::FiniteTimeAction* call(void (Knight::*step)());
    void overheadDefence();
    // After a blocked blow: a swing (or, for the shooter, a shot) half the time, a quarter of the
    // time from a crouch.
    void counter();
    void pushStrike(cocos2d::Vector<cocos2d::FiniteTimeAction*>& steps, bool crouched);

    const Kind& kind;
    GroundProbe::HitBoxes hitBoxes;
    ExtraColliders extras;
    ForwardProbe probe{this, kProbe};
};
