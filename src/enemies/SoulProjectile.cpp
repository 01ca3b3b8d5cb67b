// The soul shot's flight, impacts, light and removal.
#include "enemies/SoulProjectile.h"

#include "core/AnimationBuilder.h"
#include "core/GameGlobals.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "enemies/ShotRules.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"

// Carries the shot from its creation to its removal. `initAt` places it and takes the current
// room's lighting, `setUp` gives it sprite, body, trigger collider and light, and `update` keeps
// the light on the moving shot. Its life time, a stopping impact and leaving play can each end it;
// these ways meet in `removeShot`, where the `retired` flag turns later calls into nothing.
USING_NS_CC;

SoulProjectile* SoulProjectile::create(Vec2 position, bool big, int zOrder) {
    auto* shot = new SoulProjectile();
    if (!shot->initAt(position, big, zOrder)) {
        delete shot;
        return nullptr;
    }
    shot->autorelease();
    return shot;
}

// The light leaves the shader's list before it is deleted, or the list would keep a pointer to
// freed memory. The reference to the shader goes last because the first step still needs it.
SoulProjectile::~SoulProjectile() {
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool SoulProjectile::initAt(Vec2 position, bool isBig, int zOrder) {
    if (!GameObject::init()) return false;
    zDepth = zOrder;
    Node::setPosition(position);
    big = isBig;
    // The room on screen: the one whose batch the shot's sprite joins.
    GameRoom* room = GameRoom::currentRoom();
    // With no current room the shot flies without lighting, so each later use tests the pointer.
    // The retain keeps the shader alive until the destructor, even if the room lets go of it
    // first.
    lighting = room ? room->lighting : nullptr;
    CC_SAFE_RETAIN(lighting);
    setUp();
    syncPosition();
    return true;
}

bool SoulProjectile::setUp() {
    const std::string frames = big ? "ame" : "miniame";
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    setSprite(Sprite::createWithSpriteFrameName(frames + "_0000.png"));
    if (sprite) {
        if (Animation* animation = buildAnimation(frames, "materialsSpriteSheet")) {
            animation->setDelayPerUnit(1.0f / 12);
            sprite->runAction(RepeatForever::create(Animate::create(animation)));
        }
        Action* lifeTime =
            Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { removeShot(); }), nullptr);
        // The tag lets an impact find and cancel this timer without stopping the sprite's looping
        // animation.
        lifeTime->setTag(kLifeTimeTag);
        sprite->runAction(lifeTime);
    }
    if (!body) {
        RigidBody* b = RigidBody::create();
        b->direction = b->auxVector1 = b->velocity = b->maxVelocity = Vec2(2, 2);
        b->acceleration = b->auxVector2 = b->deceleration = Vec2(2, 2);
        b->copyToAirParameters();
        b->wholeMove = true;
        b->frozen = false;
        b->gravity = true;
        setRigidBody(b);
    }
    const float side = big ? 18 : 8;
    Collider* trigger = Collider::create(side, side, "Projectile", "Projectile", this);
    trigger->addTag("Weapon");
    trigger->ignoreList = {"NPC", "Ennemi", "Collectible", "Projectile"};
    setTriggerCollider(trigger);
    // The difficulty bonus is added to both sizes alike: with a bonus of 1 the big shot does 4 and
    // the small one 2.
    damage = (big ? 3 : 1) + difficultyBonus;
    stopOnSolid = true;
    stopWhenFalling = stopOnPushable = spent = fadeOnImpact = false;
    lingerTime = 1.0f;
    if (!light) light = new LightSource();
    light->color = Color3B(150, 0, 24);
    light->intensity = 0.4f;
    light->sheetName = "SoulProjectile";
    light->falloff[0] = 0.4f;
    light->falloff[1] = light->falloff[2] = 0.0f;
    if (lighting && !lighting->hasLight(light)) lighting->addLight(light);
    setName("Projectile");
    addType("Ennemi");
    addType("Projectile");
    return true;
}

void SoulProjectile::update(float dt) {
    GameObject::update(dt);
    if (light) {
        const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
        light->follow(getObjectPosition(), zoom);
        const float size = (big ? 48 : 24) * zoom;
        light->size = Size(size, size);
        light->placeHalo(165);
    }
    // Checked after the base update, so the test sees the position of this step.
    if (ShotRules::outOfPlay(this)) queueShotEnd();
}

void SoulProjectile::onTriggerEnter(ContactInfo& contact) {
    if (spent) return;
    const float vy = body ? body->velocity.y : 0;
    const bool impact = ShotRules::isImpact(contact, vy, stopOnSolid, stopWhenFalling, stopOnPushable);
    if (!impact || !sprite) return;
    // The life time is cancelled first; otherwise it could run out during the fade below and
    // remove the shot too early.
    sprite->stopActionByTag(kLifeTimeTag);
    if (fadeOnImpact) {
        spent = true;
        if (body) {
            body->gravity = false;
            body->velocity = body->maxVelocity = Vec2::ZERO;
            body->copyToAirParameters();
        }
        // `lingerTime` counts the fade's one second: 3 gives 2 seconds of waiting and 1 of fading.
        // Values below 1 are clamped to no wait, so the fade still takes its full second.
        sprite->runAction(Sequence::create(DelayTime::create(std::max(lingerTime - 1.0f, 0.0f)),
                                           FadeOut::create(1.0f), CallFunc::create([this] { removeShot(); }),
                                           nullptr));
    } else {
        queueShotEnd();
    }
}

void SoulProjectile::removeShot() {
    if (retired || paused) return;
    deactivate();
}

void SoulProjectile::deactivate() {
    ShotRules::retire(this);
    // The halo goes out as soon as the shot is retired, while the light object itself stays
    // allocated until the destructor.
    if (light) {
        light->enabled = false;
        if (lighting) lighting->removeLight(light);
    }
    retired = true;
}

void SoulProjectile::queueShotEnd() {
    ShotRules::queueRemoval(this, [this] { removeShot(); });
}
