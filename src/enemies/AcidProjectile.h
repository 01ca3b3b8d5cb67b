// A drop of acid spat by the slimes and frogs. It flies on the arc its shooter gives it, hurts the
// heroine through her own contact rule, and where it lands leaves a small soul shot for 4 s.
#pragma once

#include "actors/EnemyShot.h"
#include "actors/GameObject.h"

class AcidProjectile final : public GameObject, public EnemyShot {
public:
    static AcidProjectile* create(cocos2d::Vec2 position, int zOrder);

    bool initAt(cocos2d::Vec2 position, int zOrder);
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void deactivate() override;
    // Ends the shot once; not while it is paused.
    void remove();

    int shotDamage() const override { return damage; }
    // Neither guard nor blade stops acid or a soul.
    bool shotGuardable() const override { return false; }
    void queueShotEnd() override;

    int damage = 2;
    bool hitsAnySolid = true;
    bool hitsSolidsWhileFalling = false;
    bool hitsPushables = false;
    bool removed = false;

private:
    AcidProjectile() = default;
    using GameObject::init;
    bool setUp();
};
