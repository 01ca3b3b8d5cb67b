// The big crystal's wandering, defence pose, trembling death and shard burst.
#include "enemies/BigCrystal.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <cmath>

// Runs a wandering crystal by drawing one plan of timed steps after another. Think turns a chosen
// sequence of records into actions, and the per-frame update can cut a plan short, at an obstacle
// or to curl up under a falling heroine. The area and top box are not moved by the plan, so the
// update carries them along. Death sets a flag that stops further planning, trembles, bursts into
// shards and then hands over to the ordinary death sequence. The body set-up and the death are
// static and take the enemy as a parameter, so that another enemy can use them.
USING_NS_CC;

BigCrystal* BigCrystal::create(ValueMap& data) {
    auto* crystal = new BigCrystal();
    if (!crystal->initWithData(data)) {
        delete crystal;
        return nullptr;
    }
    crystal->autorelease();
    return crystal;
}

BigCrystal::~BigCrystal() {
    // Both pointers are still null if the crystal is destroyed before init has made them.
    for (Collider* c : {area, topBox})
        if (c) c->release();
}

bool BigCrystal::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    NeoEnnemi::init();
    // Init comes last because it reads the depth, the position and the facing.
    return init();
}

bool BigCrystal::init() {
    setSpriteSheet(true, "bigcrystals" + std::to_string(zDepth), "bigcrystals");
    setSprite(Sprite::createWithSpriteFrameName(animationNames[0] + "_0000.png"));
    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, "bigcrystals"), name);

    setUpCrystalBody(this, "BigCrystal");

    topBox = Collider::create(26, 14, "TouchBox", "TouchBox", this);
    topBox->setOffset(0, 20);
    topBox->trigger = true;
    topBox->ignoreList = {"Ennemi", "NPC", "Collectible"};
    topBox->retain();
    registerTopBox(true);

    addRecord(new ActionStand(1.0f, 3.0f));
    const Vec2 p = getPosition();
    addRecord(new ActionWalkTo(-1, p - Vec2(60, 0), p + Vec2(60, 0)));
    addRecord(new ActionTurn());
    // Think picks by index: 0 stands and then walks, 1 walks at once, and 2 turns to the heroine
    // and then walks. Reordering the list changes what it chooses.
    sequences = {{records[0], records[1]}, {records[1]}, {records[2], records[1]}};

    area = Collider::create(192, 48, "BigCrystalArea", "BigCrystalArea", this);
    area->trigger = true;
    area->retain();
    area->setPosition(getPosition());
    playerWasFalling = false;
    ownDirection = flipX ? -1 : 1;
    setName("BigCrystal");
    addType("BigCrystal");
    topBox->setPosition(getPosition());
    onEnter();
    return true;
}

void BigCrystal::setUpCrystalBody(NeoEnnemi* enemy, const std::string& name) {
    enemy->setRigidBody(EnemyCommon::walkerBody());

    Collider* main = Collider::create(26, 34, name, name, enemy);
    main->setOffset(0, -1);
    // The main collider ignores the heroine while the hit box below does not, so she can pass into
    // the crystal and still be touched by it.
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    enemy->setCollider(main);
    Collider* hitBox = Collider::create(26, 34, name, name, enemy);
    hitBox->setOffset(0, -1);
    hitBox->ignoreList = {"Ennemi", "NPC", "Collectible"};
    enemy->setTriggerCollider(hitBox);
    enemy->listedTypes = {"DeadZone", "HitZone"};

    enemy->life = enemy->maxLife = 6;
    enemy->attackPower = 2;
    enemy->defence = 0;
    enemy->dropChance = 40;
    enemy->deathEffectSize = 1;
    enemy->richLoot = true;
    enemy->pushesOnTouch = false;
    enemy->knockbackOnHit = true;
}

bool BigCrystal::checkMove() { return probe.check(this); }

// Within 90 px she counts as near if she is less than 24 px to either side or is moving toward the
// crystal. At 60 px to its left she is near while her input is to the right, but not while she
// stands still.
bool BigCrystal::heroNear(Vec2 hero, float input) const {
    const float x = getPositionX();
    return hero.distance(getPosition()) < 90 &&
           (std::fabs(hero.x - x) < 24 || (input > 0 && x > hero.x) || (input < 0 && hero.x > x));
}

void BigCrystal::updateBehaviour(float dt) {
    if (!checkMove()) {
        // The plan is dropped along with the turn, since its walk was built for the old direction;
        // the next think reads the new one.
        ownDirection = -ownDirection;
        stopCurrentAction();
    }
    GameObject* hero = EnemyCommon::findPlayer();
    RigidBody* heroBody = hero ? hero->body : nullptr;
    // A dead crystal no longer curls up.
    if (heroBody && !disabled && heroNear(hero->getPosition(), heroBody->direction.x)) {
        const bool falling = !heroBody->grounded && heroBody->velocity.y < 0;
        // The pose starts on the change to falling, so one long fall does not restart it every
        // frame. The flag is updated while she is near, so a fall begun farther off can still set
        // it off on her approach.
        if (falling && !playerWasFalling) {
            stopCurrentAction();
            Vector<FiniteTimeAction*> pose;
            pose.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[2], kFrameDelay, false); }));
            pose.pushBack(DelayTime::create(3.0f));
            runPlan(pose);
        }
        playerWasFalling = falling;
    }
    NeoEnnemi::updateBehaviour(dt);
    area->setPosition(getPosition());
    topBox->setPosition(getPosition());
}

void BigCrystal::think() {
    GameObject* hero = EnemyCommon::findPlayer();
    const bool inArea = hero && hero->triggerCollider && area->getRect().intersectsRect(hero->triggerCollider->getRect());
    // With the heroine in the area the choice is fixed; otherwise standing first or walking at
    // once is an even draw.
    const int chosen = inArea ? 2 : GameRandom::next() % 2;
    const float x = getPositionX();
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[chosen]) {
        if (dynamic_cast<ActionTurn*>(record)) {
            // Without a heroine, or with her at exactly the same x, the crystal turns left.
            ownDirection = hero && hero->getPositionX() > x ? 1 : -1;
            // The callback runs later, so it takes a copy of the direction rather than reading a
            // field that may have changed by then.
            const int d = ownDirection;
            actions.pushBack(DelayTime::create(0.1f));
            actions.pushBack(CallFunc::create([this, d] { setDirection(d); }));
        } else if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[0], kFrameDelay, true); }));
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionWalkTo*>(record)) {
            // Draws 48 to 143 px, which at 12 px per second makes a walk of 4 to about 11.9 s.
            const float distance = static_cast<float>(48 + GameRandom::next() % 96);
            moveDirection = ownDirection;
            const int d = ownDirection;
            actions.pushBack(CallFunc::create([this, d] { setDirection(d); }));
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[1], kFrameDelay, true); }));
            actions.pushBack(MoveBy::create(distance / kWalkSpeed, Vec2(d * distance, 0)));
        }
    }
    runPlan(actions);
}

void BigCrystal::onActionFinished() {
    if (!dying) nextAction();
}

void BigCrystal::startDeath() {
    // A second call during the trembling would start another burst and another death sequence.
    if (dying) return;
    dying = true;
    dieTrembling(this, "");
}

void BigCrystal::dieTrembling(NeoEnnemi* enemy, const std::string& impact) {
    enemy->stopAnimation();
    // The steps run on the enemy while the shaking runs on its sprite. The 1 s wait matches the
    // shake's 20 steps of 0.05 s, so the burst comes as the trembling ends.
    enemy->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([enemy] {
                                          if (enemy->collider) enemy->collider->setEnabled(false);
                                          if (enemy->body) enemy->body->setActive(false);
                                          startShake(enemy);
                                      }),
                                      DelayTime::create(1.0f), CallFunc::create([enemy, impact] {
                                          burst(enemy, impact);
                                          enemy->deathSequence();
                                      }),
                                      nullptr));
}

void BigCrystal::startShake(NeoEnnemi* enemy) {
    if (!enemy->sprite) return;
    enemy->sprite->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([enemy] { shakeStep(enemy); }), nullptr), 20));
}

void BigCrystal::shakeStep(NeoEnnemi* enemy) {
    // Each axis draws from -2 to 2 px afresh, without adding to the last shift, so the sprite does
    // not drift away.
    const int dx = GameRandom::next() % 5 - 2;
    const int dy = GameRandom::next() % 5 - 2;
    enemy->setSpriteOffset(static_cast<float>(dx), static_cast<float>(dy));
}

void BigCrystal::burst(NeoEnnemi* enemy, const std::string& impact) {
    int left = 0, right = 0;
    for (int i = 0; i < 8; ++i) {
        const float dx = static_cast<float>(GameRandom::next() % 2 * 4 - 2);
        // The registry keeps each shard; the enemy holds no reference to them.
        Projectile* shard = Projectile::createWithSprite(enemy->getPosition() + Vec2(dx, 8), "projectile", impact);
        if (!shard) continue;
        if (shard->sprite)
            shard->sprite->runAction(RepeatForever::create(RotateBy::create(0.6f, enemy->direction * 380.0f)));
        // The counters hold the sides drawn, before any correction. Six left draws in a row bring
        // left to 6, so the sixth shard already goes right and so do the last two: five left,
        // three right.
        int s = GameRandom::next() % 2 * 2 - 1;
        (s < 0 ? left : right) += 1;
        if (left > 5)
            s = 1;
        else if (right > 5)
            s = -1;
        // Odd shards fly higher and wider. Even ones start at 3.75 to 4.73 upward and 0.4 to 1.29
        // sideways, odd ones at 4.75 to 5.73 and 1.4 to 2.29.
        const bool odd = i % 2 == 1;
        const float vy = static_cast<float>(GameRandom::next() % 60) / 60 + (odd ? 4.75f : 3.75f);
        const float vx = s * (static_cast<float>(GameRandom::next() % 90) / 100 + (odd ? 1.4f : 0.4f));
        RigidBody* b = shard->body;
        if (!b) continue;
        b->gravity = true;
        b->direction = Vec2(2.0f * s, 2.1f);
        b->auxVector1 = Vec2(2, 2.1f);
        b->velocity = Vec2(vx, vy);
        // The limits are sizes without a sign, hence the absolute value; the vertical 6 lies above
        // the fastest upward start of 5.73.
        b->maxVelocity = b->acceleration = b->auxVector2 = Vec2(std::fabs(vx), 6);
        b->deceleration = b->auxVector3 = Vec2::ZERO;
        b->copyToAirParameters();
    }
}

void BigCrystal::die() {
    NeoEnnemi::die();
    topBox->setEnabled(false);
}

void BigCrystal::reset() {
    NeoEnnemi::reset();
    // The top box hurts again after a reset, as it did when the crystal was placed.
    topBox->setEnabled(!disabled);
}

void BigCrystal::activate() {
    GameObject::activate();
    // A disabled crystal, or one not in the world, does not get its top box back here.
    if (disabled || !isInWorld()) return;
    registerTopBox(true);
    topBox->setEnabled(true);
}

void BigCrystal::deactivate() {
    NeoEnnemi::deactivate();
    topBox->setEnabled(false);
    registerTopBox(false);
}

void BigCrystal::destroyObject() {
    // The box is unregistered before the crystal is torn down, while its pointer is still held.
    registerTopBox(false);
    GameObject::destroyObject();
}

void BigCrystal::registerTopBox(bool on) {
    // The engine holds a registered collider's owner, so the box leaves it with the crystal.
    PhysicEngine* engine = PhysicEngine::getInstance();
    if (on)
        engine->addCollider(topBox);
    else
        engine->removeCollider(topBox);
}
