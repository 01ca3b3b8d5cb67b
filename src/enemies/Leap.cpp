// The leaping enemies' arc, jump, landing and air control.
#include "enemies/Leap.h"

#include "actors/EnemyCommon.h"
#include "actors/NeoEnnemi.h"
#include "core/GameRandom.h"
#include "enemies/GroundProbe.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

// Turns a wished jump height into a take-off speed and flight time, and builds the plans that play
// them. A jump plan sets the body moving and ends in a long wait; land() replaces it with the
// landing plan. During the flight, controlDrift() is the per-step check that can end the drift
// early. It relies on the platform that the take-off cleared and on the start height saved by
// appendJumpRecord().
USING_NS_CC;

namespace Leap {

Arc arcFor(const RigidBody* body, float height) {
    Arc arc;
    const float g = body ? std::fabs(body->acceleration.y * body->direction.y * 0.015f) : 0.0f;
    if (g <= 0 || height <= 0) return arc;
    const float u = std::sqrt(2 * height * g);
    // With g = 6 x 1 x 0.015 = 0.09 and a height of 24.2, u is about 2.09, the take-off 2.17 and
    // the rise 24.1 frames.
    arc.takeOff = u + u / height;
    arc.riseFrames = arc.takeOff / g;
    return arc;
}

int frameCount(const NonPlayable* enemy, const std::string& name) {
    auto found = enemy->animations.find(name);
    return found == enemy->animations.end() || !found->second ? 0
                                                              : static_cast<int>(found->second->getFrames().size());
}

DelayTime* waitFrames(float frames, float frameDelay) { return DelayTime::create(std::max(frames, 0.0f) * frameDelay); }

void chooseFacing(NeoEnnemi* enemy) {
    GameObject* hero = EnemyCommon::findPlayer();
    int side;
    if (!hero || hero->getPosition().distance(enemy->getPosition()) > 120)
        side = GameRandom::next() % 2 == 0 ? -1 : 1;
    else
        side = hero->getPositionX() > enemy->getPositionX() ? 1 : -1;
    // The test is strict, so a heroine at exactly the same x counts as being on the left.
    enemy->setMoveDirection(side);
}

void giveBody(NeoEnnemi* enemy, float width, float height, const std::string& name) {
    RigidBody* b = RigidBody::create();
    b->gravity = true;
    b->wholeMove = false;
    b->frozen = false;
    b->direction = Vec2(0, 1);
    b->auxVector1 = Vec2(1, 1);
    b->velocity = Vec2::ZERO;
    b->maxVelocity = b->acceleration = b->auxVector2 = b->deceleration = b->auxVector3 = Vec2(1, 6);
    // Must follow the settings above, or the air parameters would miss them.
    b->copyToAirParameters();
    enemy->setRigidBody(b);

    Collider* main = Collider::create(width, height, name, name, enemy);
    main->setOffset(0, -6);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    enemy->setCollider(main);
    Collider* hit = Collider::create(width, height, name, name, enemy);
    hit->setOffset(0, -6);
    enemy->setTriggerCollider(hit);
}

void appendJumpRecord(NeoEnnemi* enemy, Vector<FiniteTimeAction*>& actions, const Names& names, float& jumpStartY) {
    const float height = GameRandom::next() % 3 == 0 ? kHighJump : kLowJump;
    const Arc arc = arcFor(enemy->body, height);
    // The drift keeps the facing it has now, whatever a turn at the head of the plan does.
    enemy->moveDirection = enemy->direction;
    jumpStartY = enemy->getPositionY();
    appendJump(enemy, actions, names, arc, static_cast<float>(enemy->direction));
}

void appendJump(NeoEnnemi* enemy, Vector<FiniteTimeAction*>& actions, const Names& names, const Arc& arc,
                float across) {
    const float delay = names.frameDelay;
    // The names are captured by value, since the callback runs after this function has returned.
    actions.pushBack(CallFunc::create([enemy, names] { enemy->playNamedAnimation(names.prejump, names.frameDelay, false); }));
    actions.pushBack(waitFrames(static_cast<float>(frameCount(enemy, names.prejump)), delay));
    actions.pushBack(CallFunc::create([enemy, names] { enemy->playNamedAnimation(names.jump, names.frameDelay, false); }));
    const float takeOff = arc.takeOff;
    actions.pushBack(CallFunc::create([enemy, takeOff, across] {
        if (RigidBody* b = enemy->body) {
            b->setVelocityY(takeOff);
            b->setDirectionX(across);
            // While a platform is set, controlDrift() returns at once, so the take-off clears it.
            b->setPlatform(nullptr);
        }
    }));
    // Up and down take the same time: a low jump drifts for about 2 x 24.1 / 60 = 0.8 s.
    actions.pushBack(DelayTime::create(2 * arc.riseFrames / 60));
    actions.pushBack(CallFunc::create([enemy] {
        if (enemy->body) enemy->body->setDirectionX(0);
    }));
    // Keeps the plan alive when the ground is lower than the take-off point and the fall outlasts
    // the computed arc.
    actions.pushBack(DelayTime::create(10));
}

void land(NeoEnnemi* enemy, const Names& names) {
    Vector<FiniteTimeAction*> actions;
    // A landing on higher ground can come before the jump plan has ended the drift, so it is ended
    // here too.
    actions.pushBack(CallFunc::create([enemy] {
        if (enemy->body) enemy->body->setDirectionX(0);
    }));
    actions.pushBack(CallFunc::create([enemy, names] { enemy->playNamedAnimation(names.fallImpact, names.frameDelay, false); }));
    actions.pushBack(waitFrames(static_cast<float>(frameCount(enemy, names.fallImpact)), names.frameDelay));
    actions.pushBack(CallFunc::create([enemy, names] { enemy->playNamedAnimation(names.stand, names.frameDelay, true); }));
    actions.pushBack(DelayTime::create(1));
    enemy->runPlan(actions);
}

bool mayDrift(NeoEnnemi* enemy, float frontHeight, float jumpStartY) {
    GroundProbe::Shape shape = GroundProbe::mainForm(enemy, jumpStartY);
    shape.frontHeight = frontHeight;
    return GroundProbe::checkMove(enemy, shape);
}

void controlDrift(NeoEnnemi* enemy, float frontHeight, float jumpStartY) {
    RigidBody* b = enemy->body;
    if (!b || b->platform || b->direction.x == 0) return;
    if (!mayDrift(enemy, frontHeight, jumpStartY)) {
        // Clearing the direction alone would leave the present speed. With it at 0, later calls
        // return early, so the drift does not resume by itself.
        b->direction.x = 0;
        b->velocity.x = 0;
    }
}

} // namespace Leap
