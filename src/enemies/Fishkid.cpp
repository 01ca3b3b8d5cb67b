// The fish kid's patrol and lunge.
#include "enemies/Fishkid.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/Leap.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <functional>

// Runs a ground walker that paces and lunges. think builds each plan, a pause and a walk, a walk
// alone, or the lunge, as steps that set the body's speeds and switch the weapon box. Meanwhile
// updateBehaviour looks ahead every frame and cuts a pacing plan short when the way is blocked or
// a lunge is due. walkDirection holds the side wanted for the next walk and moveDirection the
// present heading; a difference between them means the turn is already decided.
USING_NS_CC;

const std::string Fishkid::animationNames[3] = {"fishkid_stand", "fishkid_walk", "fishkid_attack"};

namespace {
// Held by reference in each fish kid, so it must outlive them.
const Fishkid::Kind kKidKind{"fishkids", "Fishkid", Fishkid::animationNames, 3,          1, false, Vec2::ZERO,
                             Size(20, 32), "Fishkid", Size(20, 36),          Vec2(20, 0)};
} // namespace

Fishkid::Fishkid() : Fishkid(kKidKind) {}

Fishkid* Fishkid::create(ValueMap& data) {
    auto* kid = new Fishkid();
    if (!kid->initWithData(data)) {
        delete kid;
        return nullptr;
    }
    kid->autorelease();
    return kid;
}

// The area is not among the extras, so its reference is given back here.
Fishkid::~Fishkid() { CC_SAFE_RELEASE(area); }

bool Fishkid::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool Fishkid::init() {
    const std::string sheet = kind.sheet;
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    setSprite(Sprite::createWithSpriteFrameName(kind.names[0] + "_0000.png"));
    for (int i = 0; i < 3; ++i)
        addAnimation(buildAnimation(kind.names[i], sheet), kind.names[i]);

    RigidBody* b = RigidBody::create();
    b->gravity = true;
    b->wholeMove = false;
    b->frozen = false;
    b->direction = Vec2(0, 1.5f);
    b->auxVector1 = Vec2(2, 2);
    b->velocity = Vec2::ZERO;
    b->maxVelocity = b->acceleration = b->auxVector2 = b->deceleration = Vec2(kWalkSpeed, 5);
    b->auxVector3 = Vec2::ZERO;
    // Copied after all the ground values are set, so the body moves by the same numbers in the
    // air.
    b->copyToAirParameters();
    setRigidBody(b);

    Collider* main = Collider::create(20, 36, kind.name, kind.name, this);
    main->setOffset(kind.bodyOffset.x, kind.bodyOffset.y);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    Collider* trigger =
        Collider::create(kind.triggerSize.width, kind.triggerSize.height, kind.triggerName, kind.name, this);
    trigger->setOffset(kind.bodyOffset.x, kind.bodyOffset.y);
    setTriggerCollider(trigger);
    listedTypes = {"DeadZone", "HitZone"};

    addRecord(new ActionStand(1.0f, 2.0f));
    addRecord(new ActionWalk());
    addRecord(new ActionAttack());
    // The order must match the Sequence enum. The lunge has to stay last, because updateBehaviour
    // takes anything below Attack for a plan it may cut short.
    sequences = {{records[0], records[1]}, {records[1]}, {records[2]}};

    life = maxLife = kind.life;
    attackPower = kind.attack;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;
    pushesOnTouch = kind.knocksHeroBack;
    setName(kind.name);
    addType(kind.name);

    const std::vector<std::string> others = {"Ennemi", "NPC", "Collectible"};
    area = Collider::create(120, 36, "FishKidArea", "FishKidArea", this);
    area->setOffset(kind.bodyOffset.x, kind.bodyOffset.y);
    area->trigger = true;
    area->ignoreList = others;
    // Kept by hand because the area is never given to the engine or to extras.
    area->retain();
    area->setPosition(getPosition());
    Collider* weapon = Collider::create(kind.weaponSize.width, kind.weaponSize.height, "Weapon", "Weapon", this);
    weapon->addTag("Ennemi");
    weapon->setOffset(kind.weaponOffset.x, kind.weaponOffset.y);
    weapon->trigger = true;
    weapon->ignoreList = others;
    extraCollider = extras.add(weapon);
    // Registered by the line above but disabled until a lunge needs it.
    weapon->setEnabled(false);
    currentSequence = NoSequence;
    // It starts with the full cooldown, so no lunge comes in its first 3 s.
    attackCooldown = kAttackCooldown;
    onEnter();
    return true;
}

void Fishkid::activate() {
    NeoEnnemi::activate();
    if (isInWorld()) extras.setRegistered(true);
}

void Fishkid::deactivate() {
    NeoEnnemi::deactivate();
    extras.setRegistered(false);
}

void Fishkid::destroyObject() {
    // Unregistered before the base class's teardown, as the engine holds the owner of a registered
    // collider.
    extras.setRegistered(false);
    NeoEnnemi::destroyObject();
}

bool Fishkid::heroInArea() {
    return EnemyCommon::playerInArea(area, this);
}

bool Fishkid::heroInFront() const {
    GameObject* hero = EnemyCommon::findPlayer();
    if (!hero) return false;
    // Both comparisons are strict, so a heroine at exactly the same x is in front on neither side.
    return direction == 1 ? hero->getPositionX() > getPositionX() : getPositionX() > hero->getPositionX();
}

void Fishkid::stopWalkMotion() {
    if (!body) return;
    body->setDirectionX(0);
    body->setVelocityX(0);
    // The top speed is put back to the walk's, since a finished walk leaves it at 0 and a lunge
    // raises it.
    body->setMaxVelocityX(kWalkSpeed);
}

void Fishkid::updateBehaviour(float dt) {
    // It keeps falling below zero until a lunge restarts it, so a ready fish kid stays ready.
    attackCooldown -= dt;
    if (!checkMove()) {
        // Blocked: the walk ends (not a lunge) and the next one goes the other way.
        if (walkDirection == moveDirection && currentSequence < Attack) stopCurrentAction();
        if (walkDirection == moveDirection) walkDirection = -walkDirection;
        // This runs in a lunge too: a wall stops the motion while the lunge's plan goes on.
        stopWalkMotion();
    } else if (currentSequence < Attack && attackCooldown < 0 && heroInArea() && heroInFront()) {
        stopCurrentAction();
        stopWalkMotion(); // the next plan is the lunge
    }
    NeoEnnemi::updateBehaviour(dt);
    // Set again after the base update so that the walk holds its speed; during a knockback the
    // body is left alone.
    if (!knockedBack && body) {
        if (isShowingAnimation(kind.names[1])) {
            body->setDirectionX(walkDirection * kWalkSpeed);
            body->setMaxVelocityX(kWalkSpeed);
        } else if (isShowingAnimation(kind.names[0])) {
            stopWalkMotion();
        }
    }
    // The box follows every frame, so it moves with the lunge.
    if (extraCollider) extraCollider->setPosition(getPosition());
}

void Fishkid::think() {
    const bool inArea = heroInArea();
    // The draw gives only StandWalk or Walk; the lunge is never drawn, only put in its place when
    // all three conditions hold.
    currentSequence = GameRandom::next() % 2;
    if (inArea && attackCooldown < 0 && heroInFront()) currentSequence = Attack;

    RigidBody* b = body;
    auto call = [](std::function<void()> f) { return CallFunc::create(std::move(f)); };
    // Makes one step that sets the three horizontal values together. The numbers are fixed when
    // the plan is built and applied when the step runs.
    auto motion = [b, call](float dirX, float velX, float maxX) {
        return call([b, dirX, velX, maxX] {
            if (!b) return;
            b->setDirectionX(dirX);
            b->setVelocityX(velX);
            b->setMaxVelocityX(maxX);
        });
    };
    GameObject* hero = EnemyCommon::findPlayer();
    const float x = getPositionX();
    Vector<FiniteTimeAction*> actions;
    // Sides, waits and speeds are settled in this loop, before the first step runs, so a walk
    // after a pause goes the way chosen before it.
    for (ActionIA* record : sequences[currentSequence]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            const float wait = stand->drawDuration();
            actions.pushBack(motion(0, 0, kWalkSpeed));
            actions.pushBack(call([this] { playNamedAnimation(kind.names[0], 0.1f, true); }));
            actions.pushBack(DelayTime::create(wait));
        } else if (dynamic_cast<ActionWalk*>(record)) {
            // A walk cut short by an obstacle has already turned the next walk around.
            if (walkDirection == moveDirection) {
                // A heroine 150 px away leaves the side to chance, while one 80 px to the right
                // gives 1. With no heroine it is -1.
                if (hero && hero->getPosition().distance(getPosition()) > 120)
                    walkDirection = GameRandom::next() % 2 == 1 ? 1 : -1;
                else
                    walkDirection = hero && hero->getPositionX() > x ? 1 : -1;
            }
            const int s = walkDirection;
            actions.pushBack(call([this, s] { setFacing(s); }));
            actions.pushBack(call([this] { playNamedAnimation(kind.names[1], 0.035f, true); }));
            actions.pushBack(motion(s * kWalkSpeed, s * kWalkSpeed, kWalkSpeed));
            actions.pushBack(DelayTime::create(3.0f));
            actions.pushBack(motion(0, 0, 0));
        } else if (dynamic_cast<ActionAttack*>(record)) {
            walkDirection = hero && hero->getPositionX() > x ? 1 : -1;
            const int s = walkDirection;
            // A lunge is planned only with her strictly in front, so the current facing and the
            // side just chosen agree: facing 1 gives 2.4.
            const float lunge = static_cast<float>(direction) * kLungeSpeed;
            const int frames = Leap::frameCount(this, kind.names[2]);
            // Hits do not knock it back from here until the plan's last step allows it again.
            actions.pushBack(call([this] { setKnockbackAllowed(false); }));
            actions.pushBack(call([this, s] { setFacing(s); }));
            actions.pushBack(call([b] {
                if (b) b->setDirectionX(0);
            }));
            actions.pushBack(call([this] { playNamedAnimation(kind.names[2], 0.05f, false); }));
            // These 0.5 s are ten frames of 0.05 s, the ten taken off in the later wait. A
            // 20-frame sheet then keeps the weapon live for 10 * 0.05 + 0.18 = 0.68 s, while 6
            // frames would give -0.02, raised to 0.
            actions.pushBack(DelayTime::create(0.5f));
            actions.pushBack(call([this] { setWeaponActive(true); }));
            actions.pushBack(call([b, lunge] {
                if (!b) return;
                b->setVelocityX(lunge);
                b->setMaxVelocityX(kLungeSpeed);
                // Far below the walk's 0.6, so the push is not braked at once. Top speed and
                // deceleration both go back to the walk's when the weapon's time is up.
                b->setDecelerationX(0.045f);
            }));
            // Live until 0.18 s after the animation ends; a short sheet waits nothing here.
            actions.pushBack(DelayTime::create(std::max(0.0f, static_cast<float>(frames - 10) * 0.05f + 0.18f)));
            actions.pushBack(call([b] {
                if (!b) return;
                b->setMaxVelocityX(kWalkSpeed);
                b->setDecelerationX(kWalkSpeed);
            }));
            actions.pushBack(call([this] { setWeaponActive(false); }));
            actions.pushBack(DelayTime::create(1.82f));
            // Restarted after the rest, so the 3 s count from the end of the lunge plan and not
            // from the strike.
            actions.pushBack(call([this] { restartAttackCooldown(); }));
            actions.pushBack(call([this] { setKnockbackAllowed(true); }));
        }
    }
    runPlan(actions);
}

void Fishkid::setWeaponActive(bool on) {
    // When switching off, the box's contacts are forgotten before it is disabled, so none carries
    // over into the next lunge. The sound belongs to switching on alone.
    if (!extraCollider) return;
    if (on)
        SoundEngine::getInstance()->playEffect(51);
    else
        PhysicEngine::getInstance()->forgetContacts(extraCollider);
    extraCollider->setEnabled(on);
}
