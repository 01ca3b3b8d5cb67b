// The death flower's cycle of waiting and seed bursts.
#include "enemies/DeathFlower.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

// Repeats a single plan, a wait followed by a burst of five seeds, with no choice between
// sequences. think() lays out the whole plan in advance as timed steps, and those steps call
// shoot(), which takes the side from direction at that moment. faceHero(), onScreen() and
// stopPlanAndEffect() work on the object handed to them and keep no state of their own.
USING_NS_CC;

DeathFlower* DeathFlower::create(ValueMap& data) {
    auto* flower = new DeathFlower();
    if (!flower->initWithData(data)) {
        delete flower;
        return nullptr;
    }
    flower->autorelease();
    return flower;
}

bool DeathFlower::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool DeathFlower::init() {
    setSpriteSheet(true, "deathflowers" + std::to_string(zDepth), "deathflowers");
    setSprite(Sprite::createWithSpriteFrameName(animationNames[0] + "_0000.png"));
    addAnimation(buildAnimation(animationNames[0], "deathflowers"), animationNames[0]);
    playNamedAnimation(animationNames[0], 0.04f, true);

    Collider* box = Collider::create(24, 18, "DeathFlower", "DeathFlower", this);
    box->setOffset(0, -12);
    setTriggerCollider(box);
    listedTypes = {"DeadZone", "HitZone"};

    auto* stand = addRecord(new ActionStand(2.5f, 5.5f));
    auto* shoots = addRecord(new ActionShoots());
    sequences = {{stand, shoots}};

    life = maxLife = 3;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;
    richLoot = false;
    knockbackOnHit = knockbackOnGuard = false;

    setName("DeathFlower");
    addType("DeathFlower");
    onEnter();
    return true;
}

void DeathFlower::think() {
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[0]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            steps.pushBack(CallFunc::create([this] { facePlayer(); }));
            // The wait is drawn while planning, so each plan has its length fixed before it
            // starts.
            steps.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionShoots*>(record)) {
            // Faces her again, since she may have crossed over during the wait. The plan does not
            // turn the flower between the seeds.
            steps.pushBack(CallFunc::create([this] { facePlayer(); }));
            for (int i = 0; i < 5; ++i) {
                // The delay comes before each seed: they leave at 0.155 s, 0.31 s and so on up to
                // 0.775 s after the turn.
                steps.pushBack(DelayTime::create(0.155f));
                steps.pushBack(CallFunc::create([this] { shoot(); }));
            }
        }
    }
    runPlan(steps);
}

void DeathFlower::faceHero(NonPlayable* self) {
    GameObject* player = EnemyCommon::findPlayer();
    // Without a heroine, or with her at the same x, the result is left.
    self->direction = player && player->getPositionX() > self->getPositionX() ? 1 : -1;
}

void DeathFlower::shoot() {
    // Gives -2 or 2, so the seeds leave from two points 4 px apart.
    const float dx = static_cast<float>(GameRandom::next() % 2 * 4 - 2);
    // The registry keeps the seed alive; the flower keeps no hold on it.
    Projectile* seed = Projectile::createWithSprite(getPosition() + Vec2(dx, 12), "projectile", "particule2_0000");
    if (!seed) return;
    const float facing = static_cast<float>(direction);
    // One turn of 380 degrees every 0.6 s, clockwise when facing right and the other way when
    // facing left.
    if (seed->sprite) seed->sprite->runAction(RepeatForever::create(RotateBy::create(0.6f, facing * 380)));
    seed->burstOnSolid = false;
    seed->burstOnLanding = true;
    if (RigidBody* b = seed->body) {
        b->wholeMove = true;
        b->gravity = true;
        b->frozen = false;
        b->direction = b->auxVector1 = b->velocity = b->maxVelocity = Vec2(2, 2);
        b->acceleration = b->auxVector2 = b->deceleration = b->auxVector3 = Vec2(2, 2);
        b->copyToAirParameters();
        b->direction = Vec2(facing * 1.32f, 1.88f);
        b->velocity = Vec2(facing * 1.32f, 2.15f);
        b->auxVector1 = Vec2(1.32f, 1.85f);
        b->maxVelocity = Vec2(1.32f, 4);
        // Copied a second time because the launch values were set after the first copy; the air
        // parameters would otherwise keep the plain 2, 2 ones.
        b->copyToAirParameters();
    }
    if (onScreen(this)) SoundEngine::getInstance()->playEffect(45);
}

bool DeathFlower::onScreen(const GameObject* self) {
    Camera2D* camera = Camera2D::current;
    if (!camera) return true;
    // A zoom of 0 or less counts as 1, which avoids a division by zero below.
    const float z = camera->zoom > 0 ? camera->zoom : 1.0f;
    const Vec2 c = camera->getPosition();
    const float x = self->getPositionX(), y = self->getPositionY();
    const float w = self->objectSize.width, h = self->objectSize.height;
    // The view reaches 320 / zoom to each side and 180 / zoom up and down. At zoom 2 that is 160
    // px: an object 32 px wide and 170 px from the centre has its near edge at 154 and counts as
    // visible, at 180 px it does not.
    return !(x - w / 2 - c.x > 320 / z || c.x - x - w / 2 > 320 / z || y - h / 2 - c.y > 180 / z ||
             c.y - y - h / 2 > 180 / z);
}

void DeathFlower::stopCurrentAction() { stopPlanAndEffect(this); }

void DeathFlower::stopPlanAndEffect(NonPlayable* self) {
    // The class name in the call bypasses the override; a plain virtual call on a flower would
    // come straight back here without end.
    self->NonPlayable::stopCurrentAction();
    if (!self->sprite) return;
    self->sprite->stopActionByTag(kSpriteEffectTag);
    // An effect stopped midway cannot restore the colour itself, so it is set back here.
    self->sprite->setColor(Color3B::WHITE);
}
