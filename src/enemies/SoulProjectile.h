// The soul shot: a small glowing ball that stops on solids as its maker says, keeps hurting the
// heroine through her own contact rule, lights its surroundings red, and leaves after its life time.
#pragma once

#include "actors/EnemyShot.h"
#include "actors/GameObject.h"

class LightingShader;
class LightSource;

class SoulProjectile final : public GameObject, public EnemyShot {
public:
    static constexpr int kLifeTimeTag = 54;

    // The shot's halo joins the light list of the room she is in, whoever fires it.
    static SoulProjectile* create(cocos2d::Vec2 position, bool big, int zOrder);
    ~SoulProjectile() override;

    bool initAt(cocos2d::Vec2 position, bool big, int zOrder);
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void deactivate() override;
    // Ends the shot once; not while it is paused.
    void removeShot();

    int shotDamage() const override { return damage; }
    // Neither guard nor blade stops acid or a soul.
    bool shotGuardable() const override { return false; }
    void queueShotEnd() override;

    bool big = false;
    int damage = 1;
    bool stopOnSolid = true;
    bool stopWhenFalling = false;
    bool stopOnPushable = false;
    bool spent = false;
    bool fadeOnImpact = false;
    float lingerTime = 1.0f;
    LightingShader* lighting = nullptr; // one reference held
    LightSource* light = nullptr;       // owned
    bool retired = false;

private:
    SoulProjectile() = default;
    using GameObject::init;
    bool setUp();
};
