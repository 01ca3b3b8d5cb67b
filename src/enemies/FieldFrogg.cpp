// The field frog's sit, jump, lash and landing.
#include "enemies/FieldFrogg.h"

#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

// Draws one of three plans at random, sit, jump or lash, and runs it as a chain of timed steps. A
// jump's end is not timed: updateBehaviour watches for ground under the body, cuts the plan and
// runs the landing in its place. The weapon box lives outside the base class's colliders, so
// activate, deactivate and destroyObject must each carry it along.
USING_NS_CC;

const std::string FieldFrogg::animationNames[5] = {"fieldfrogus_stand", "fieldfrogus_attack", "fieldfrogus_prejump",
                                                   "fieldfrogus_jump", "fieldfrogus_fallimpact"};

namespace {
constexpr float kFieldFroggFrame = 0.06f;
constexpr float kFieldFroggAttackFrame = 0.04f;
// The probe ahead of it in the air.
constexpr float kFieldFroggFrontProbe = 20;
} // namespace

FieldFrogg* FieldFrogg::create(ValueMap& data) {
    auto* frog = new FieldFrogg();
    if (!frog->initWithData(data)) {
        delete frog;
        return nullptr;
    }
    frog->autorelease();
    return frog;
}

bool FieldFrogg::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

// The attack, entry 1, is left out because it plays no part in a hop.
Leap::Names FieldFrogg::hopNames() const {
    return Leap::Names{animationNames[0], animationNames[2], animationNames[3], animationNames[4], kFieldFroggFrame};
}

bool FieldFrogg::init() {
    setSpriteSheet(true, "fieldfrogus" + std::to_string(zDepth), "fieldfrogus");
    setSprite(Sprite::createWithSpriteFrameName(animationNames[0] + "_0000.png"));
    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, "fieldfrogus"), name);
    playNamedAnimation(animationNames[0], kFieldFroggFrame, true);

    Leap::giveBody(this, 20, 20, "FieldFrogg");
    listedTypes = {"DeadZone", "HitZone"};

    addRecord(new ActionStand(2.5f, 4.5f));
    addRecord(new ActionJump());
    addRecord(new ActionAttack());
    // The order must match the Sequence enum: think uses the drawn number as an index here, and
    // updateBehaviour recognises a jump by JumpSequence.
    sequences = {{records[0]}, {records[1]}, {records[2]}};

    life = maxLife = 2;
    attackPower = 1;
    dropChance = 40;
    deathEffectSize = 2;
    richLoot = false;
    currentSequence = NoSequence;
    jumpStartY = getPositionY();
    setName("FieldFrogg");
    addType("FieldFrogg");

    Collider* weapon = Collider::create(48, 16, "Weapon", "Weapon", this);
    weapon->addTag("Ennemi");
    weapon->setOffset(36, -6);
    weapon->trigger = true;
    weapon->ignoreList = {"Ennemi", "NPC", "Collectible"};
    extraCollider = extras.add(weapon);
    // Adding the box has already registered it, so it is disabled at once and stays so until a
    // lash switches it on.
    weapon->setEnabled(false);
    onEnter();
    return true;
}

void FieldFrogg::activate() {
    NeoEnnemi::activate();
    if (isInWorld()) extras.setRegistered(true);
}

void FieldFrogg::deactivate() {
    NeoEnnemi::deactivate();
    extras.setRegistered(false);
}

void FieldFrogg::destroyObject() {
    // The box leaves the engine before the base class tears the frog down, since a registered
    // collider still holds its owner.
    extras.setRegistered(false);
    NeoEnnemi::destroyObject();
}

void FieldFrogg::chooseFacing() { Leap::chooseFacing(this); }

void FieldFrogg::think() {
    currentSequence = GameRandom::next() % 3;
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[currentSequence]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            // The side is chosen when this step runs, so it goes by where the heroine is then and
            // not at planning time.
            actions.pushBack(CallFunc::create([this] { chooseFacing(); }));
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[0], kFieldFroggFrame, true); }));
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionJump*>(record)) {
            Leap::appendJumpRecord(this, actions, hopNames(), jumpStartY);
        } else if (dynamic_cast<ActionAttack*>(record)) {
            actions.pushBack(CallFunc::create([] { SoundEngine::getInstance()->playEffect(49); }));
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[1], kFieldFroggAttackFrame, false); }));
            // The two waits, 0.16 + 0.44 = 0.6 s, are the 15 frames of kAttackFrames at 0.04 s
            // each. The box is live from the fifth frame to the fifteenth, and a 20-frame
            // animation would leave 5 frames for the wait after it. Changing one of these numbers
            // means changing the others.
            actions.pushBack(DelayTime::create(0.16f));
            actions.pushBack(CallFunc::create([this] { setWeaponActive(true); }));
            actions.pushBack(DelayTime::create(0.44f));
            actions.pushBack(CallFunc::create([this] { setWeaponActive(false); }));
            // The next step comes when the lash animation ends.
            actions.pushBack(Leap::waitFrames(static_cast<float>(Leap::frameCount(this, animationNames[1]) - kAttackFrames), kFieldFroggAttackFrame));
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[0], kFieldFroggFrame, true); }));
            actions.pushBack(DelayTime::create(1.0f));
        }
    }
    runPlan(actions);
}

void FieldFrogg::setWeaponActive(bool on) {
    if (!extraCollider) return;
    extraCollider->setPosition(getPosition());
    // No pair of the box outlives it.
    if (!on) PhysicEngine::getInstance()->forgetContacts(extraCollider);
    extraCollider->setEnabled(on);
}

void FieldFrogg::land() {
    // Cleared first, so that updateBehaviour no longer sees a jump while the landing runs.
    currentSequence = NoSequence;
    Leap::land(this, hopNames());
}

bool FieldFrogg::checkMove() { return Leap::mayDrift(this, kFieldFroggFrontProbe, jumpStartY); }

void FieldFrogg::updateBehaviour(float dt) {
    // Ground underfoot alone is not enough: the frog may still be standing on it during the
    // take-off, so the jump animation must be showing too. The old plan is stopped before land()
    // starts its own, and the drift control is skipped for that frame.
    if (!disabled && currentSequence == JumpSequence && body && body->platform &&
        isShowingAnimation(animationNames[3])) {
        stopCurrentAction();
        land();
        NeoEnnemi::updateBehaviour(dt);
        return;
    }
    Leap::controlDrift(this, kFieldFroggFrontProbe, jumpStartY);
    NeoEnnemi::updateBehaviour(dt);
}
