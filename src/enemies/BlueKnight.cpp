// The blue knight's colliders, patrol and lunge.
#include "enemies/BlueKnight.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

// Drives a walking knight by two cooperating parts: a plan of timed actions, and a check on each
// frame that can cut the plan short. Planning picks standing and walking, walking alone, or an
// attack, and queues the steps that set animation, motion and weapon. The frame update looks for
// obstacles and for the heroine, stops a patrol when either calls for it, and keeps the body's
// motion in line with the animation shown. walkDirection is the way the next walk should go and
// moveDirection the way last set by a plan, and comparing them shows whether a turn is pending.
// Three extra boxes follow the knight and must enter and leave the physics engine with it.
USING_NS_CC;

namespace {

Collider* makeKnightBox(float w, float h, const std::string& name, const std::string& tag, GameObject* owner,
                  Vec2 offset, bool trigger, std::vector<std::string> ignored) {
    Collider* c = Collider::create(w, h, name, tag, owner);
    c->setOffset(offset.x, offset.y);
    c->trigger = trigger;
    c->ignoreList = std::move(ignored);
    return c;
}

} // namespace

BlueKnight* BlueKnight::create(ValueMap& data) {
    auto* knight = new BlueKnight();
    if (!knight->initWithData(data)) {
        delete knight;
        return nullptr;
    }
    knight->autorelease();
    return knight;
}

// Gives back the references taken by the retain calls in init(). The pointers are still null if
// init() was never reached.
BlueKnight::~BlueKnight() {
    for (Collider* c : {area, frontBox, bodyTouchBox, weaponBox})
        if (c) c->release();
}

// The base versions are called by qualified name because a plain init() would dispatch to this
// class's own. That one runs last, as it uses zDepth and the position.
bool BlueKnight::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    NeoEnnemi::init();
    return init();
}

bool BlueKnight::init() {
    setSpriteSheet(true, "blueknights" + std::to_string(zDepth), "blueknights");
    setSprite(Sprite::createWithSpriteFrameName(animationNames[0] + "_0000.png"));
    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, "blueknights"), name);

    RigidBody* b = RigidBody::create();
    b->direction = Vec2(0, 1.5f);
    b->auxVector1 = Vec2(2, 2);
    b->velocity = Vec2::ZERO;
    b->maxVelocity = b->acceleration = b->auxVector2 = b->deceleration = Vec2(kWalkSpeed, 5);
    b->auxVector3 = Vec2::ZERO;
    b->copyToAirParameters();
    b->wholeMove = false;
    b->frozen = false;
    b->gravity = true;
    setRigidBody(b);

    const std::vector<std::string> others = {"Ennemi", "NPC", "Collectible"};
    setCollider(makeKnightBox(20, 36, "BlueKnight", "BlueKnight", this, Vec2(0, -18), false,
                        {"Player", "Ennemi", "NPC", "Collectible"}));
    Collider* hitBox = makeKnightBox(32, 32, "BlueKnight", "HitBox", this, Vec2(0, -18), true, {});
    setTriggerCollider(hitBox);
    bodyTouchBox = makeKnightBox(22, 32, "RedKnight", "TouchBox", this, Vec2(0, -18), false, others);
    bodyTouchBox->addTag("Ennemi");
    bodyTouchBox->retain();
    listedTypes = {"DeadZone", "HitZone"};

    addRecord(new ActionStand(1.0f, 2.0f));
    addRecord(new ActionWalk());
    addRecord(new ActionAttack());
    // The order matters: 0 is stand then walk, 1 is walk alone and 2 is the attack. Elsewhere, an
    // index below 2 means that the plan may be interrupted.
    sequences = {{records[0], records[1]}, {records[1]}, {records[2]}};

    life = maxLife = 6;
    attackPower = 2;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;
    knockbackOnHit = true;
    setName("BlueKnight");
    addType("BlueKnight");

    area = makeKnightBox(120, 36, "FishKidArea", "FishKidArea", this, Vec2(0, -18), true, others);
    area->retain();
    weaponBox = makeKnightBox(38, 52, "Weapon", "Weapon", this, Vec2(22, -4), true, others);
    weaponBox->addTag("Ennemi");
    weaponBox->setEnabled(false);
    weaponBox->retain();
    extraCollider = weaponBox;
    frontBox = makeKnightBox(12, 56, "TouchBox", "TouchBox", this, Vec2(16, 4), true, others);
    frontBox->addTag("Ennemi");
    frontBox->retain();
    // Needs all three boxes to exist already. The area is left out, since only its rectangle is
    // read.
    registerBoxes(true);
    pushesOnTouch = true;
    selectedSequence = -1;
    attackDelay = kAttackDelay;
    for (Collider* c : {area, weaponBox, frontBox, bodyTouchBox})
        c->setPosition(getPosition());
    onEnter();
    return true;
}

GameObject* BlueKnight::player() { return EnemyCommon::findPlayer(); }

bool BlueKnight::checkMove() { return probe.check(this); }

// Judges by direction, the way the knight faces, and is false when there is no heroine.
bool BlueKnight::playerInFront() const {
    GameObject* hero = player();
    if (!hero) return false;
    return direction == 1 ? hero->getPositionX() > getPositionX() : getPositionX() > hero->getPositionX();
}

bool BlueKnight::playerInArea() {
    // The area is not among the boxes moved by updateBehaviour(), so it is brought to the knight
    // just before its rectangle is used.
    area->setPosition(getPosition());
    GameObject* hero = player();
    return hero && hero->triggerCollider && area->getRect().intersectsRect(hero->triggerCollider->getRect());
}

// Also puts the speed limit back to walking pace, which matters after a lunge has raised it.
void BlueKnight::stopWalkMotion() {
    if (!body) return;
    body->setDirectionX(0);
    body->setVelocityX(0);
    body->setMaxVelocityX(kWalkSpeed);
}

void BlueKnight::updateBehaviour(float dt) {
    attackDelay -= dt;
    if (checkMove()) {
        // The delay must have dropped below zero, and a running attack is left alone: its last
        // steps restore the front box, the delay and the knockback, and would be lost if it were
        // stopped.
        if (selectedSequence < 2 && attackDelay < 0 && playerInArea() && playerInFront()) {
            stopCurrentAction();
            stopWalkMotion(); // the next AI step plans the attack
        }
    } else {
        // Both tests rely on the two directions still being equal, so the stop must come before
        // the flip. Once flipped they differ, and further blocked frames neither stop the new plan
        // nor turn the knight again until a walk sets moveDirection.
        if (walkDirection == moveDirection && selectedSequence < 2) stopCurrentAction();
        if (walkDirection == moveDirection) walkDirection = -walkDirection;
        // Runs on each blocked frame, during an attack as well, so a lunge is halted at an
        // obstacle too.
        stopWalkMotion();
    }
    NeoEnnemi::updateBehaviour(dt);
    if (!knockedBack && body) {
        // The animation decides the motion: walking drives the body and standing holds it still.
        // The attack animation matches neither branch, which leaves the lunge's own speed
        // untouched. Testing the pointer first keeps a missing animation from matching a null
        // entry.
        if (currentAnimation && currentAnimation == animations[animationNames[1]]) {
            body->setDirectionX(walkDirection * kWalkSpeed);
            body->setMaxVelocityX(kWalkSpeed);
        } else if (currentAnimation && currentAnimation == animations[animationNames[0]]) {
            stopWalkMotion();
        }
    }
    // Placed after the base update so that the boxes take the position the knight has at the end
    // of it.
    for (Collider* c : {weaponBox, frontBox, bodyTouchBox})
        c->setPosition(getPosition());
}

int BlueKnight::frameCount(const std::string& name) const {
    auto found = animations.find(name);
    return found == animations.end() ? 0 : static_cast<int>(found->second->getFrames().size());
}

// Choices are made now, but the queued steps take effect only when the sequence reaches them. The
// steps hold the body by plain pointer, so a plan must not outlive it.
void BlueKnight::think() {
    const bool inArea = playerInArea();
    selectedSequence = GameRandom::next() % 2;
    // The attack overrides the random patrol choice under the same conditions that made
    // updateBehaviour() stop the previous plan.
    if (inArea && attackDelay < 0 && playerInFront()) selectedSequence = 2;

    RigidBody* b = body;
    auto call = [](std::function<void()> f) { return CallFunc::create(std::move(f)); };
    auto motion = [b, call](float dirX, float velX, float maxX) {
        return call([b, dirX, velX, maxX] {
            b->setDirectionX(dirX);
            b->setVelocityX(velX);
            b->setMaxVelocityX(maxX);
        });
    };
    GameObject* hero = player();
    const float x = getPositionX();
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[selectedSequence]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            actions.pushBack(motion(0, 0, kWalkSpeed));
            actions.pushBack(call([this] { playNamedAnimation(animationNames[0], 0.1f, true); }));
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionWalk*>(record)) {
            // A walk cut short by an obstacle has already turned the next walk around.
            if (walkDirection == moveDirection) {
                // Beyond 120 px the way is drawn at random, and nearer it leads toward the
                // heroine. Without a heroine the else branch gives left.
                if (hero && hero->getPosition().distance(getPosition()) > 120)
                    walkDirection = GameRandom::next() % 2 == 0 ? -1 : 1;
                else
                    walkDirection = hero && hero->getPositionX() > x ? 1 : -1;
            }
            const int d = walkDirection;
            // moveDirection changes only when the walk begins, so in the stand-and-walk plan a
            // turn stays pending throughout the stand.
            actions.pushBack(call([this, d] { setMoveDirection(d); }));
            actions.pushBack(call([this] { playNamedAnimation(animationNames[1], 0.035f, true); }));
            actions.pushBack(motion(d * kWalkSpeed, d * kWalkSpeed, kWalkSpeed));
            // At 0.6 px per 1/60 s, three unhindered seconds cover about 108 px.
            actions.pushBack(DelayTime::create(3.0f));
            actions.pushBack(motion(0, 0, 0));
        } else if (dynamic_cast<ActionAttack*>(record)) {
            walkDirection = hero && hero->getPositionX() > x ? 1 : -1;
            const int d = walkDirection;
            // Uses the facing at planning time, which agrees with d because the attack is chosen
            // only with the heroine in front.
            const float lunge = direction * kLungeSpeed;
            // The wind-up of 0.5 s uses up ten frames of 0.05 s, so this is the time left in the
            // animation plus 0.18 s. An animation of 16 frames would give 6 x 0.05 + 0.18 = 0.48
            // s.
            const float slide = static_cast<float>(frameCount(animationNames[2]) - 10) * 0.05f + 0.18f;
            actions.pushBack(call([this] { setKnockbackOnHit(false); }));
            actions.pushBack(call([this, d] { setMoveDirection(d); }));
            // With no direction to drive it, the body moves in the lunge by its given velocity
            // alone, slowed by the small deceleration set along with it.
            actions.pushBack(call([b] { b->setDirectionX(0); }));
            actions.pushBack(call([this] { playNamedAnimation(animationNames[2], 0.05f, false); }));
            actions.pushBack(DelayTime::create(0.5f));
            actions.pushBack(call([this] { setWeaponActive(true); }));
            // The front box stays off through the strike and the 1.82 s of recovery that follow.
            actions.pushBack(call([this] { frontBox->setEnabled(false); }));
            actions.pushBack(call([b, lunge] {
                b->setVelocityX(lunge);
                b->setMaxVelocityX(kLungeSpeed);
                b->setDecelerationX(0.045f);
            }));
            actions.pushBack(DelayTime::create(slide));
            actions.pushBack(call([b] {
                b->setMaxVelocityX(kWalkSpeed);
                b->setDecelerationX(kWalkSpeed);
            }));
            actions.pushBack(call([this] { setWeaponActive(false); }));
            actions.pushBack(DelayTime::create(1.82f));
            actions.pushBack(call([this] { frontBox->setEnabled(true); }));
            // The delay restarts at the end of the recovery, so more than three further seconds
            // pass before another attack can be chosen.
            actions.pushBack(call([this] { resetAttackDelay(); }));
            actions.pushBack(call([this] { setKnockbackOnHit(true); }));
        }
    }
    runPlan(actions);
}

void BlueKnight::setWeaponActive(bool on) {
    if (on)
        SoundEngine::getInstance()->playEffect(51);
    else
        PhysicEngine::getInstance()->forgetContacts(weaponBox);
    weaponBox->setEnabled(on);
}

void BlueKnight::die() {
    NeoEnnemi::die();
    bodyTouchBox->setEnabled(false);
    frontBox->setEnabled(false);
}

void BlueKnight::reset() {
    NeoEnnemi::reset();
    weaponBox->setEnabled(false);
    // An attack cut short by the reset would leave this box off, so it is set again here, but
    // stays off for a disabled knight.
    frontBox->setEnabled(!disabled);
}

// The weapon and body boxes leave the engine here as well, through registerBoxes().
void BlueKnight::deactivate() {
    NeoEnnemi::deactivate();
    frontBox->setEnabled(false);
    registerBoxes(false);
}

void BlueKnight::activate() {
    GameObject::activate();
    // A knight that is disabled or out of the world keeps its boxes out of the engine.
    if (!disabled && isInWorld()) registerBoxes(true);
}

void BlueKnight::destroyObject() {
    // Done before the base class destroys the object, while the boxes can still be taken out.
    registerBoxes(false);
    GameObject::destroyObject();
}

void BlueKnight::registerBoxes(bool on) {
    // The engine holds a registered collider's owner, so the boxes leave it with the knight.
    PhysicEngine* engine = PhysicEngine::getInstance();
    for (Collider* c : {weaponBox, frontBox, bodyTouchBox}) {
        if (on)
            engine->addCollider(c);
        else
            engine->removeCollider(c);
    }
}
