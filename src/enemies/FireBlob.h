// The fire blob: a burning blob that wanders on the ground, standing, walking, turning and hopping
// by a weighted draw that tires of repeated choices. It feels its way with six sensors, so it never
// walks or hops into a pit or a hazard; it leaves a trail of small embers, glows red, hops at the
// heroine after she hits it, and at its death trembles, bursts into eight souls and vanishes.
#pragma once

#include "actors/Ennemi.h"
#include "enemies/EnemyGlow.h"

#include <array>
#include <string>

class LightingShader;
class PlayerObject;
class SoulProjectile;

class FireBlob : public Ennemi {
public:
    // What a variety of wandering blob changes: its names and numbers, its hop, and whether it leaves
    // embers, hops back at the heroine after a hit and bursts at its death (the golden blob does
    // none of these).
    struct Variety {
        const char* name; // its object name and type, its body box's name and its light's label
        const std::array<std::string, 5>* names;
        int life;
        int attack;
        std::array<float, 4> baseWeights;
        float (*standDuration)();
        bool (*hopsForward)();
        float hopReach;  // a forward hop lands this far ahead
        float hopHeight; // and rises about this high
        float hopDrift;  // drifting this far across while it rises
        bool burning;    // embers, the counter-hop and the death burst; shots pass through it
        cocos2d::Color3B lightColour;
    };
    enum Kind { Stand = 0, Walk = 1, Turn = 2, Hop = 3 };
    enum Check { CanWalk = 0, CanHopUp = 1, CanHopForward = 2 };
    static const std::array<std::string, 5> animationNames;
    static constexpr float kNoTarget = 99999;
    // An ember every this many px walked.
    static constexpr float kEmberStep = 15;

    static FireBlob* create(cocos2d::ValueMap& data, LightingShader* lighting);
    ~FireBlob() override;

    bool init() override;
    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    void onCollisionEnter(ContactInfo& contact) override { wallStop(contact); }
    void onCollisionStay(ContactInfo& contact) override { wallStop(contact); }
    void reset() override;
    void updateBehaviour(float dt) override;
    void applyFacing() override;
    void updateAI(float dt) override;
    void onActionFinished() override;
    void stopCurrentAction() override;
    void startDeath() override;
    void vanish() override;
    void die() override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;
    void canWalkAhead(int direction);
    void canHop(int direction);

    SoulProjectile* dropEmber();
    void deathBurst();
    void refreshLight();

    int actionKind = Stand;
    float actionDuration = 1.0f;
    float actionElapsed = 0;
    bool actionFinished = false;
    cocos2d::Vec2 moveTarget{kNoTarget, kNoTarget};
    std::array<float, 4> actionWeights{};
    std::array<bool, 3> moveChecks{};
    bool aiStopped = false;
    bool hopRequested = false;
    bool landing = false;
    bool walking = false;
    bool airborne = false;
    bool counterHop = false;
    cocos2d::Vec2 lastEmberPosition;
    Collider* touchBox = nullptr; // owning reference, registered while in play
    LightingShader* lighting = nullptr; // held by `glow`
    EnemyGlow glow;

protected:
    explicit FireBlob(const Variety& kind) : kind(kind) {}
    using Ennemi::initWithData;

private:
    FireBlob();

    const Variety& kind;

    void wallStop(ContactInfo& contact);
    void resetWeights();
    void registerTouchBox(bool on);
    SoulProjectile* makeSoul(cocos2d::Vec2 at);
    static PlayerObject* hero();
};
