// The energy ball's flight, spin, wall burst and life orb chance.
#include "bosses/EnergyBall.h"

#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "effects/OneShotEffects.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Interface.h"

#include <cmath>

// Flies a ball in a straight line while its picture and hit zone circle around that path. initBall
// sets up the picture, the zone and a rigid body without gravity, and update turns the circle
// before the base class moves on. Touching a wall queues burst, which plays the effect, removes
// the ball and may drop a life orb.
USING_NS_CC;

namespace {
constexpr int kImpactSound = 78; // "vivazed_ballimpact"
}

bool EnergyBall::initBall(const Style& ballStyle, Vec2 start, Vec2 velocity) {
    if (!initWithPower(ballStyle.basePower)) return false;
    // Only the pointer is kept, and burst reads it again, so the style must outlive the ball.
    style = &ballStyle;
    zDepth = ballStyle.zDepth;
    setObjectPosition(start);
    setSpriteSheet(true, ballStyle.sheet + std::to_string(zDepth), ballStyle.sheet);
    Sprite* picture = Sprite::createWithSpriteFrameName(ballStyle.firstFrame);
    // An empty sprite stands in for a missing frame, so the animation and the queued burst still
    // have a node to run on.
    if (!picture) picture = Sprite::create();
    if (Animation* animation = buildAnimation(ballStyle.animation, ballStyle.sheet)) {
        animation->setDelayPerUnit(0.04f);
        if (!animation->getFrames().empty()) picture->runAction(RepeatForever::create(Animate::create(animation)));
    }
    setSprite(picture);
    setTriggerCollider(Collider::create(18, 18, "HitZone", "HitZone", this));

    velocity *= ballStyle.speedFactor;
    RigidBody* b = RigidBody::create();
    b->wholeMove = true;
    b->frozen = false;
    b->gravity = false;
    b->direction = b->auxVector1 = b->velocity = velocity;
    // The limits are sizes without sign: a velocity of (-200, 50) gives (200, 50), while the
    // direction stays in velocity.
    b->maxVelocity = Vec2(std::fabs(velocity.x), std::fabs(velocity.y));
    b->acceleration = b->auxVector2 = b->deceleration = b->maxVelocity;
    b->copyToAirParameters();
    if (!body) setRigidBody(b);
    if (body) body->setActive(true);
    return true;
}

void EnergyBall::spin(float dt) {
    // 12 radians a second is a full turn in about 0.52 s, on a circle of radius 10. The zone gets
    // the same offset as the picture, so hits match what is seen.
    angle += 12 * dt;
    const Vec2 offset(10 * std::cos(angle), 10 * std::sin(angle));
    setSpriteOffset(offset.x, offset.y);
    if (triggerCollider) triggerCollider->setOffset(offset.x, offset.y);
}

void EnergyBall::update(float dt) {
    spin(dt);
    GameObject::update(dt);
}

void EnergyBall::onTriggerEnter(ContactInfo& contact) {
    Collider* other = contact.colliderB;
    if (!other || other->trigger) return;
    if (!other->owner || !other->owner->isType("Wall")) return;
    if (!burstsOnWall() || !sprite || destroyed) return;
    // Out of the physics pass: the burst comes at the next action step.
    sprite->runAction(CallFunc::create([this] { burst(); }));
}

int EnergyBall::lifeOrbChance(const int chances[5], int life, int containers) {
    // The divisions are whole-number ones. With 12 containers, life 0 to 2 takes the first chance,
    // 3 to 5 the second, 6 to 11 the third, 12 to 17 the fourth, 18 to 23 the fifth, and 24 or
    // more gives 0.
    if (life < containers / 4) return chances[0];
    if (life < containers / 2) return chances[1];
    if (life < containers) return chances[2];
    if (life < 1.5f * containers) return chances[3];
    if (life < 2 * containers) return chances[4];
    return 0;
}

void EnergyBall::burst() {
    // Several wall contacts can each queue a burst before the first one runs, so the test is made
    // again here.
    if (destroyed) return;
    const Vec2 at = getPosition();
    playFx("death_big", at, 100, 1.0f / 32);
    leaveForGood();
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(kImpactSound);
    dropLifeOrb(lifeOrbChance(style->orbChances, Interface::life, Interface::heartContainers));
}
