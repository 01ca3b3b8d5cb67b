// The acid blob: a small hopping slime that feels its way with six sensors and runs a five-state
// machine (stand, walk, turn, jump, guard) drawn by weighted chance with fatigue. It spits acid
// while guarding, guards at once when the heroine drops onto it, and bursts into acid when it dies.
#pragma once

#include "actors/Ennemi.h"

#include <array>

class LightingShader;
class LightSource;

class AcidBlob : public Ennemi {
public:
    // What a kind of guarding blob changes: its names, its light, and whether it spits while it
    // guards and bursts into acid when it dies (the ice blob does neither).
    struct Kind {
        const char* name;         // its object name and type, and its light's label
        const std::string* names; // six animations, in the order its behaviour knows them by
        cocos2d::Color3B lightColour;
        bool spits;
        bool bursts;
    };

    enum State { Stand = 0, Walk = 1, Turn = 2, Jump = 3, Guard = 4 };
    static constexpr int kBlinkTag = 30;
    // No target point.
    static constexpr float kNoTarget = 100000;

    static AcidBlob* create(cocos2d::ValueMap& data, LightingShader* lighting);
    ~AcidBlob() override;

    void reset() override;
    void deactivate() override;
    void activate() override;
    void destroyObject() override;
    void updateBehaviour(float dt) override;
    void applyFacing() override;
    void updateAI(float dt) override;
    void onActionFinished() override;
    void stopCurrentAction() override;
    int onWeaponHit(ContactInfo& contact, int damage) override;
    void startDeath() override;
    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    virtual void probeWalk();
    virtual void probeJump(int forward);
    void onCollisionEnter(ContactInfo& contact) override { wallContact(contact); }
    void onCollisionStay(ContactInfo& contact) override { wallContact(contact); }
    void die() override;

    void spit();
    void burst();

    int state = Stand;
    float stateDuration = 1.0f;
    float stateTimer = 0;
    bool stateDone = false;
    cocos2d::Vec2 target{kNoTarget, kNoTarget};
    std::array<float, 5> fatigue{};
    bool walkAllowed = false;
    bool jumpUpAllowed = false;
    bool jumpForwardAllowed = false;
    bool aiFrozen = false;
    bool touchActive = false;
    bool jumpPending = false;
    bool landing = false;
    bool walking = false;
    bool airborne = false;
    bool guarding = false;
    bool spitEnabled = false;
    bool playerFalling = false;
    int animationIndex = 0;

    LightingShader* lighting = nullptr; // one reference held
    LightSource* light = nullptr;       // owned
    Collider* smallTouchBox = nullptr;  // owning references, registered with the physics engine
    Collider* bigTouchBox = nullptr;

    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[6];

protected:
    explicit AcidBlob(const Kind& kind) : kind(kind) {}
    using Ennemi::initWithData;

private:
    AcidBlob();

    const Kind& kind;

    void resetFatigue();
    void stopBlink();
    void setBigTouchBox(bool on);
    // The touch boxes are registered while the blob is in play: the engine holds a registered
    // collider's owner, so they leave it with the blob's own colliders.
    void registerTouchBoxes(bool on);
    void startGuard(float duration);
    void placeLight();
    void wallContact(ContactInfo& contact);
    // A shot from the main collider's position, spread by up to 3 px each way.
    class AcidProjectile* makeShot();
    // Sets the arc: gravity on, direction (2d, 2.1), the velocity, maximum (|vx|, maxY).
    static void aimShot(class AcidProjectile* shot, int d, float vx, float vy, float maxY);
};
