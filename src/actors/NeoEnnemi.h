// The base of the ordinary enemies: contact damage, defence, a guard box that can stop the
// heroine's sword, a short invulnerability with a blink, knock-back, death with its effect, loot
// and the arena's kill count, and the New Game+ bonus on life and attack.
#pragma once

#include "actors/Hittable.h"
#include "actors/MotionState.h"
#include "actors/NonPlayable.h"

struct ContactInfo;

class NeoEnnemi : public NonPlayable, public Hittable {
public:
    // What a weapon blow did.
    enum HitResult { HitTaken = 0, HitGuarded = 1, HitTooWeak = 2, HitIgnored = 3 };

    bool initWithData(cocos2d::ValueMap& dictionary) override;
    bool init() override;
    void syncPosition() override;
    void reset() override;
    void deactivate() override;
    void syncBody(float dt) override;
    void updateBehaviour(float dt) override;

    // The heroine's sword (a contact in which one collider carries the tag "Weapon").
    virtual int onWeaponHit(ContactInfo& contact, int damage);
    // Preset 0 after a hit, 1 after a guarded blow.
    virtual void startKnockback(int preset);
    virtual void vanish();
    virtual void playDeathEffect();
    virtual void deathEffectBig();
    virtual void deathEffectMedium();
    virtual void deathEffectSmall();
    virtual void dropDeathLoot(cocos2d::Vec2 position);
    virtual void dropRichLoot();
    virtual void extraUpdate() {}
    virtual bool isSpecialAnimationPlaying() { return false; }
    virtual void startDeath() { deathSequence(); }
    virtual void deathSequence();
    virtual bool canAdvance() { return true; }

    void takeDamage(int damage) override;
    void setKnockbackOnHit(bool on) { knockbackOnHit = on; }
    void die() override;

    bool knockbackOnHit = true;
    float hitKnockbackDistance = 36;
    float hitKnockbackDuration = 0.2f;
    bool knockbackOnGuard = true;
    float guardKnockbackDistance = 16;
    float guardKnockbackDuration = 0.2f;
    int attackPower = 1;
    int defence = 0;
    float invulnerabilityTimer = 0;
    float invulnerabilityDuration = 0.5f;
    bool knockedBack = false;
    float knockbackDistance = 0;
    float knockbackElapsed = 0;
    float knockbackDuration = 0;
    int knockbackDirection = 0;
    MotionState guard;
    Collider* extraCollider = nullptr; // not owned: the subclass keeps it
    bool pushesOnTouch = false;
    int deathEffectSize = 2;
    bool stopOnKnockbackEnd = true;
    bool richLoot = false;

protected:
    NeoEnnemi() = default;
    using NonPlayable::init;

private:
    // Whether the guard stops a blow of this contact.
    bool guardStops(const ContactInfo& contact) const;
};
