// The common enemy shot: a small animated ball that flies straight on its own body, bursts on
// solids (or only when landing on them), with a sound and debris and sometimes a life orb, and
// bursts by itself after its life time or when it strays from the room or the view.
#pragma once

#include "actors/EnemyShot.h"
#include "actors/GameObject.h"

class Projectile : public GameObject, public EnemyShot {
public:
    // The default shot, lasting 3 s.
    static Projectile* create(cocos2d::Vec2 position);
    static Projectile* createWithSprite(cocos2d::Vec2 position, const std::string& spriteName,
                                        const std::string& impactEffect);
    // Bursts by itself after `lifetime` seconds.
    static Projectile* createWithSpeed(float lifetime, cocos2d::Vec2 position, const std::string& spriteName,
                                       const std::string& impactEffect);

    bool init() override;
    void update(float dt) override;
    void deactivate() override;
    void onTriggerEnter(ContactInfo& contact) override;
    void onTriggerStay(ContactInfo& contact) override { onTriggerEnter(contact); }
    void onTriggerExit(ContactInfo& contact) override;

    virtual bool initWithSpeed(cocos2d::Vec2 position, const std::string& spriteName, const std::string& impact,
                               float lifetime);
    virtual bool initWithSprite(cocos2d::Vec2 position, const std::string& spriteName, const std::string& impact);
    virtual bool initDefault(cocos2d::Vec2 position);
    // Ends the shot once; not while it is paused.
    virtual void explode();

    // The life-orb chance of a burst by the heroine's life (half hearts) and heart containers.
    static int lifeOrbChance(int life, int containers);

    int shotDamage() const override { return damage; }
    bool shotGuardable() const override { return guardable; }
    void queueShotEnd() override;

    std::string impactEffect;
    bool capFallSpeed = false;
    float maxFallSpeed = 2;
    bool burstOnSolid = true;
    bool burstOnLanding = false;
    bool dropsLifeOrb = false;
    bool burstOnPushable = false;
    Collider* lastHitCollider = nullptr; // not owned
    bool guardable = true;
    int damage = 1;
    bool smallBurstEffect = false;

protected:
    Projectile() = default;

private:
    bool setUp(cocos2d::Vec2 position, const std::string& frame, const std::string& animation, float lifetime);
    void maybeDropLifeOrb();
};
