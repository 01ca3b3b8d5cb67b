// The older enemy base of the slimes: instead of behaviour records it feels ground and hazards
// through six sensor colliders around its body. Hits, blink, knock-back and death as the other
// enemies have them.
#pragma once

#include "actors/Hittable.h"
#include "actors/NonPlayable.h"

#include <array>

struct ContactInfo;

class Ennemi : public NonPlayable, public Hittable {
public:
    static constexpr int kSensorCount = 6;

    bool initWithData(cocos2d::ValueMap& dictionary) override;
    bool init() override;
    void onTriggerEnter(ContactInfo& contact) override;
    void syncPosition() override;
    void reset() override;
    void updateBehaviour(float dt) override;
    void updateFacing(float dt) override;
    void updateAI(float dt) override;
    void onActionFinished() override {}
    void think() override {}
    void stopCurrentAction() override {}

    // 3 ignored while invulnerable, 0 taken.
    virtual int onWeaponHit(ContactInfo& contact, int damage);
    virtual void startKnockback();
    virtual void vanish();
    virtual void playDeathEffect();
    virtual void deathEffectBig();
    virtual void deathEffectMedium();
    virtual void deathEffectSmall();
    virtual void startDeath() { deathSequence(); }
    virtual void deathSequence();

    void die() override;

    int attackPower = 1;
    int secondaryPower = 0;
    int probeIndex = -1;
    std::array<bool, kSensorCount> sensorGround{};
    std::array<bool, kSensorCount> sensorHazard{};
    std::array<Collider*, kSensorCount> sensors{}; // owning references, made by the slime class
    std::array<std::string, kSensorCount> sensorNames;
    std::array<cocos2d::Vec2, kSensorCount> sensorOffsets;
    bool planNow = false;
    float invulnerabilityTimer = 0;
    float invulnerabilityDuration = 0.5f;
    bool knockedBack = false;
    float knockbackElapsed = 0;
    float knockbackDuration = 0.17f;
    int knockbackDirection = 0;
    int deathEffectSize = 2;
    bool hurtsOnTouch = false;

protected:
    Ennemi() = default;
    ~Ennemi() override;
    using NonPlayable::init;
    // Applies the life lost to a blow and starts the blink and knock-back; true when life fell.
    bool takeBlow(int damage);
};
