// What the hopping blobs share (the acid and ice blobs that guard, the fire and golden blobs that
// wander): their boxes, six sensors and body, the stand / walk / turn / hop machine drawn by a
// weighted chance that tires of repeated choices, its animations, the wall stop, the glow, and the
// death that trembles and bursts. Each kind gives its names and numbers; the guard, the spit, the
// ember trail and the hop back at the heroine belong to the blobs that have them.
#pragma once

#include "actors/Ennemi.h"
#include "enemies/EnemyGlow.h"

#include <array>
#include <string>

class LightingShader;

class HoppingBlob : public Ennemi {
public:
    // What a kind of blob changes.
    struct Kind {
        const char* name; // its object name and type, its body box's name and its light's label
        // Its animations in the order the machine knows them by: stand, walk, prejump, jump,
        // fallimpact, and for a guarding blob its defence; each with its rate and whether it loops.
        const std::string* names;
        const float* fps;
        const bool* loops;
        int animations;
        int life;
        int attack;
        const float* baseWeights; // one per state it can draw
        int states;
        int fallback; // the state drawn past the last running sum
        float (*standDuration)();
        bool (*hopsForward)();
        float hopReach;  // a forward hop lands this far ahead
        float hopHeight; // and rises about this high
        float hopDrift;  // drifting this far across while it rises
        bool shotsPass;  // its body box and sensors let the shots through
        bool guardBox;   // it carries the big box it guards with
        bool bursts;     // at its death it trembles and bursts
        cocos2d::Color3B lightColour;
    };

    enum State { Stand = 0, Walk = 1, Turn = 2, Jump = 3 };
    static constexpr int kMaxStates = 5;
    // No target point.
    static constexpr float kNoTarget = 100000;

    // Most kinds stand 1.5, 2, 2.5 or 3 s and hop forward two times in three.
    static float usualStandDuration();
    static bool usualHopForward();

    ~HoppingBlob() override;

    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    void reset() override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;
    void updateBehaviour(float dt) override;
    void applyFacing() override;
    void updateAI(float dt) override;
    void onActionFinished() override;
    void stopCurrentAction() override;
    void startDeath() override;
    void vanish() override;
    void die() override;
    void onCollisionEnter(ContactInfo& contact) override { wallContact(contact); }
    void onCollisionStay(ContactInfo& contact) override { wallContact(contact); }
    // The probes fill the walk and hop bits; a non-zero `forward` asks for the forward hop too.
    virtual void probeWalk();
    virtual void probeJump(int forward);
    // The eight shots or souls of its death burst.
    virtual void burst() {}

    int state = Stand;
    float stateDuration = 1.0f; // -1: no time limit
    float stateTimer = 0;
    bool stateDone = false;
    cocos2d::Vec2 target{kNoTarget, kNoTarget}; // only x is used
    std::array<float, kMaxStates> fatigue{};
    bool walkAllowed = false;
    bool jumpUpAllowed = false;
    bool jumpForwardAllowed = false;
    bool aiFrozen = false; // dying: the machine does nothing
    bool jumpPending = false;
    bool landing = false;
    bool walking = false;
    bool airborne = false;
    int animationIndex = 0;
    Collider* touchBox = nullptr;    // owning references, registered with the physics engine
    Collider* bigTouchBox = nullptr; // while the blob is in play; the big one only on a guarding blob
    EnemyGlow glow;

protected:
    explicit HoppingBlob(const Kind& kind) : kind(kind) {}
    using Ennemi::initWithData;

    // The frame's hooks of the blobs that do more: before the machine steps, the state it steps,
    // the state it starts, and what a knock-back clears besides the hop and walk flags.
    virtual void react() {}
    virtual void stepMove(float dt);
    virtual void startState(int chosen);
    virtual void onKnockedBack() {}
    // After its boxes followed it, each frame.
    virtual void leaveTrail() {}
    // The animation when it neither hops, lands nor walks.
    virtual int restingAnimation() const { return 0; }
    void playAnimation(int index);
    // A hop, forward when `forward` and the way is open, else straight up, else none at all.
    void startHop(bool forward);
    void setBigTouchBox(bool on);

private:
    const Kind& kind;

    void resetFatigue();
    void placeLight();
    void wallContact(ContactInfo& contact);
    // The engine holds a registered collider's owner, so the touch boxes leave it with the blob's
    // own colliders.
    void registerTouchBoxes(bool on);
};
