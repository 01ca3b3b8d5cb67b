// The crow's patrol and its skull drops.
#include "enemies/Crow.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "effects/SmoothyMove.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <cmath>

// Runs two things side by side: a patrol planned leg by leg in think(), and a drop test made in
// update(). They share only the crow's position and direction. update() first puts the carried
// skull on its proper side, then, once dropTimer has run out, passes the heroine's place and input
// to shouldDrop(). A drop creates a separate falling projectile, while the carried sprite is
// hidden and grown back.
USING_NS_CC;

Crow* Crow::create(ValueMap& data) {
    auto* crow = new Crow();
    if (!crow->initWithData(data)) {
        delete crow;
        return nullptr;
    }
    crow->autorelease();
    return crow;
}

bool Crow::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    NeoEnnemi::init();
    return init();
}

bool Crow::init() {
    setSpriteSheet(true, "crows" + std::to_string(zDepth), "crows");
    setSprite(Sprite::createWithSpriteFrameName("crow_0000.png"));
    if (sprite) {
        skull = Sprite::createWithSpriteFrameName("crow_skullhead.png");
        if (skull) {
            const Size s = sprite->getContentSize();
            // A child is placed from its parent's lower left corner, hence the half sizes: the
            // skull sits 5 px left of the sprite's middle and 11 px below it.
            skull->setPosition(s.width / 2 - 5, s.height / 2 - 11);
            sprite->addChild(skull, -1);
        }
    }
    addAnimation(buildAnimation("crow", "crows"), "crow");
    playNamedAnimation("crow", 1.0f / 20, true);

    Collider* box = Collider::create(20, 20, "Crow", "Crow", this);
    box->ignoreList = {"Ennemi", "NPC"};
    setTriggerCollider(box);

    const Vec2 spot = getPosition();
    pointA = spot - Vec2(kReach, 0);
    pointB = spot + Vec2(kReach, 0);
    addRecord(new ActionWalkTo(-1, pointA, pointB));
    sequences = {{records[0]}};
    dropTimer = 0;
    // Enemies that drop marbles all give them the same chance.
    dropChance = 40;
    setName("Crow");
    addType("Crow");
    deathEffectSize = 2;
    onEnter();
    return true;
}

void Crow::think() {
    // Each leg runs from where the crow is to the far turning point, so the turns never drift.
    const float x = getPositionX();
    // A crow exactly at its starting x goes left first. From there the leg is 84 px and lasts 84 /
    // 36 = 2.33 s; a full crossing is 168 px in 4.67 s.
    const int d = initialPosition.x > x ? 1 : -1;
    const float to = d == 1 ? pointB.x : pointA.x;
    moveDirection = d;
    Vector<FiniteTimeAction*> actions;
    actions.pushBack(CallFunc::create([this, d] { setDirection(d); }));
    actions.pushBack(SmoothyMove::create(std::fabs(to - x) / kSpeed, Vec2(to - x, 0)));
    runPlan(actions);
}

float Crow::skullX() const {
    if (!sprite || !skull) return getPositionX();
    // Turns the skull's place, counted from the sprite's left edge, into one counted from its
    // middle. For a 40 px sprite and a skull at 15 this gives 5 px left of the sprite's centre.
    return getPositionX() + spriteOffset.x + skull->getPositionX() - sprite->getContentSize().width / 2;
}

bool Crow::shouldDrop(Vec2 hero, float input) const {
    const Vec2 p = getPosition();
    // The 64 px reach is measured from the crow itself, while the tests below measure from the
    // skull.
    if (!(p.y > hero.y) || !(std::fabs(p.x - hero.x) < 64)) return false;
    const float g = skullX();
    // A moving heroine must still have the skull ahead of her; one standing still must be within 8
    // px of it. With the skull at 195 and her at 150, input to the right passes, but no input
    // fails, as 45 is not below 8.
    return (input > 0 && hero.x < g) || (input < 0 && hero.x > g) || (input == 0 && std::fabs(g - hero.x) < 8);
}

void Crow::placeSkull() {
    if (!sprite || !skull) return;
    const Size s = sprite->getContentSize();
    const bool left = direction == -1;
    skull->setPosition(s.width / 2 + (left ? 5 : -5), s.height / 2 - 11);
    skull->setFlippedX(!left);
}

void Crow::update(float dt) {
    NonPlayable::update(dt);
    if (disabled) return;
    // Comes before the drop test, because skullX() and dropSkull() both read the place set here.
    placeSkull();
    dropTimer -= dt;
    // The timer goes on below zero while there is no target, so the skull falls in the first
    // update that finds one.
    if (dropTimer >= 0) return;
    GameObject* hero = EnemyCommon::findPlayer();
    if (!hero || !shouldDrop(hero->getPosition(), hero->body ? hero->body->direction.x : 0)) return;
    dropSkull();
    dropTimer = kDropInterval;
    if (!skull) return;
    skull->setOpacity(0);
    skull->setScale(0.1f);
    // Fade and growth run in parallel and end after 2.3 + 0.5 = 2.8 s, the same as kDropInterval.
    // Change one and the other has to follow, or a skull may drop before it has grown back.
    skull->runAction(Sequence::create(DelayTime::create(2.3f), FadeIn::create(0.5f), nullptr));
    skull->runAction(Sequence::create(DelayTime::create(2.3f), ScaleTo::create(0.5f, 1.0f), nullptr));
}

void Crow::dropSkull() {
    Vec2 at = getPosition();
    if (sprite && skull)
        at = getPosition() + spriteOffset + skull->getPosition() - Vec2(sprite->getContentSize() / 2);
    // The registry keeps the shot; the crow holds no reference to it.
    Projectile* shot = Projectile::createWithSpeed(10, at, "skullhead", "particule2_0000");
    if (!shot || !shot->body) return;
    RigidBody* b = shot->body;
    b->wholeMove = true;
    b->frozen = false;
    b->gravity = true;
    b->direction = Vec2(0, 2.7f);
    b->auxVector1 = Vec2(0, 1.5f);
    // The shot starts out already moving down and gets no sideways speed, so it falls straight
    // from where the skull hung.
    b->velocity = Vec2(0, -0.5f);
    b->maxVelocity = Vec2(0, 5);
    b->acceleration.y = 2.7f;
}
