// Collectible: the bob, the taking animation and the hidden state of a pick-up taken before.
#include "objects/Collectible.h"

#include "core/GameRandom.h"
#include "effects/OneShotEffects.h"
#include "effects/SmoothMove.h"
#include "effects/Smoothstep.h"
#include "physics/Collider.h"

// Gives pick-ups their common life: placed, floating, taken. syncPosition holds the trigger off
// briefly, update moves the sprite alone while bobbing is set, and playPickupEffect runs the
// taking as actions on the sprite. pickedUp ties them together: once it is set, update does
// nothing more and the delayed callback leaves the trigger off.
USING_NS_CC;

namespace {
// A pick-up just put down cannot be taken at once: she would take a chest's gift as it appears.
const float kTakeDelay = 0.25f;
// The taking: the sprite rises 36 pixels over 0.6 s and fades after half a second.
const float kRise = 36.0f;
const float kRiseTime = 0.6f;
const float kFadeDelay = 0.5f;
const float kCollectibleFadeTime = 0.4f;
const int kCollectibleSparkles = 5;
const float kSparkleStep = 0.1f;
const int kCollectibleSparkleLayer = 12;
} // namespace

void Collectible::resetPickupFields() {
    bobbing = false;
    pickedUp = false;
    bobTime = 0.0f;
    bobAmplitude = 5.0f;
    setName("Collectible");
    addType("Collectible");
}

bool Collectible::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    resetPickupFields();
    return true;
}

bool Collectible::initAt(Vec2 position) {
    if (!GameObject::init()) return false;
    // A default that a subclass may replace before it builds its sprite, as Bille does.
    zDepth = 7;
    setObjectPosition(position);
    resetPickupFields();
    return true;
}

void Collectible::syncPosition() {
    GameObject::syncPosition();
    if (!triggerCollider) return;
    triggerCollider->setEnabled(false);
    if (!sprite) return;
    sprite->runAction(Sequence::create(DelayTime::create(kTakeDelay), CallFunc::create([this] {
                                           if (triggerCollider && !pickedUp) triggerCollider->setEnabled(true);
                                       }),
                                       nullptr));
}

void Collectible::update(float dt) {
    if (pickedUp) return;
    if (!bobbing) GameObject::update(dt);
    // pickedUp is tested a second time so that a pick-up taken during GameObject::update is not
    // moved by the bob afterwards.
    if (pickedUp || !bobbing) return;
    // The curve's argument grows by two thirds a second, so it reaches 1 at a bobTime of 1.5 s.
    bobTime += dt;
    if (sprite)
        sprite->setPositionY(getPosition().y + spriteOffset.y +
                             bobAmplitude * pingPongSmoothstep(bobTime * 2.0f / 3.0f, 0.0f, 1.0f));
}

void Collectible::playPickupEffect() {
    // Also keeps the callback waiting in syncPosition from turning the trigger back on during the
    // taking.
    pickedUp = true;
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (collider) collider->setEnabled(false);
    if (!sprite) return;
    Sprite* body = sprite;
    // The fade runs from 0.5 to 0.9 s and so overlaps the end of the rise at 0.6 s; the last
    // callback holds the sprite, not the object.
    body->runAction(Sequence::create(DelayTime::create(kFadeDelay), FadeOut::create(kCollectibleFadeTime),
                                     CallFunc::create([body] { body->setVisible(false); }), nullptr));
    body->runAction(SmoothMove::create(kRiseTime, body->getPosition() + Vec2(0, kRise)));
    for (int i = 1; i <= kCollectibleSparkles; ++i)
        body->runAction(Sequence::create(DelayTime::create(i * kSparkleStep),
                                         CallFunc::create([this] { spawnSparkle(); }), nullptr));
}

void Collectible::spawnSparkle() {
    if (!sprite) return;
    // At least 1, since a remainder by zero is undefined. A width of 24 gives offsets 0 to 23,
    // which end up -12 to 11 from the sprite's position.
    const int width = std::max(1, static_cast<int>(objectSize.width));
    const int height = std::max(1, static_cast<int>(objectSize.height));
    const int dx = static_cast<int>(GameRandom::next() % width);
    const int dy = static_cast<int>(GameRandom::next() % height);
    const Vec2 at = sprite->getPosition() - Vec2(objectSize.width / 2, objectSize.height / 2) + Vec2(dx, dy);
    playSheetFx("ame_stars", at, "materialsSpriteSheet", kCollectibleSparkleLayer, false, 0.1f);
}

void Collectible::hide() {
    pickedUp = true;
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (collider) collider->setEnabled(false);
    if (sprite) sprite->setVisible(false);
}
