// The skull shells' wandering, their choice of plan, their shots and their armour.
#include "enemies/SkullShell.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/DeathFlower.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

#include <algorithm>
#include <cmath>

// An armoured walker that wanders, turns on the heroine and shoots. Each update looks ahead and
// cuts a blocked walk short; think() then picks a plan by her nearness and by chance, and turns
// its records into timed steps. SkullShellSup keeps the wandering but swaps the single straight
// shot for a volley of ten lobbed ones. Sword hits count only on the tail box, which sits apart
// from the two main colliders, so each change of the shell's life must switch it as well.
USING_NS_CC;

const std::string SkullShell::animationNames[3] = {"stand", "walk", "shoot"};

const SkullShell::Kind SkullShell::kSkullShell{"skullshells",   "skullshell1_",   "SkullShell", "SkullShell",
                                               "SkullShellSup", "SkullShellArea", "SkullShell"};
const SkullShell::Kind SkullShell::kSkullShellSup{"skullshells2", "skullshell2_",      "SkullShellSup", "SkullShellSup",
                                                  "HitBox",       "SkullShellSupArea", "SkullShellSup"};

// Each gap is waited before its shot, so the shots leave at 0.35, 0.55, 0.75, then 1.0, 1.2, 1.4,
// then 1.65, 1.85, 2.05 and last 2.3 s: threes with a slightly longer pause between them.
const float SkullShellSup::kVolleyGaps[10] = {0.35f, 0.2f, 0.2f, 0.25f, 0.2f, 0.2f, 0.25f, 0.2f, 0.2f, 0.25f};

namespace {
template <class T> T* madeShell(T* shell, ValueMap& data) {
    // Until autorelease() is called nobody else owns the new shell, so a failed load must delete
    // it here.
    if (!shell->initWithData(data)) {
        delete shell;
        return nullptr;
    }
    shell->autorelease();
    return shell;
}
constexpr float kSkullShellFrameDelay = 0.04f;
// The straight shot leaves on this frame of the attack.
} // namespace

SkullShell* SkullShell::create(ValueMap& data) { return madeShell(new SkullShell(kSkullShell), data); }

SkullShellSup* SkullShellSup::create(ValueMap& data) { return madeShell(new SkullShellSup(), data); }

SkullShell::~SkullShell() { CC_SAFE_RELEASE(area); }

bool SkullShell::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

// The tests on `body`, `tailBox` and `area` keep a repeated call from building those a second
// time.
bool SkullShell::init() {
    setSpriteSheet(true, kind.sheet + std::to_string(zDepth), kind.sheet);
    setSprite(Sprite::createWithSpriteFrameName(animationName(0) + "_0000.png"));
    for (int e = 0; e < 3; ++e)
        addAnimation(buildAnimation(animationName(e), kind.sheet), animationName(e));

    if (!body) setRigidBody(EnemyCommon::walkerBody());
    // This box ignores the heroine and meets the ground; the "Shell" box of the same size is the
    // one that can meet her and her sword.
    Collider* main = Collider::create(40, 24, kind.mainName, kind.mainName, this);
    main->setOffset(0, -12);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    Collider* shell = Collider::create(40, 24, "Shell", kind.shellTag, this);
    shell->setOffset(0, -12);
    shell->ignoreList = {"Ennemi", "NPC", "Collectible"};
    setTriggerCollider(shell);
    if (!tailBox) {
        Collider* tail = Collider::create(8, 8, "Tail", kind.tailTag, this);
        // With these offsets the tail covers x -24 to -16 and y -24 to -16, so it overlaps the
        // shell's lower corner and sticks out 4 px past it.
        tail->setOffset(-20, -20);
        tail->ignoreList = {"Ennemi", "NPC", "Collectible"};
        tail->trigger = true;
        tail->setPosition(getPosition());
        tailBox = extras.add(tail);
    }
    listedTypes = {"DeadZone", "HitZone"};

    auto* stand = addRecord(new ActionStand(1.5f, 2.8f));
    auto* walk = addRecord(new ActionWalkTo(-1, getPosition() + Vec2(60, 0), getPosition() + Vec2(-60, 0)));
    auto* turn = addRecord(new ActionTurn());
    turn->parameter = 0;
    auto* shoots = addRecord(new ActionShoots());
    // think() uses the plan's number as the index here, so the order must match the plan
    // constants: its `next() % 2` picks one of the first two rows.
    sequences = {{stand, walk}, {walk}, {turn, walk}, {turn, shoots}, {stand}};

    life = maxLife = 6;
    attackPower = 2;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;

    if (!area) {
        area = Collider::create(240, 48, kind.areaName, kind.areaName, this);
        area->trigger = true;
        // The area is not handed to `extras`, so this reference keeps it alive until the
        // destructor releases it.
        area->retain();
    }
    area->setPosition(getPosition());
    hero = EnemyCommon::findPlayer();
    currentBehaviour = -1;
    setName(kind.name);
    addType(kind.name);
    onEnter();
    return true;
}

bool SkullShell::checkMove() { return probe.check(this); }

// Looks to the side opposite the moving direction, that is, whether the shell could turn back.
bool SkullShell::canAdvance() { return behind.checkSide(this, -moveDirection); }

// Flipping `walkDirection` only sets the heading of the next walk; the probes go by
// `moveDirection`, which think() takes over from it when planning one. As that happens before the
// plan runs, a blocked way also cuts the stand that comes ahead of a walk. A shooting plan is not
// interrupted.
void SkullShell::updateBehaviour(float dt) {
    // A blocked way ends a walk at once and turns the heading about; with the other side blocked
    // too, the shell stops wandering for good.
    if (!checkMove() && currentBehaviour < TurnThenShoot) {
        walkDirection = -walkDirection;
        stopCurrentAction();
        if (!canAdvance()) stuck = true;
    }
    NeoEnnemi::updateBehaviour(dt);
    // Both boxes are moved by hand after the base update, so that they sit where it left the
    // shell.
    area->setPosition(getPosition());
    tailBox->setPosition(getPosition());
}

// With the heroine in the area it shoots two times in three and otherwise turns and walks, even
// when stuck. With her outside it shoots one time in four; the rest of the time a stuck shell
// stands, and a free one takes either of the first two plans with even odds.
void SkullShell::think() {
    if (!hero) hero = EnemyCommon::findPlayer();
    int plan = Walk;
    if (EnemyCommon::playerInArea(area, this)) {
        plan = GameRandom::next() % 3 != 0 ? TurnThenShoot : TurnThenWalk;
    } else if (GameRandom::next() % 4 == 0) {
        plan = TurnThenShoot;
    } else if (stuck) {
        plan = Stand;
    } else {
        plan = GameRandom::next() % 2;
    }
    currentBehaviour = plan;

    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[plan]) {
        if (dynamic_cast<ActionTurn*>(record)) {
            const int facing = hero && hero->getPositionX() > getPositionX() ? 1 : -1;
            // Set while planning, so that a walk later in the same plan already heads toward her.
            // With no heroine, or level with her, the side is left.
            walkDirection = facing;
            steps.pushBack(DelayTime::create(0.1f));
            steps.pushBack(CallFunc::create([this, facing] { setDirection(facing); }));
        } else if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            const std::string name = animationName(0);
            steps.pushBack(CallFunc::create([this, name] { playNamedAnimation(name, kSkullShellFrameDelay, true); }));
            steps.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionWalkTo*>(record)) {
            // The length is 36 to 95 px, and dividing it by 12 gives a steady 12 px per second: 60
            // px takes 5 s.
            const float distance = static_cast<float>(GameRandom::next() % 60 + 36);
            moveDirection = walkDirection;
            const int facing = moveDirection;
            const std::string name = animationName(1);
            steps.pushBack(CallFunc::create([this, facing] { setDirection(facing); }));
            steps.pushBack(CallFunc::create([this, name] { playNamedAnimation(name, kSkullShellFrameDelay, true); }));
            steps.pushBack(MoveBy::create(distance / 12, Vec2(static_cast<float>(facing) * distance, 0)));
        } else if (dynamic_cast<ActionShoots*>(record)) {
            addShootSteps(steps);
        }
    }
    runPlan(steps);
}

void SkullShell::addShootSteps(Vector<FiniteTimeAction*>& steps) {
    const std::string name = animationName(2);
    auto found = animations.find(name);
    const int frames = found != animations.end() && found->second
                           ? static_cast<int>(found->second->getFrames().size())
                           : 0;
    steps.pushBack(CallFunc::create([this, name] { playNamedAnimation(name, kSkullShellFrameDelay, true); }));
    // 0.52 s is 13 frames of 0.04 s, which ties the shot to the picture; change the delay and this
    // wait together.
    steps.pushBack(DelayTime::create(0.52f));
    steps.pushBack(CallFunc::create([this] { shoot(); }));
    // The step ends with the animation's first pass; a sheet shorter than the shot's frame
    // leaves no wait rather than a negative one.
    steps.pushBack(DelayTime::create(std::max(0.0f, static_cast<float>(frames - kShotFrame) * kSkullShellFrameDelay)));
}

// The side is read when the shot leaves, not when the plan was made. Off screen the shot still
// flies, only without its sound.
void SkullShell::shoot() {
    if (DeathFlower::onScreen(this)) SoundEngine::getInstance()->playEffect(45);
    // The registry keeps the shot alive; the shell keeps no hold on it.
    Projectile* shot = Projectile::createWithSpeed(10, getPosition() + Vec2(0, -16), "lazerball", "");
    if (!shot) return;
    if (shot->body) shot->body->direction.x = static_cast<float>(direction) * 4;
    shot->guardable = false;
}

// The animation loops for as long as the volley lasts, so the last step has to stop it.
void SkullShellSup::addShootSteps(Vector<FiniteTimeAction*>& steps) {
    const std::string name = animationName(2);
    steps.pushBack(CallFunc::create([this, name] { playNamedAnimation(name, 0.04f, true); }));
    for (float gap : kVolleyGaps) {
        steps.pushBack(DelayTime::create(gap));
        steps.pushBack(CallFunc::create([this] { shoot(); }));
    }
    steps.pushBack(DelayTime::create(kVolleyEnd));
    steps.pushBack(CallFunc::create([this] { stopAnimation(); }));
}

void SkullShellSup::shoot() { lobShot(this, 8); }

Projectile* SkullShellSup::lobShot(NeoEnnemi* shooter, float rise) {
    // One draw puts the shot 2 px left or right of the shooter's middle; the side it flies to is a
    // separate draw, so the two need not agree.
    const float k = static_cast<float>(GameRandom::next() % 2);
    // The registry keeps the shot alive; the shooter keeps no hold on it.
    Projectile* shot = Projectile::createWithSprite(shooter->getPosition() + Vec2(4 * k - 2, rise), "lazerball", "");
    if (!shot) return nullptr;
    const float facing = static_cast<float>(shooter->direction);
    if (shot->sprite) shot->sprite->runAction(RepeatForever::create(RotateBy::create(0.6f, facing * 380)));
    shot->burstOnSolid = false;
    shot->burstOnLanding = true;
    shot->burstOnPushable = true;
    shot->guardable = false;
    const float side = static_cast<float>(2 * (GameRandom::next() % 2) - 1);
    // The rise is drawn before the drift: 3.25 to 5.07 up, 0.25 to 2.04 across, px per 1/60 s.
    const float up = static_cast<float>(GameRandom::next() % 110) / 60.0f + 3.25f;
    const float across = side * (static_cast<float>(GameRandom::next() % 180) / 100.0f + 0.25f);
    if (RigidBody* b = shot->body) {
        b->gravity = true;
        b->direction = Vec2(2 * side, 2.1f);
        b->auxVector1 = Vec2(2, 2.1f);
        b->velocity = Vec2(across, up);
        // The upward limit of 5.1 lies just over the highest draw, 5.07, so no throw is cut;
        // sideways the limit is the drawn drift itself.
        b->maxVelocity = b->acceleration = b->auxVector2 = Vec2(std::fabs(across), 5.1f);
        b->deceleration = b->auxVector3 = Vec2::ZERO;
        b->copyToAirParameters();
    }
    if (DeathFlower::onScreen(shooter)) SoundEngine::getInstance()->playEffect(45);
    return shot;
}

// The contact may name the shell's collider on either side, so that is sorted out first. What
// decides is whether the weapon's box reaches the tail's box: a contact reported for "Shell" still
// hurts if the blade also overlaps the tail. Any other blow costs the shell nothing, deflects the
// sword and throws the heroine back.
int SkullShell::onWeaponHit(ContactInfo& contact, int damage) {
    if (invulnerabilityTimer > 0) return HitIgnored;
    const bool ownA = contact.colliderA && contact.colliderA->owner == this;
    Collider* own = ownA ? contact.colliderA : contact.colliderB;
    Collider* weapon = ownA ? contact.colliderB : contact.colliderA;
    if (!own || !weapon) return HitIgnored;
    if (own->getName() != "Shell" && own->getName() != "Tail") return HitIgnored;
    // Only the tail is soft; edges that just touch count.
    if (weapon->getRect().intersectsRect(tailBox->getRect())) return NeoEnnemi::onWeaponHit(contact, damage);
    if (!hero) hero = EnemyCommon::findPlayer();
    if (PlayerObject* player = hero ? hero->toPlayerObject() : nullptr) {
        player->deflectSword();
        // The sign pushes her away from the shell: with the shell on her right she goes left.
        player->knockBack(getPositionX() > player->getPositionX() ? -60 : 60);
    }
    return HitIgnored;
}

void SkullShell::stopCurrentAction() { DeathFlower::stopPlanAndEffect(this); }

void SkullShell::die() {
    NeoEnnemi::die();
    tailBox->setEnabled(false);
}

// `disabled` is read after the base reset, so the tail follows whatever state that leaves.
void SkullShell::reset() {
    NeoEnnemi::reset();
    tailBox->setEnabled(!disabled);
    currentBehaviour = -1;
}

// A disabled shell skips the base activation and keeps its tail off. The extra colliders are
// registered only while the shell is in the world, and deactivate() takes them out again.
void SkullShell::activate() {
    if (!disabled) GameObject::activate();
    tailBox->setEnabled(!disabled);
    if (isInWorld()) extras.setRegistered(true);
}

void SkullShell::deactivate() {
    NeoEnnemi::deactivate();
    tailBox->setEnabled(false);
    extras.setRegistered(false);
}

// The extra colliders leave the physics engine first, since a registered collider holds its owner.
void SkullShell::destroyObject() {
    extras.setRegistered(false);
    NeoEnnemi::destroyObject();
}
