// The fish man's posture, reactions, stabs and walk.
#include "enemies/Fishman.h"

#include "enemies/ShieldWalker.h"

#include "actors/EnemyCommon.h"
#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

#include <cmath>

// Runs a walking enemy that fights from two postures. think turns a scripted sequence of records
// into timed steps, updateBehaviour can cut that plan short through onActionFinished when the
// heroine's posture calls for an answer, and onWeaponHit can replace it with a counter. The
// `reacting` flag marks answers that are left to run. stopCurrentAction clears it and puts the
// tall hit box back, so code that stops a plan and wants either kept has to set it again
// afterwards.
USING_NS_CC;

const std::array<std::string, 8> Fishman::animationNames = {
    "fishman_stand", "fishman_walk", "fishman_crouch", "fishman_getup",
    "fishman_hitdown", "fishman_hitup", "fishman_bobo", "fishman_defense"};

namespace {

// Seconds per frame, indexed by Anim, so the order must match the enum. The waits for crouching,
// stabbing and getting up multiply the frame count by a literal 0.03, equal to their entries here;
// change one and the other has to follow.
const float kFishmanDelays[8] = {0.1f, 0.035f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.04f};
// Fishman holds references to its Kind and to the names behind it, so both must outlive the fish
// man; static storage sees to that.
const Fishman::Kind kWaterKind{"fishmans", &Fishman::animationNames, 4, 1, true};

} // namespace

Fishman::Fishman() : Fishman(kWaterKind) {}

Fishman* Fishman::create(ValueMap& data) {
    auto* fishman = new Fishman();
    if (!fishman->initWithData(data)) {
        delete fishman;
        return nullptr;
    }
    fishman->autorelease();
    return fishman;
}

bool Fishman::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    NeoEnnemi::init();
    return init();
}

bool Fishman::init() {
    const std::string sheet = kind.sheet;
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    setSprite(Sprite::createWithSpriteFrameName(names[Stand] + "_0000.png"));
    ShieldWalker::addAnimations(this, {names.begin(), names.end()}, sheet);
    if (!body) setRigidBody(EnemyCommon::walkerBody());

    // Both boxes reach equally far down, -2 - 16 = -18 and -6 - 12 = -18, so crouching lowers the
    // top from 14 to 6 and leaves the feet where they are.
    hitBoxes.normalSize = Size(24, 32);
    hitBoxes.normalOffset = Vec2(0, -2);
    hitBoxes.altSize = Size(24, 24);
    hitBoxes.altOffset = Vec2(0, -6);
    hitBoxes.usingAlt = false;
    Collider* main = Collider::create(24, 32, "Fishman", "Fishman", this);
    main->setOffset(0, -2);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    Collider* trigger = Collider::create(24, 32, "Fishman", "Fishman", this);
    trigger->ignoreList = {"Ennemi", "NPC", "Collectible"};
    setTriggerCollider(trigger);
    // ForwardProbe takes these for obstacles even when their colliders are triggers, so the walk
    // turns back in front of them.
    listedTypes = {"DeadZone", "HitZone"};

    const Vec2 p = getPosition();
    ShieldWalker::addPacingRecords(this, kBand);
    addRecord(new ActionCrouch());
    addRecord(new ActionContinueCrouch());
    addRecord(new ActionGetUp());
    addRecord(new ActionCrouchAttack());
    addRecord(new ActionAttack());
    addRecord(new ActionTurn());
    addRecord(new ActionHitten());
    auto r = [this](std::initializer_list<int> indices) {
        std::vector<ActionIA*> sequence;
        for (int i : indices)
            sequence.push_back(records[i]);
        return sequence;
    };
    // The numbers are positions in `records`, so adding or moving a record above shifts them.
    // think relies on the order here too: 0 is for a heroine behind, 1 for one far off or absent,
    // and 1 to 6 are drawn from when she is near.
    sequences = {r({10}), r({0, 4}), r({0, 5, 3, 7}), r({0, 9}), r({0, 9, 1, 9}), r({0, 5, 3, 8, 6, 2, 7}),
                 r({0, 5, 3, 8, 6, 2, 8, 6, 2, 7})};

    const float w = 24, h = 32;
    // With w 24 and h 32 this is (6, -10), and (6, -22) when crouched; updateBehaviour mirrors the
    // x part by direction.
    guardOffset = Vec2(w / 2 - 6, 6 - h / 2);
    crouchedGuardOffset = guardOffset + Vec2(0, -12);
    guard.guardUp = true;
    guard.guardStrength = 10;
    guard.guardSize = Vec2(12, 10);
    guard.guardCentre = p + guardOffset;
    guard.guardFacingRight = 1;
    weaponOffset = Vec2(w / 2 - 1, 16 - h / 2);
    crouchedWeaponOffset = weaponOffset + Vec2(0, -12);
    weaponBox = extras.add(ShieldWalker::makeWeaponBox(this, 22, 12, weaponOffset));
    weaponBox->setPosition(p);
    extraCollider = weaponBox;

    life = maxLife = kind.life;
    attackPower = kind.attack;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;
    stopOnKnockbackEnd = false;
    reacting = heroFalling = false;
    setName("Fishman");
    addType("Fishman");
    onEnter();
    return true;
}

bool Fishman::checkMove() { return probe.check(this); }

void Fishman::useAltHitbox() { hitBoxes.useAltHitbox(this); }
void Fishman::useNormalHitbox() { hitBoxes.useNormalHitbox(this); }

// True for the two low animations alone. The count is tested for zero so that an animation without
// frames, where count - 1 is -1, is not taken for a finished one.
bool Fishman::atLastFrame() const {
    if (!showing(Crouch) && !showing(HitDown)) return false;
    const int count = ShieldWalker::frames(this, names[showing(Crouch) ? Crouch : HitDown]);
    return count > 0 && getCurrentFrameIndex() == count - 1;
}

void Fishman::holdCrouch() { ShieldWalker::holdLastFrame(this, names[Crouch], kFishmanDelays[Crouch]); }

// The step takes no time of its own: it starts the animation and the sequence moves on, so callers
// add a wait where the animation should be seen through.
FiniteTimeAction* Fishman::play(Anim a, float delay, bool loop) {
    const std::string name = names[a];
    return CallFunc::create([this, name, delay, loop] { playNamedAnimation(name, delay, loop); });
}

FiniteTimeAction* Fishman::call(void (Fishman::*step)()) {
    return CallFunc::create([this, step] { (this->*step)(); });
}

void Fishman::stopCurrentAction() {
    NonPlayable::stopCurrentAction();
    reacting = false;
    if (kind.stopClearsHeroFalling) heroFalling = false;
    useNormalHitbox();
}

void Fishman::overheadDefence() {
    ShieldWalker::guardOverhead(this, heroFalling, [this] { return play(Defense, kFishmanDelays[Defense], false); });
}

void Fishman::updateBehaviour(float dt) {
    if (!disabled) {
        if (!checkMove()) {
            walkDirection = -walkDirection;
            stopCurrentAction();
        }
        overheadDefence();
    }
    NeoEnnemi::updateBehaviour(dt);
    // While the heroine stays crouched and the last low frame is held, the second case below holds
    // frame after frame; `reacting` keeps it from restarting the wait and drawing for a stab each
    // time.
    if (!disabled && !reacting) {
        PlayerObject* hero = ShieldWalker::hero();
        if (ShieldWalker::heroInReach(this, hero)) {
            const bool low = showing(Crouch) || showing(HitDown);
            if (hero->attackKind == AttackCrouch && hero->attacking && !low)
                onActionFinished();
            else if (hero->crouching && low && atLastFrame())
                onActionFinished();
        }
    }
    guard.guardFacingRight = direction == 1 ? 1 : 0;
    guard.guardCentre = getPosition() + Vec2(direction * guardOffset.x,
                                             altHitbox() ? crouchedGuardOffset.y : guardOffset.y);
}

void Fishman::extraUpdate() {
    const bool high = showing(HitUp);
    const bool stab = high || showing(HitDown);
    const Vec2 offset(weaponOffset.x, altHitbox() ? crouchedWeaponOffset.y : weaponOffset.y);
    // A fish man killed in the late frames of a stab keeps its box live until it vanishes.
    ShieldWalker::driveWeapon(this, weaponBox, stab, high ? kHighStabLiveFrame : kLowStabLiveFrame, offset);
}

void Fishman::onActionFinished() {
    if (currentAction) stopCurrentAction();
    PlayerObject* hero = ShieldWalker::hero();
    if (!ShieldWalker::heroInReach(this, hero)) {
        think();
        return;
    }
    const bool low = showing(Crouch) || showing(HitDown);
    Vector<FiniteTimeAction*> steps;
    if (hero->attackKind == AttackCrouch && !low && hero->attacking) {
        steps.pushBack(play(Crouch, kFishmanDelays[Crouch], false));
        steps.pushBack(call(&Fishman::useAltHitbox));
        steps.pushBack(ShieldWalker::wait(1.0f));
        reacting = true;
    } else if (hero->crouching) {
        if (low && atLastFrame()) {
            useAltHitbox();
            // Draws 0 to 19 of 100 pass, one in five. The draw stands first in the test, so a
            // random number is used up even when a stab's last frame is showing. That frame leads
            // to a held crouch, so one low stab does not run straight into the next.
            if (GameRandom::next() % 100 < 20 && showing(Crouch)) {
                steps.pushBack(play(HitDown, kFishmanDelays[HitDown], false));
                steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[HitDown]) * 0.03f));
                steps.pushBack(play(Crouch, kFishmanDelays[Crouch], false));
                steps.pushBack(call(&Fishman::holdCrouch));
                steps.pushBack(ShieldWalker::wait(0.5f));
            } else {
                if (showing(HitDown)) holdCrouch();
                steps.pushBack(ShieldWalker::wait(1.0f));
            }
            reacting = true;
        }
    } else if (low && atLastFrame()) {
        // `reacting` is not set for getting up, so a low attack in the meantime can still send it
        // back down through updateBehaviour.
        steps.pushBack(play(GetUp, kFishmanDelays[GetUp], false));
        steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[GetUp]) * 0.03f));
        steps.pushBack(call(&Fishman::useNormalHitbox));
    }
    if (steps.empty())
        think();
    else
        runPlan(steps);
}

void Fishman::think() {
    GameObject* hero = ShieldWalker::hero();
    const Vec2 at = getPosition();
    const Vec2 p = hero ? hero->getPosition() : at;
    // Without a heroine p is the fish man's own position, and the distance of 0 would pass for
    // near, so her absence is tested first. The near draw must stay within the seven sequences: a
    // random 8 gives 8 % 6 + 1 = 3. Exactly 120 away still counts as near.
    int chosen;
    if (!hero)
        chosen = 1; // nobody to face: it only paces
    else if (ShieldWalker::heroBehind(this, p))
        chosen = 0;
    else if (p.distance(at) > 120)
        chosen = 1;
    else
        chosen = GameRandom::next() % 6 + 1;

    const ShieldWalker::Pacing pacing{[this] { return call(&Fishman::useNormalHitbox); },
                                      [this] { return play(Stand, kFishmanDelays[Stand], true); },
                                      [this] { return play(Walk, kFishmanDelays[Walk], true); }};
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[chosen]) {
        if (ShieldWalker::pushPacingStep(this, record, p.x, pacing, steps)) continue;
        if (dynamic_cast<ActionCrouch*>(record)) {
            steps.pushBack(play(Crouch, kFishmanDelays[Crouch], false));
            // The box shrinks as the crouch begins, but grows again only after the getting up has
            // run, so the low box covers both transitions.
            steps.pushBack(call(&Fishman::useAltHitbox));
            steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[Crouch]) * 0.03f));
        } else if (dynamic_cast<ActionContinueCrouch*>(record)) {
            steps.pushBack(play(Crouch, kFishmanDelays[Crouch], false));
            // Goes straight to the last frame, so the way down is not played again after a stab.
            // No wait is added here.
            steps.pushBack(call(&Fishman::holdCrouch));
        } else if (dynamic_cast<ActionGetUp*>(record)) {
            steps.pushBack(play(GetUp, kFishmanDelays[GetUp], false));
            steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[GetUp]) * 0.03f));
            steps.pushBack(call(&Fishman::useNormalHitbox));
        } else if (dynamic_cast<ActionAttack*>(record)) {
            steps.pushBack(play(HitUp, kFishmanDelays[HitUp], true));
            steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[HitUp]) * 0.03f));
        } else if (dynamic_cast<ActionCrouchAttack*>(record)) {
            steps.pushBack(play(HitDown, kFishmanDelays[HitDown], true));
            steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[HitDown]) * 0.03f));
        } else if (dynamic_cast<ActionHitten*>(record)) {
            steps.pushBack(call(&Fishman::useNormalHitbox));
            steps.pushBack(play(Bobo, kFishmanDelays[Bobo], true));
            steps.pushBack(ShieldWalker::wait(invulnerabilityDuration));
            steps.pushBack(play(Stand, kFishmanDelays[Stand], true));
        }
    }
    runPlan(steps);
}

void Fishman::counter() {
    // Read before the stop, which puts the tall box back and would turn a low counter into a high
    // one.
    const bool wasLow = altHitbox();
    stopCurrentAction();
    Vector<FiniteTimeAction*> steps;
    // With this pause the spear goes live 0.25 + 2 * 0.03 = 0.31 s after the block for a low
    // counter, and 0.25 + 14 * 0.03 = 0.67 s after it for a high one.
    steps.pushBack(ShieldWalker::wait(0.25f));
    if (wasLow) {
        reacting = true;
        useAltHitbox();
        steps.pushBack(play(HitDown, kFishmanDelays[HitDown], false));
        steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[HitDown]) * 0.03f));
        steps.pushBack(play(Crouch, kFishmanDelays[Crouch], false));
        steps.pushBack(call(&Fishman::holdCrouch));
    } else {
        steps.pushBack(play(HitUp, kFishmanDelays[HitUp], false));
        steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[HitUp]) * 0.03f));
        steps.pushBack(play(Stand, kFishmanDelays[Stand], false));
    }
    steps.pushBack(ShieldWalker::wait(0.5f));
    runPlan(steps);
}

// The order of the tests matters. A blow met by the raised shield returns before the draw and so
// brings no counter; a block reported by the base class brings one on draws 0 and 1 of 3.
int Fishman::onWeaponHit(ContactInfo& contact, int damage) {
    if (invulnerabilityTimer > 0) return HitIgnored;
    if (showing(Defense)) return HitGuarded;
    const int result = NeoEnnemi::onWeaponHit(contact, damage);
    if (result == HitGuarded && !disabled && GameRandom::next() % 3 < 2) counter();
    return result;
}

void Fishman::activate() {
    NeoEnnemi::activate();
    if (isInWorld()) extras.setRegistered(true);
}

void Fishman::deactivate() {
    NeoEnnemi::deactivate();
    extras.setRegistered(false);
}

void Fishman::destroyObject() {
    // Withdrawn before the base class tears the object down, while the box's owner is still whole.
    extras.setRegistered(false);
    NeoEnnemi::destroyObject();
}
