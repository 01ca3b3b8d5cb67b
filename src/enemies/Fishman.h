// The fish man: a spear fighter with a shield that paces a short stretch of ground about its
// starting point. It stabs high standing and low crouching, mirrors the heroine's posture (crouches
// behind its shield when she attacks low, gets up when she stands), raises its shield overhead when
// she drops onto it, and answers two blocked blows in three with a counter-stab.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ExtraColliders.h"
#include "enemies/ForwardProbe.h"
#include "enemies/GroundProbe.h"

#include <array>
#include <string>

class Fishman : public NeoEnnemi {
public:
    enum Anim { Stand, Walk, Crouch, GetUp, HitDown, HitUp, Bobo, Defense };
    static const std::array<std::string, 8> animationNames;
    // The band walked on each side of the starting point.
    static constexpr float kBand = 72;
    // The weapon box is live from these frames of the high and the low stab on.
    static constexpr int kHighStabLiveFrame = 14;
    static constexpr int kLowStabLiveFrame = 2;
    static constexpr ForwardProbe::Settings kProbe{0, false, true};

    static Fishman* create(cocos2d::ValueMap& data);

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
    void useAltHitbox();
    void useNormalHitbox();
    bool checkMove();
    bool altHitbox() const { return hitBoxes.usingAlt; }
    const std::string& nameOf(Anim a) const { return names[a]; }
    bool showing(Anim a) const { return isShowingAnimation(names[a]); }

    cocos2d::Vec2 guardOffset, crouchedGuardOffset, weaponOffset, crouchedWeaponOffset;
    bool reacting = false;
    bool heroFalling = false;
    Collider* weaponBox = nullptr; // kept by `extras`

    // What a kind of fish man changes: its sheet, its animations, its strength, and whether a
    // stop forgets that the heroine was dropping onto it.
    struct Kind {
        const char* sheet;
        const std::array<std::string, 8>* names;
        int life;
        int attack;
        bool stopClearsHeroFalling;
    };

protected:
    explicit Fishman(const Kind& kind) : kind(kind), names(*kind.names) {}
    using NeoEnnemi::initWithData;

private:
    Fishman();
    bool atLastFrame() const;
    cocos2d::FiniteTimeAction* play(Anim a, float delay, bool loop);
    cocos2d::FiniteTimeAction* call(void (Fishman::*step)());
    // The counter after a blocked blow: low from a crouch, high standing.
    void counter();
    void overheadDefence();

    const Kind& kind;
    const std::array<std::string, 8>& names;
    GroundProbe::HitBoxes hitBoxes;
    ExtraColliders extras;
    ForwardProbe probe{this, kProbe};
};
