// The blue knight: an armoured walker that patrols its floor, turns at walls and ledges, and lunges
// with its sword when the heroine stands in front of it within reach.
#pragma once

#include "actors/NeoEnnemi.h"

#include <string>
#include <vector>

// The step check of the armoured walkers: a thin box just beyond the front edge of the main
// collider must meet no solid and no listed hazard and lie inside the camera's limits, and a 2 x 2
// box at the front end of the bottom edge must rest on ground that is not a step or a hazard. The
// two probe boxes are made once and kept; they are never registered with the physics engine.
class ForwardProbe {
public:
    // Probes owned by `owner`, ignoring the given tags or owner types.
    ForwardProbe(PhysicsOwner* owner, const std::vector<std::string>& ignored);
    ~ForwardProbe();
    ForwardProbe(const ForwardProbe&) = delete;
    ForwardProbe& operator=(const ForwardProbe&) = delete;

    // True when `enemy` may go on in its moving direction.
    bool check(NeoEnnemi* enemy);

    Collider* obstacle = nullptr; // owning reference, 2 x 26
    Collider* ground = nullptr;   // owning reference, 2 x 2
};

class BlueKnight final : public NeoEnnemi {
public:
    static constexpr float kAttackDelay = 3.0f;
    // The walk speed and the lunge's, in px per 1/60 s.
    static constexpr float kWalkSpeed = 0.6f;
    static constexpr float kLungeSpeed = 2.4f;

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
    BlueKnight() = default;
    using NeoEnnemi::initWithData;

    void registerBoxes(bool on);
    void stopWalkMotion();
    int frameCount(const std::string& animation) const;
    ForwardProbe* probe = nullptr;
};
