// The blue knight: an armoured walker that patrols its floor, turns at walls and ledges, and lunges
// with its sword when the heroine stands in front of it within reach.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ForwardProbe.h"

#include <string>
#include <vector>

class BlueKnight final : public NeoEnnemi {
public:
    static constexpr float kAttackDelay = 3.0f;
    // The walk speed and the lunge's, in px per 1/60 s.
    static constexpr float kWalkSpeed = 0.6f;
    static constexpr float kLungeSpeed = 2.4f;
    // The 26 px box ahead; a collectible there is passed through.
    static constexpr ForwardProbe::Settings kProbe{26, false};

    static BlueKnight* create(cocos2d::ValueMap& data);
    ~BlueKnight() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void reset() override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;
    void die() override;

    bool checkMove();
    void resetAttackDelay() { attackDelay = kAttackDelay; }
    void setWeaponActive(bool on);

    // Whether the heroine stands in front of the knight (never at the same x) / inside its area.
    bool playerInFront() const;
    bool playerInArea();
    // The heroine, looked up in the registry at each use so the knight never holds a stale one.
    static GameObject* player();

    Collider* area = nullptr;     // owning reference, only its rectangle is tested
    int selectedSequence = -1;
    float attackDelay = kAttackDelay;
    Collider* frontBox = nullptr;     // owning reference, registered while in play
    Collider* bodyTouchBox = nullptr; // owning reference, registered while in play
    Collider* weaponBox = nullptr;    // owning reference, registered while in play; the extra collider

private:
    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[3];
    BlueKnight() = default;
    using NeoEnnemi::initWithData;

    void registerBoxes(bool on);
    void stopWalkMotion();
    int frameCount(const std::string& animation) const;
    ForwardProbe probe{this, kProbe};
};
