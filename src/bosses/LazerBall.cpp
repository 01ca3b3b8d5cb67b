// Anguis's electric ball and its staging.
#include "bosses/LazerBall.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothScaleTo.h"
#include "effects/SmoothyMove.h"
#include "objects/LifeOrb.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Interface.h"
#include "world/ObjectRegistry.h"

#include <cmath>

// Lets a boss stage one ball: appear and charge animate it, the launch methods throw it at the
// heroine, and flyTo sends it to a point where it bursts. The throws all end in launch, which
// wakes a resting body and gives it the velocity. A wall bursts the ball only while that body is
// active, so a ball waiting with its body asleep is spared until appear or a throw wakes it.
USING_NS_CC;

namespace {
// No more orbs are left near a burst that already has this many around it.
constexpr int kNearbyOrbLimit = 6;
const EnergyBall::Style kLazerBallStyle = {4, 20, "materialsSpriteSheet", "electricball_0000.png", "electricball", 1.0f,
                                  {40, 30, 20, 10, 5}, 101};

GameObject* hero() { return ObjectRegistry::findObjectByName("Player"); }
} // namespace

LazerBall* LazerBall::create(Vec2 start, Vec2 velocity) {
    auto* ball = new LazerBall();
    if (!ball->initWithVelocity(start, velocity)) {
        delete ball;
        return nullptr;
    }
    ball->autorelease();
    return ball;
}

bool LazerBall::initWithVelocity(Vec2 start, Vec2 velocity) {
    if (!initBall(kLazerBallStyle, start, velocity)) return false;
    angle = static_cast<float>(GameRandom::next() % 360);
    spinning = true;
    shaking = false;
    burstOnWall = true;
    addType("LazerBall");
    addType("BossElement");
    // Cocos holds back the actions of a node that has not entered; entering here lets those of
    // shake and flyTo run.
    onEnter();
    return true;
}

void LazerBall::update(float dt) {
    if (spinning) spin(dt);
    if (shaking)
        setSpriteOffset(static_cast<float>(GameRandom::next() % 17 - 8), static_cast<float>(GameRandom::next() % 17 - 8));
    GameObject::update(dt);
}

bool LazerBall::burstsOnWall() const {
    return burstOnWall && body && body->active;
}

void LazerBall::shake(float seconds) {
    shaking = true;
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { setShaking(false); }), nullptr));
}

void LazerBall::wakeBody() {
    if (!body || body->active) return;
    // Ground contact from before the sleep is cleared, so the ball does not start out as standing
    // on something.
    body->platform = nullptr;
    body->grounded = false;
    body->moving = false;
    body->setActive(true);
}

void LazerBall::launch(Vec2 velocity) {
    wakeBody();
    if (!body) return;
    // The limit takes the sizes without signs, (-3, 4) giving (3, 4). The copy to the air
    // parameters comes last, once the new values are in place.
    body->velocity = body->direction = velocity;
    body->maxVelocity = Vec2(std::fabs(velocity.x), std::fabs(velocity.y));
    body->copyToAirParameters();
}

void LazerBall::launchAtHero(float k) {
    GameObject* target = hero();
    if (!target) return;
    Vec2 heading = target->getPosition() - getPosition();
    heading.normalize();
    launch(heading * 2 * k);
}

// Below 480 px the factor is k, beyond that it grows with distance: 720 px gives 1.5 k and 960 px
// gives 2 k.
void LazerBall::launchAtHeroByDistance(float k) {
    GameObject* target = hero();
    if (!target) return;
    const float d = target->getPosition().distance(getPosition());
    launchAtHero(d < 480 ? k : k * ((d - 480) / 480 + 1));
}

void LazerBall::launchAtHeroWithAngle(float k, float angleOffset) {
    GameObject* target = hero();
    if (!target) return;
    const Vec2 gap = target->getPosition() - getPosition();
    const float length = gap.length();
    // With no gap there is no direction, and the division below would be by zero.
    if (length <= 0) return;
    const float heading = std::atan2(gap.y / length, gap.x / length) + angleOffset;
    launch(Vec2(std::cos(heading), std::sin(heading)) * 2 * k);
}

void LazerBall::flyTo(float duration, Vec2 target) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::vivazed_ballshoot);
    runAction(Sequence::create(SmoothyMove::create(duration, target - getPosition()),
                               CallFunc::create([this] { burst(); }), nullptr));
}

void LazerBall::appear() {
    if (!sprite) return;
    sprite->setScale(0.2f);
    sprite->setOpacity(0);
    sprite->setVisible(true);
    if (triggerCollider) triggerCollider->setEnabled(true);
    wakeBody();
    sprite->runAction(SmoothScaleTo::create(0.3f, 0.2f, 1.0f));
    sprite->runAction(SmoothFadeIn::create(0.3f, 0, 255));
}

void LazerBall::charge() {
    if (!sprite) return;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::vivazed_charge);
    const float s = sprite->getScale();
    // Grows to twice the scale, then settles at 1.7 times. The trigger changes at 0.65 s, when
    // both are done; s is captured because the scale has moved on by then. At s = 1 the side
    // becomes 30.6.
    sprite->runAction(Sequence::create(SmoothScaleTo::create(0.4f, s, 2 * s), SmoothScaleTo::create(0.25f, 2 * s, 1.7f * s),
                                       nullptr));
    sprite->runAction(Sequence::create(DelayTime::create(0.65f), CallFunc::create([this, s] {
                                           const float side = 18 * 1.7f * s;
                                           if (triggerCollider) triggerCollider->setRect(Rect(0, 0, side, side));
                                       }),
                                       nullptr));
}

void LazerBall::dropLifeOrb(int chance) {
    // The draw runs from 0 to 100, so a chance of 50 lets 50 draws of 101 through.
    if (GameRandom::next() % 101 >= chance) return;
    const LayersGesture* room = LayersGesture::current;
    const Vec2 at = getPosition();
    // Orbs count in this room only, within 300 px sideways and 50 px up or down; with no current
    // room the count stays 0 and sets no limit.
    int nearby = 0;
    for (GameObject* object : GameObject::allObjects)
        if (room && object->roomId == room->roomId && object->isType("LifeOrb") &&
            std::fabs(object->getPositionX() - at.x) < 300 && std::fabs(object->getPositionY() - at.y) < 50)
            ++nearby;
    if (nearby >= kNearbyOrbLimit) return;
    // Big one time in two while she has fewer than three heart containers, else one in ten.
    const int span = Interface::heartContainers < 3 ? 2 : 10;
    LifeOrb::createAt(GameRandom::next() % span == 0, at);
}
