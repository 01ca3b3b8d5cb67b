// The gargoyle's choice of behaviour, jump, shot and landing.
#include "enemies/Gargole.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// When a behaviour ends, think draws one of three, turns its records into timed steps and hands
// them to runPlan. A jump ends differently: updateBehaviour watches for a platform underfoot while
// the jump animation shows, then drops the plan and starts the landing. currentBehaviour is what
// links the two methods, and jumpStartY gives the drift checks the height to measure from. The
// watch area follows the gargoyle in each update and tells think whether the heroine is near.
USING_NS_CC;

const std::string Gargole::animationNames[5] = {"gargoles_stand", "gargoles_shoot", "gargoles_prejump",
                                                "gargoles_jump", "gargoles_fallimpact"};

namespace {
constexpr float kGargoleFrame = 0.06f;
constexpr float kShootFrame = 0.04f;
// The probe ahead of it in the air.
constexpr float kGargoleFrontProbe = 26;
} // namespace

Gargole* Gargole::create(ValueMap& data) {
    auto* gargoyle = new Gargole();
    // A new object starts with one reference of its own, so a failed one can be deleted outright;
    // autorelease comes last and hands that reference to the pool.
    if (!gargoyle->initWithData(data)) {
        delete gargoyle;
        return nullptr;
    }
    gargoyle->autorelease();
    return gargoyle;
}

Gargole::~Gargole() { CC_SAFE_RELEASE(area); }

bool Gargole::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

Leap::Names Gargole::hopNames() const {
    return Leap::Names{animationNames[0], animationNames[2], animationNames[3], animationNames[4], kGargoleFrame};
}

bool Gargole::init() {
    setSpriteSheet(true, "gargoles" + std::to_string(zDepth), "gargoles");
    setSprite(Sprite::createWithSpriteFrameName(animationNames[0] + "_0000.png"));
    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, "gargoles"), name);
    playNamedAnimation(animationNames[0], kGargoleFrame, true);

    Leap::giveBody(this, 24, 36, "Gargole");

    addRecord(new ActionStand(2.5f, 3.5f));
    addRecord(new ActionJump());
    addRecord(new ActionAttack());
    // think uses the drawn behaviour as an index here, so the order must match the Behaviour
    // values: 0 stand, 1 jump, 2 attack.
    sequences = {{records[0]}, {records[1]}, {records[2]}};

    life = maxLife = 4;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;
    listedTypes = {"DeadZone", "HitZone"};
    setName("Gargole");
    addType("Gargole");

    area = Collider::create(200, 52, "GargoleArea", "GargoleArea", this);
    area->setOffset(0, 2);
    area->trigger = true;
    // The collider is not registered with the physics engine, so this reference keeps it alive
    // until the destructor gives it up.
    area->retain();
    area->setPosition(getPosition());
    currentBehaviour = NoBehaviour;
    jumpStartY = getPositionY();
    onEnter();
    return true;
}

bool Gargole::heroInArea() {
    return EnemyCommon::playerInArea(area, this);
}

void Gargole::chooseFacing() { Leap::chooseFacing(this); }

void Gargole::think() {
    currentBehaviour = GameRandom::next() % 3;
    Vector<FiniteTimeAction*> actions;
    // The redraw can give standing again, so near her it stands in 1/3 * 1/2 + 1/3 * 1/2 * 1/3 =
    // 2/9 of the draws instead of 1/3.
    if (heroInArea()) {
        // Near her it stands less, and may turn to her before it acts.
        if (currentBehaviour == StandBehaviour && GameRandom::next() % 2 == 0) currentBehaviour = GameRandom::next() % 3;
        if (currentBehaviour != StandBehaviour && GameRandom::next() % 3 == 0)
            actions.pushBack(CallFunc::create([this] { chooseFacing(); }));
    }
    for (ActionIA* record : sequences[currentBehaviour]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            actions.pushBack(CallFunc::create([this] { chooseFacing(); }));
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[0], kGargoleFrame, true); }));
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionJump*>(record)) {
            Leap::appendJumpRecord(this, actions, hopNames(), jumpStartY);
        } else if (dynamic_cast<ActionAttack*>(record)) {
            // The shot leaves on the fifth frame; the waits add up to the whole animation.
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[1], kShootFrame, false); }));
            // Four frames of 0.04 s make 0.16 s; with the 0.44 s after the shot that is 0.60 s, or
            // kAttackFrames * 0.04. The frames beyond those 15 are waited for separately, so a
            // change of kShootFrame needs new numbers here too.
            actions.pushBack(DelayTime::create(0.16f));
            actions.pushBack(CallFunc::create([this] { shoot(); }));
            actions.pushBack(DelayTime::create(0.44f));
            actions.pushBack(Leap::waitFrames(static_cast<float>(Leap::frameCount(this, animationNames[1]) - kAttackFrames), kShootFrame));
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[0], kGargoleFrame, true); }));
            actions.pushBack(DelayTime::create(1.0f));
        }
    }
    runPlan(actions);
}

void Gargole::shoot() {
    SoundEngine::getInstance()->playEffect(45);
    // The registry keeps the shot alive; the gargoyle keeps no hold on it.
    Projectile* shot = Projectile::create(getPosition() + Vec2(0, -2));
    if (!shot || !shot->body) return;
    const float speed = 4.0f * static_cast<float>(direction);
    shot->body->direction.x = speed;
    // Its speed too, so that a shot to the left never starts with a step to the right.
    shot->body->velocity.x = speed;
}

void Gargole::land() {
    // Leaving the jump behaviour first keeps updateBehaviour from landing it again on the next
    // frame, when the platform is still underfoot.
    currentBehaviour = NoBehaviour;
    Leap::land(this, hopNames());
}

bool Gargole::checkMove() { return Leap::mayDrift(this, kGargoleFrontProbe, jumpStartY); }

void Gargole::updateBehaviour(float dt) {
    // The behaviour alone is not enough: during the prejump animation the gargoyle still has its
    // platform under it and would land before it had left the ground.
    if (!disabled && currentBehaviour == JumpBehaviour && body && body->platform &&
        isShowingAnimation(animationNames[3])) {
        stopCurrentAction();
        land();
    } else {
        Leap::controlDrift(this, kGargoleFrontProbe, jumpStartY);
    }
    NeoEnnemi::updateBehaviour(dt);
    // Moved after the base update, so that the area goes by the position the gargoyle has at the
    // end of it.
    area->setPosition(getPosition());
}
