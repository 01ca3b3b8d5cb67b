// The knight family's posture, reactions, plans, guard, sword and shot.
#include "enemies/Knight.h"

#include "enemies/Projectile.h"
#include "enemies/ShieldWalker.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

#include <cmath>

// Builds a knight from its Kind record, then drives it by plans, lists of cocos2d actions handed
// to runPlan(). Each update probes the way ahead, runs the base class and may cut a plan short
// when the heroine attacks low in reach. onActionFinished() looks for a crouch reaction first and
// otherwise leaves the choice to think(), which turns a sequence of records into steps. The body
// box in use, the reacting mark and the animation on show are the state that the reactions, guard,
// sword and counter share.
USING_NS_CC;

// Indexed by Anim. The swing reaches frame 10, where the sword goes live, after 10 x 0.06 = 0.6 s,
// so a change of delay moves that moment too.
const std::array<float, Knight::AnimCount> Knight::frameDelays = {0.08f, 0.06f, 0.08f, 0.08f,
                                                                  0.06f, 0.04f, 0.06f};
const std::array<std::string, Knight::AnimCount> Knight::animationNames = {
    "knight1_stand", "knight1_walk", "knight1_crouch", "knight1_standup", "knight1_attack", "", ""};

namespace {
const Knight::Kind kPlainKind{"knights", "Knight", &Knight::animationNames, 6, 1, false, 20, false, false};
} // namespace

Knight::Knight() : Knight(kPlainKind) {}

Knight* Knight::create(ValueMap& data) {
    auto* knight = new Knight();
    if (!knight->initWithData(data)) {
        delete knight;
        return nullptr;
    }
    knight->autorelease();
    return knight;
}

bool Knight::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    NeoEnnemi::init();
    return init();
}

bool Knight::init() {
    const std::string sheet = kind.sheet;
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    setSprite(Sprite::createWithSpriteFrameName(nameOf(Stand) + "_0000.png"));
    std::vector<std::string> names;
    for (const std::string& name : *kind.names)
        if (!name.empty()) names.push_back(name);
    ShieldWalker::addAnimations(this, names, sheet);
    if (!body) setRigidBody(EnemyCommon::walkerBody());

    // Crouched, the body box loses 6 px at the top and keeps its bottom.
    hitBoxes.normalSize = Size(24, 28);
    hitBoxes.normalOffset = Vec2(0, -10);
    hitBoxes.altSize = Size(24, 22);
    // With half heights of 14 and 11, both boxes end at -10 - 14 = -13 - 11 = -24, while the top
    // drops from 4 to -2.
    hitBoxes.altOffset = Vec2(0, -13);
    hitBoxes.usingAlt = false;
    Collider* main = Collider::create(24, 28, kind.name, kind.name, this);
    main->setOffset(0, -10);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    setTriggerCollider(Collider::create(24, 28, kind.name, kind.name, this));
    listedTypes = {"DeadZone", "HitZone"};

    const Vec2 p = getPosition();
    ShieldWalker::addPacingRecords(this, kBand);
    addRecord(new ActionCrouch());
    addRecord(new ActionContinueCrouch());
    addRecord(new ActionGetUp());
    addRecord(new ActionAttack());
    if (kind.shoots) addRecord(new ActionShoots());
    const int turn = static_cast<int>(records.size());
    addRecord(new ActionTurn());
    addRecord(new ActionHitten());
    auto r = [this](std::initializer_list<int> indices) {
        std::vector<ActionIA*> sequence;
        for (int i : indices)
            sequence.push_back(records[i]);
        return sequence;
    };
    // The indices hold only with five pacing records at 0 to 4: crouch is then 5, get up 7, attack
    // 8 and the shot 9. think() also picks by position: 0 turns, 1 paces, 5 is the shooter's extra
    // sequence. A record or sequence inserted earlier shifts those after it.
    sequences = {r({turn}), r({0, 4}), r({0, 5, 3, 7}), r({0, 8}), r({0, 8, 1, 8})};
    if (kind.shoots) sequences.push_back(r({1, 9, 1}));

    const float w = 24, h = 28;
    guardOffset = Vec2(w / 2 - 6, 8 - h / 2);
    crouchedGuardOffset = guardOffset + Vec2(0, -12);
    guard.guardUp = true;
    guard.guardStrength = 10;
    guard.guardSize = Vec2(12, 10);
    guard.guardCentre = p + guardOffset;
    guard.guardFacingRight = 1;
    weaponOffset = Vec2(w / 2 + 4, -8);
    Collider* box = ShieldWalker::makeWeaponBox(this, kind.weaponWidth, 30, weaponOffset);
    box->ignoreList = {"Ennemi", "NPC"};
    box->setPosition(p);
    weaponBox = extras.add(box);
    extraCollider = weaponBox;

    life = maxLife = kind.life;
    attackPower = kind.attack;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;
    stopOnKnockbackEnd = false;
    pushesOnTouch = kind.knocksHeroBack;
    reacting = heroFalling = false;
    setName(kind.name);
    addType(kind.name);
    onEnter();
    return true;
}

// Gives a plan the wait for one pass of an animation, since the step made by play() ends at once.
float Knight::lengthOf(Anim a) const {
    return static_cast<float>(ShieldWalker::frames(this, nameOf(a))) * frameDelays[a];
}

// A count of 0 is turned down, or an index of -1 would pass as the last frame.
bool Knight::atLastCrouchFrame() const {
    const int count = ShieldWalker::frames(this, nameOf(Crouch));
    return showing(Crouch) && count > 0 && getCurrentFrameIndex() == count - 1;
}

void Knight::holdCrouch() { ShieldWalker::holdLastFrame(this, nameOf(Crouch), frameDelays[Crouch]); }

// The name and delay are copied into the callback, because it runs later, when the plan reaches
// this step.
FiniteTimeAction* Knight::play(Anim a, bool loop) {
    const std::string name = nameOf(a);
    const float delay = frameDelays[a];
    return CallFunc::create([this, name, delay, loop] { playNamedAnimation(name, delay, loop); });
}

FiniteTimeAction* Knight::call(void (Knight::*step)()) {
    return CallFunc::create([this, step] { (this->*step)(); });
}

// Goes beyond the framework's stop: it ends the reaction and restores the standing box. Code that
// wants the knight to stay crouched must set the small box again or call the base version, as
// counter() does.
void Knight::stopCurrentAction() {
    NonPlayable::stopCurrentAction();
    reacting = false;
    useNormalHitbox();
    // An interrupted charge never leaves the sprite red.
    if (kind.shoots) stopChargeFlash();
}

void Knight::overheadDefence() {
    ShieldWalker::guardOverhead(this, heroFalling, [this] { return play(Defense, false); });
}

void Knight::updateBehaviour(float dt) {
    if (!disabled) {
        if (!checkMove()) {
            walkDirection = -walkDirection;
            stopCurrentAction();
        }
        if (kind.overheadDefence) overheadDefence();
    }
    NeoEnnemi::updateBehaviour(dt);
    // Breaks into the running plan when the heroine crouches and attacks in reach. The reacting
    // mark keeps a crouch from restarting every frame; disabled is read again because the base
    // update ran in between.
    if (!disabled && !reacting) {
        PlayerObject* hero = ShieldWalker::hero();
        if (ShieldWalker::heroInReach(this, hero) && hero->crouching && hero->attacking) onActionFinished();
    }
    guard.guardFacingRight = direction == 1 ? 1 : 0;
    // Worked out after the base update: at (100, 50) facing left, the centre is (94, 44) standing
    // and (94, 32) crouched.
    guard.guardCentre =
        getPosition() + Vec2(direction * guardOffset.x, altHitbox() ? crouchedGuardOffset.y : guardOffset.y);
}

// The swing is recognised by the animation on show, not by the plan, so a planned swing and a
// counter both drive the box.
void Knight::extraUpdate() {
    // Every frame, whatever its state: a knight killed in the late frames of its swing keeps its
    // box live until it vanishes.
    ShieldWalker::driveWeapon(this, weaponBox, showing(Attack), kFirstLiveFrame, weaponOffset);
}

// Tries the crouch reactions, then falls back on think(). heroInReach() must refuse a null hero,
// because the code after it reads through the pointer.
void Knight::onActionFinished() {
    if (currentAction) stopCurrentAction();
    PlayerObject* hero = ShieldWalker::hero();
    if (!ShieldWalker::heroInReach(this, hero)) {
        think();
        return;
    }
    Vector<FiniteTimeAction*> steps;
    if (hero->attackKind == AttackCrouch && hero->attacking && !showing(Crouch)) {
        steps.pushBack(call(&Knight::useAltHitbox));
        steps.pushBack(play(Crouch, false));
        steps.pushBack(ShieldWalker::wait(1.0f));
    } else if (hero->crouching && atLastCrouchFrame()) {
        // Stays down another second without replaying the crouch. The stop above may have restored
        // the standing box, so the small one is set again directly.
        useAltHitbox();
        steps.pushBack(ShieldWalker::wait(1.0f));
    } else if (!hero->crouching && showing(Crouch)) {
        steps.pushBack(play(StandUp, false));
        steps.pushBack(ShieldWalker::wait(lengthOf(StandUp)));
        steps.pushBack(call(&Knight::useNormalHitbox));
    }
    if (steps.empty()) {
        think();
        return;
    }
    runPlan(steps);
    reacting = true;
}

void Knight::think() {
    GameObject* hero = ShieldWalker::hero();
    const Vec2 at = getPosition();
    const Vec2 p = hero ? hero->getPosition() : at;
    const int count = static_cast<int>(sequences.size());
    // With the heroine behind, the knight turns, but a shooter takes sequence 5 on one draw in
    // three. Beyond 120 px it paces. Closer, sequence 0 is left out of the draw: with 5 sequences,
    // a draw of 7 gives 1 + 7 % 4 = 4.
    int chosen;
    if (!hero)
        chosen = 1; // nobody to face: it only paces
    else if (ShieldWalker::heroBehind(this, p))
        chosen = kind.shoots && GameRandom::next() % 3 == 0 ? 5 : 0;
    else if (p.distance(at) > 120)
        chosen = 1;
    else
        chosen = 1 + GameRandom::next() % (count - 1);

    const ShieldWalker::Pacing pacing{[this] { return call(&Knight::useNormalHitbox); },
                                      [this] { return play(Stand, true); }, [this] { return play(Walk, true); }};
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[chosen]) {
        if (ShieldWalker::pushPacingStep(this, record, p.x, pacing, steps)) continue;
        if (dynamic_cast<ActionCrouch*>(record)) {
            steps.pushBack(play(Crouch, false));
            steps.pushBack(call(&Knight::useAltHitbox));
            steps.pushBack(ShieldWalker::wait(lengthOf(Crouch)));
        } else if (dynamic_cast<ActionContinueCrouch*>(record)) {
            steps.pushBack(play(Crouch, false));
            steps.pushBack(call(&Knight::holdCrouch));
        } else if (dynamic_cast<ActionGetUp*>(record)) {
            steps.pushBack(play(StandUp, false));
            steps.pushBack(ShieldWalker::wait(lengthOf(StandUp)));
            steps.pushBack(call(&Knight::useNormalHitbox));
        } else if (dynamic_cast<ActionAttack*>(record)) {
            steps.pushBack(play(Attack, true));
            steps.pushBack(ShieldWalker::wait(lengthOf(Attack)));
        } else if (dynamic_cast<ActionShoots*>(record)) {
            // The ball leaves 0.2 + 0.5 = 0.7 s after the pose starts. The flash is stopped just
            // before, so the sprite is white again when it fires.
            steps.pushBack(play(Shoot, true));
            steps.pushBack(ShieldWalker::wait(0.2f));
            steps.pushBack(call(&Knight::startChargeFlash));
            steps.pushBack(ShieldWalker::wait(0.5f));
            steps.pushBack(call(&Knight::stopChargeFlash));
            steps.pushBack(call(&Knight::fireLazerball));
            steps.pushBack(ShieldWalker::wait(0.2f));
        } else if (dynamic_cast<ActionHitten*>(record)) {
            steps.pushBack(call(&Knight::useNormalHitbox));
            steps.pushBack(play(Stand, true));
            steps.pushBack(ShieldWalker::wait(invulnerabilityDuration));
        }
    }
    // A plan of fewer than two steps is not run; the next update asks again.
    if (steps.size() < 2) return;
    runPlan(steps);
}

void Knight::pushStrike(Vector<FiniteTimeAction*>& steps, bool crouched) {
    // The shooter draws once more: even, the sword; odd, a shot without the charge.
    if (kind.shoots && GameRandom::next() % 2 != 0) {
        steps.pushBack(play(Shoot, true));
        steps.pushBack(ShieldWalker::wait(0.2f));
        steps.pushBack(call(&Knight::fireLazerball));
        steps.pushBack(ShieldWalker::wait(0.2f));
        // Left out from a crouch, because counter() goes on to holdCrouch().
        if (!crouched) steps.pushBack(play(Stand, false));
        return;
    }
    steps.pushBack(play(Attack, false));
    steps.pushBack(ShieldWalker::wait(lengthOf(Attack)));
    steps.pushBack(play(Stand, false));
}

void Knight::counter() {
    if (GameRandom::next() % 2 != 0) return;
    const bool crouched = altHitbox();
    if (crouched && GameRandom::next() % 2 != 0) return;
    // The framework's stop: it keeps the reaction mark and the body box as they are.
    NonPlayable::stopCurrentAction();
    // A counter from a crouch counts as a reaction, so a low attack does not cut it short; one
    // made standing can be cut.
    reacting = crouched;
    Vector<FiniteTimeAction*> steps;
    if (crouched) {
        steps.pushBack(ShieldWalker::wait(kind.shoots ? 0.15f : 0.25f));
        steps.pushBack(play(StandUp, false));
        steps.pushBack(ShieldWalker::wait(lengthOf(StandUp)));
        steps.pushBack(call(&Knight::useNormalHitbox));
        pushStrike(steps, true);
        steps.pushBack(call(&Knight::holdCrouch));
    } else {
        // With the 0.25 s delay, frame 10 of a swing comes up 0.25 + 10 x 0.06 = 0.85 s after the
        // block.
        steps.pushBack(ShieldWalker::wait(kind.shoots ? 0.2f : 0.25f));
        pushStrike(steps, false);
    }
    steps.pushBack(ShieldWalker::wait(0.5f));
    runPlan(steps);
}

int Knight::onWeaponHit(ContactInfo& contact, int damage) {
    if (!kind.overheadDefence) return NeoEnnemi::onWeaponHit(contact, damage);
    if (invulnerabilityTimer > 0) return HitIgnored;
    // The shield held overhead stops a blow from either side, without a push.
    if (showing(Defense)) return HitGuarded;
    // The base class settles the blow first and the counter follows a guarded result. A block by
    // the overhead shield has already returned, so it brings no counter.
    const int result = NeoEnnemi::onWeaponHit(contact, damage);
    if (result == HitGuarded && !disabled) counter();
    return result;
}

void Knight::startChargeFlash() {
    if (!sprite) return;
    sprite->stopActionByTag(kChargeFlashTag);
    // Tints of 0 s jump straight to the colour: 0.05 s white, then 0.05 s red, so a 0.5 s charge
    // holds five cycles.
    Action* flash = RepeatForever::create(
        Sequence::create(TintTo::create(0, 255, 255, 255), DelayTime::create(0.05f),
                         TintTo::create(0, 255, 0, 0), DelayTime::create(0.05f), nullptr));
    flash->setTag(kChargeFlashTag);
    sprite->runAction(flash);
}

void Knight::stopChargeFlash() {
    if (!sprite) return;
    sprite->stopActionByTag(kChargeFlashTag);
    // Stopping the action leaves the last tint in place, perhaps red, so the colour is reset by
    // hand.
    sprite->setColor(Color3B::WHITE);
}

void Knight::fireLazerball() {
    // Flipped at (100, 50), the shot starts at (94, 50) with a speed of -3; the maximum stays 3, a
    // size without a sign.
    const float s = flipX ? -1.0f : 1.0f;
    // The registry keeps the shot alive; the lizard keeps no hold on it.
    Projectile* shot = Projectile::createWithSprite(getPosition() + Vec2(6 * s, 0), "lazerball", "");
    if (shot) {
        shot->guardable = false;
        if (RigidBody* b = shot->body) {
            b->direction.x = b->airDirection.x = 3 * s;
            b->maxVelocity.x = b->airMaxVelocity.x = 3;
            // Its speed too, so that a shot to the left never starts with a step to the right.
            b->velocity.x = b->airVelocity.x = 3 * s;
        }
    }
    SoundEngine::getInstance()->playEffect(45);
}

void Knight::activate() {
    NeoEnnemi::activate();
    // The sword box joins only if the knight is in the world once the base activation is done.
    if (isInWorld()) extras.setRegistered(true);
}

void Knight::deactivate() {
    NeoEnnemi::deactivate();
    extras.setRegistered(false);
}

void Knight::destroyObject() {
    extras.setRegistered(false);
    NeoEnnemi::destroyObject();
}
