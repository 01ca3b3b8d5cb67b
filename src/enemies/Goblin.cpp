// The goblin's shield, swings, reactions and walk.
#include "enemies/Goblin.h"

#include "enemies/ShieldWalker.h"

#include "actors/EnemyCommon.h"
#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

#include <cmath>

// Plans come from two places. think builds the ordinary ones, pacing, swinging and guarding, from
// a sequence chosen by where the heroine is; onActionFinished puts a reaction in their place when
// she is in reach and swinging, or has just stopped. updateBehaviour can break off either kind,
// when the way ahead is blocked or when she starts a swing. stopCurrentAction is the common way
// out and lowers the guard, so a reaction raises it again afterwards. The animation showing serves
// as state: it decides between guarding, striking back and ordinary behaviour.
USING_NS_CC;

const std::array<std::string, 4> Goblin::animationNames = {"goblins1_stand", "goblins1_walk", "goblins1_guard",
                                                           "goblins1_attack"};

namespace {

const float kGoblinDelays[4] = {0.04f, 0.04f, 0.04f, 0.08f};
// The goblin stores references to its kind and to the names, so both must outlive it; that is why
// they are static data.
const Goblin::Kind kGoblinKind{"goblins", &Goblin::animationNames, 16, 10};

} // namespace

Goblin::Goblin() : Goblin(kGoblinKind) {}

Goblin* Goblin::create(ValueMap& data) {
    auto* goblin = new Goblin();
    if (!goblin->initWithData(data)) {
        delete goblin;
        return nullptr;
    }
    goblin->autorelease();
    return goblin;
}

bool Goblin::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    NeoEnnemi::init();
    return init();
}

bool Goblin::init() {
    const std::string sheet = kind.sheet;
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    setSprite(Sprite::createWithSpriteFrameName(names[Stand] + "_0000.png"));
    ShieldWalker::addAnimations(this, {names.begin(), names.end()}, sheet);
    if (!body) setRigidBody(EnemyCommon::walkerBody());

    bodyRect = Rect(0, -2, 24, 32); // origin: the offset
    Collider* main = Collider::create(24, 32, "Goblin", "Goblin", this);
    main->setOffset(0, -2);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    setTriggerCollider(Collider::create(24, 32, "Goblin", "Goblin", this));
    listedTypes = {"DeadZone", "HitZone"};

    const Vec2 p = getPosition();
    ShieldWalker::addPacingRecords(this, kBand);
    addRecord(new ActionAttack());
    addRecord(new ActionTurn());
    addRecord(new ActionGuard());
    addRecord(new ActionHitten());
    auto r = [this](std::initializer_list<int> indices) {
        std::vector<ActionIA*> sequence;
        for (int i : indices)
            sequence.push_back(records[i]);
        return sequence;
    };
    // The numbers are positions in records, in the order of adding, with the pacing records first.
    // A record put in before the others shifts every index after it. think picks the sequence: 0
    // when she is behind, 1 to pace, 2 and 3 to fight.
    sequences = {r({6}), r({0, 4}), r({0, 5, 1, 7, 2}), r({0, 5, 1, 7, 2, 5, 1, 7, 2})};

    const float w = 24, h = 32;
    // With a body of 24 x 32 and a guardTop of 16, the guard centre lies 12 - 6 = 6 px toward the
    // front and 16 - 16 = 0 px above the position.
    guardOffset = Vec2(w / 2 - 6, kind.guardTop - h / 2);
    guard.guardUp = false;
    guard.guardStrength = 10;
    guard.guardSize = Vec2(12, kind.guardHeight);
    guard.guardCentre = p + guardOffset;
    guard.guardFacingRight = 1;
    weaponOffset = Vec2(w / 2, 16 - h / 2);
    weaponBox = extras.add(ShieldWalker::makeWeaponBox(this, 20, 12, weaponOffset));
    weaponBox->setPosition(p);
    extraCollider = weaponBox;

    life = maxLife = 3;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;
    stopOnKnockbackEnd = false;
    reacting = false;
    timeSinceHeroAttack = 0;
    setSpriteOffset(0, 6);
    setName("Goblin");
    addType("Goblin");
    onEnter();
    return true;
}

bool Goblin::checkMove() { return probe.check(this); }

void Goblin::resetBodyRect() {
    for (Collider* c : {collider, triggerCollider}) {
        if (!c) continue;
        c->setRect(Rect(0, 0, bodyRect.size.width, bodyRect.size.height));
        c->setOffset(bodyRect.origin.x, bodyRect.origin.y);
        c->setPosition(getPosition());
    }
}

FiniteTimeAction* Goblin::play(Anim a, bool loop) {
    const std::string name = names[a];
    const float delay = kGoblinDelays[a];
    return CallFunc::create([this, name, delay, loop] { playNamedAnimation(name, delay, loop); });
}

FiniteTimeAction* Goblin::guardStep(bool on) {
    return CallFunc::create([this, on] { setGuard(on); });
}

// Whatever plan is broken off, the goblin is left with its guard down and its normal body box. A
// caller that wants the guard up must raise it after this call.
void Goblin::stopCurrentAction() {
    NonPlayable::stopCurrentAction();
    reacting = false;
    setGuard(false);
    resetBodyRect();
}

void Goblin::updateBehaviour(float dt) {
    // The probe looks along walkDirection, so reversing it makes the next check look the other
    // way; otherwise the same obstacle would stop the new plan too.
    if (!disabled && !checkMove()) {
        walkDirection = -walkDirection;
        stopCurrentAction();
    }
    NeoEnnemi::updateBehaviour(dt);
    PlayerObject* hero = ShieldWalker::hero();
    timeSinceHeroAttack += dt;
    if (hero && hero->attacking) timeSinceHeroAttack = 0;
    // hero can be null, so the reach test has to come before her attacking flag is read. A goblin
    // already guarding or in mid-swing is not interrupted; it answers when its plan ends.
    if (!disabled && !reacting && ShieldWalker::heroInReach(this, hero) && hero->attacking && !showing(Guard) &&
        !showing(Attack))
        onActionFinished();
    guard.guardFacingRight = direction == 1 ? 1 : 0;
    guard.guardCentre = getPosition() + Vec2(direction * guardOffset.x, guardOffset.y);
}

void Goblin::extraUpdate() {
    // A goblin killed in the late frames of a swing keeps its box live until it vanishes.
    ShieldWalker::driveWeapon(this, weaponBox, showing(Attack), kFirstLiveFrame, weaponOffset);
}

void Goblin::onActionFinished() {
    if (currentAction) stopCurrentAction();
    PlayerObject* hero = ShieldWalker::hero();
    if (!ShieldWalker::heroInReach(this, hero)) {
        think();
        return;
    }
    Vector<FiniteTimeAction*> steps;
    if (hero->attacking && !showing(Guard)) {
        setGuard(true);
        steps.pushBack(play(Guard, false));
        steps.pushBack(ShieldWalker::wait(2.0f));
    } else if (hero->attacking) {
        setGuard(true);
        steps.pushBack(ShieldWalker::wait(2.0f));
    } else if (timeSinceHeroAttack < 2.0f && showing(Guard)) {
        setGuard(true);
        if (GameRandom::next() % 100 < 50) {
            steps.pushBack(play(Attack, false));
            steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[Attack]) * kGoblinDelays[Attack]));
            steps.pushBack(play(Guard, false));
        }
        steps.pushBack(ShieldWalker::wait(2.0f));
    } else {
        think();
        return;
    }
    // Keeps updateBehaviour from starting the reaction anew in each frame of her swing;
    // stopCurrentAction clears it.
    reacting = true;
    runPlan(steps);
}

void Goblin::think() {
    GameObject* hero = ShieldWalker::hero();
    const Vec2 at = getPosition();
    const Vec2 p = hero ? hero->getPosition() : at;
    const float h = collider ? collider->getRect().size.height : 32;
    // Besides distance, height counts: its foot more than 48 px above her position means it only
    // paces. With a body 32 high at y = 200 the foot is at 184, so a heroine at y = 130 is too
    // low, as 184 > 178. In range, the draw gives 1 to 3, so it may still just pace.
    int chosen;
    if (!hero)
        chosen = 1; // nobody to face: it only paces
    else if (ShieldWalker::heroBehind(this, p))
        chosen = 0;
    else if (std::fabs(p.x - at.x) > 120 || std::fabs(p.y - at.y) > 100 || at.y - h / 2 > p.y + 48)
        chosen = 1;
    else
        chosen = GameRandom::next() % 3 + 1;

    Vector<FiniteTimeAction*> steps;
    auto bodyStep = [this] { return CallFunc::create([this] { resetBodyRect(); }); };
    const ShieldWalker::Pacing pacing{bodyStep, [this] { return play(Stand, true); },
                                      [this] { return play(Walk, true); }};
    for (ActionIA* record : sequences[chosen]) {
        if (ShieldWalker::pushPacingStep(this, record, p.x, pacing, steps)) continue;
        if (dynamic_cast<ActionAttack*>(record)) {
            steps.pushBack(guardStep(false));
            // The animation is set to loop, so the wait of one full run, frames times 0.08 s, is
            // what ends the swing.
            steps.pushBack(play(Attack, true));
            steps.pushBack(ShieldWalker::wait(ShieldWalker::frames(this, names[Attack]) * kGoblinDelays[Attack]));
        } else if (dynamic_cast<ActionGuard*>(record)) {
            steps.pushBack(play(Guard, false));
            steps.pushBack(guardStep(true));
            steps.pushBack(ShieldWalker::wait(1.0f));
        } else if (dynamic_cast<ActionHitten*>(record)) {
            steps.pushBack(bodyStep());
            steps.pushBack(guardStep(false));
            steps.pushBack(play(Stand, true));
            steps.pushBack(ShieldWalker::wait(invulnerabilityDuration));
        }
    }
    runPlan(steps);
}

void Goblin::activate() {
    NeoEnnemi::activate();
    // The weapon box is registered apart from the goblin's own colliders, so it has to be switched
    // on here and off again in deactivate and destroyObject.
    if (isInWorld()) extras.setRegistered(true);
}

void Goblin::deactivate() {
    NeoEnnemi::deactivate();
    extras.setRegistered(false);
}

void Goblin::destroyObject() {
    extras.setRegistered(false);
    NeoEnnemi::destroyObject();
}
