// The hopping blobs' boxes, machine, animations, glow and death.
#include "enemies/HoppingBlob.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/BlobSenses.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

// Drives an enemy through a state machine whose next state comes from a weighted draw, with its
// numbers supplied by a Kind. updateAI() steps the current state; once stateDone is set,
// onActionFinished() draws the next and startState() probes the way and picks a target. The flags
// jumpPending, airborne, landing and walking carry the phase of a move to applyFacing(), which
// turns them into an animation. updateBehaviour() keeps the touch boxes and light on the blob.
// Those boxes are retained here and must be registered and unregistered as the blob enters and
// leaves play.
USING_NS_CC;

namespace {
// Indexed by state number: Stand starts at 5, Walk at 30, and Turn, Jump and a fifth state at 15.
const float kHoppingBlobStartFatigue[HoppingBlob::kMaxStates] = {5, 30, 15, 15, 15};
constexpr float kHoppingBlobLightSize = 130;
constexpr float kHoppingBlobHaloOpacity = 178.5f;
} // namespace

float HoppingBlob::usualStandDuration() { return static_cast<float>(GameRandom::next() % 4) * 0.5f + 1.5f; }
bool HoppingBlob::usualHopForward() { return GameRandom::next() % 3 < 2; }

HoppingBlob::~HoppingBlob() {
    // Gives back the references taken in initWithData(). Either pointer is still null if the base
    // setup failed, and bigTouchBox stays null for a kind without guardBox.
    for (Collider* box : {touchBox, bigTouchBox})
        if (box) box->release();
}

bool HoppingBlob::initWithData(ValueMap& data, LightingShader* lighting) {
    if (!Ennemi::initWithData(data)) return false;
    setSpriteSheet(true, "blobzs" + std::to_string(zDepth), "blobzs");
    setName(kind.name);
    addType(kind.name);
    life = maxLife = kind.life;
    attackPower = kind.attack;
    dropChance = 40;
    resetFatigue();
    state = Stand;
    stateDuration = 1.0f;
    stateTimer = 0;
    stateDone = false;
    target = Vec2(kNoTarget, kNoTarget);
    aiFrozen = false;

    if (!body) setRigidBody(EnemyCommon::blobBody());
    Collider* main = Collider::create(22, 20, kind.name, kind.name, this);
    main->setOffset(0, -2);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    if (kind.shotsPass) main->ignoreList.push_back("Projectile");
    setCollider(main);
    Collider* hitBox = Collider::create(22, 10, "HitBox", "HitBox", this);
    hitBox->setOffset(0, -7);
    setTriggerCollider(hitBox);
    touchBox = Collider::create(10, 10, "TouchBox", "TouchBox", this);
    touchBox->setOffset(0, -7);
    touchBox->trigger = true;
    touchBox->retain();
    touchBox->setPosition(getPosition());
    if (kind.guardBox) {
        bigTouchBox = Collider::create(22, 14, "TouchBox", "TouchBox", this);
        bigTouchBox->setOffset(0, -7);
        bigTouchBox->trigger = true;
        bigTouchBox->ignoreList = {"Ennemi", "NPC", "Collectible"};
        // Starts switched off; setBigTouchBox() is what turns it on and off later.
        bigTouchBox->setEnabled(false);
        bigTouchBox->retain();
    }
    registerTouchBoxes(true);
    for (int i = 0; i < kSensorCount; ++i) {
        Collider* sensor = Collider::create(16, 22, sensorNames[i], "EnnemiIA", this);
        sensor->setOffset(sensorOffsets[i].x, sensorOffsets[i].y);
        sensor->trigger = true;
        sensor->ignoreList = {"Ennemi", "Player", "EnnemiIA", "NPC"};
        // Inserting at index 3 puts both shot types before "NPC", so the four names above must
        // already be in the list.
        if (kind.shotsPass) sensor->ignoreList.insert(sensor->ignoreList.begin() + 3, {"Projectile", "SoulProjectile"});
        sensor->retain();
        sensor->setPosition(getPosition());
        sensors[i] = sensor;
    }

    setSprite(Sprite::createWithSpriteFrameName(kind.names[0] + "_0000.png"));
    for (int i = 0; i < kind.animations; ++i)
        addAnimation(buildAnimation(kind.names[i], "blobzs"), kind.names[i]);
    playAnimation(0);
    walkAllowed = jumpUpAllowed = jumpForwardAllowed = false;

    glow.light(lighting, kind.lightColour, kind.name, 0.4f);
    placeLight();
    return true;
}

void HoppingBlob::resetFatigue() {
    for (int i = 0; i < kMaxStates; ++i)
        fatigue[i] = kHoppingBlobStartFatigue[i];
}

void HoppingBlob::placeLight() { glow.place(getPosition(), kHoppingBlobLightSize, kHoppingBlobHaloOpacity); }

// Turns frames per second into seconds per frame: a rate of 20 gives 0.05 s. The index must be
// below kind.animations, and the rate must not be zero.
void HoppingBlob::playAnimation(int index) {
    // An animation already playing is not restarted (runAnimation keeps the current one).
    playNamedAnimation(kind.names[index], 1.0f / kind.fps[index], kind.loops[index]);
}

void HoppingBlob::updateBehaviour(float dt) {
    Ennemi::updateBehaviour(dt);
    // The boxes are moved by hand after the base update, so they take the position it leaves.
    for (Collider* box : {touchBox, bigTouchBox})
        if (box) box->setPosition(getPosition());
    leaveTrail();
    if (knockedBack) {
        // A blow ends a hop: with its flags cleared it could never land, and the blob would
        // stand in it for good.
        if (state == Jump) stateDone = true;
        // Cleared on every knocked-back frame, whatever the state, so applyFacing() falls back to
        // the resting animation.
        jumpPending = landing = walking = airborne = false;
        onKnockedBack();
    }
    // The third argument is true while the state is unfinished and neither jumpPending nor landing
    // is set; during a hop that singles out the flight itself.
    BlobSenses::steer(this, state == Jump, !stateDone && !landing && !jumpPending, kind.hopDrift);
    placeLight();
}

// The order of the tests is a priority: preparing a hop wins over landing, landing over flight,
// and flight over walking. With airborne and landing both set, for example, index 4 is shown and
// not 3.
void HoppingBlob::applyFacing() {
    int index = restingAnimation();
    if (jumpPending)
        index = 2;
    else if (landing)
        index = 4;
    else if (airborne)
        index = 3;
    else if (walking)
        index = 1;
    animationIndex = index;
    playAnimation(index);
    NonPlayable::applyFacing();
}

void HoppingBlob::updateAI(float dt) {
    if (aiFrozen) return;
    // Runs before the step, so a state changed by this hook is already the one stepped in this
    // call.
    react();
    if (!stateDone) stepMove(dt);
    // The state drawn here gets its first step on the next call. If it could not start, stateDone
    // is already true again, and that call skips the step and draws once more.
    if (stateDone) onActionFinished();
}

void HoppingBlob::stepMove(float dt) {
    switch (state) {
    case Stand:
        stateTimer += dt;
        if (stateTimer >= stateDuration) stateDone = true;
        break;
    case Walk:
        stateTimer += dt;
        if (BlobSenses::stepWalk(this, stateTimer, stateDuration, target.x, kNoTarget, walking)) stateDone = true;
        break;
    // startState() has already done the turning, so the state ends at its first step.
    case Turn: stateDone = true; break;
    case Jump:
        if (BlobSenses::stepHop(this, kind.hopHeight, target.x, kNoTarget, jumpPending, airborne, landing))
            stateDone = true;
        break;
    // States numbered above Jump have no step here; a blob that draws them must override
    // stepMove() and end them itself.
    default: break;
    }
}

void HoppingBlob::onActionFinished() {
    if (aiFrozen) return;
    // fatigue holds kMaxStates entries, so kind.states must not exceed five. The array is handed
    // over as a pointer, and resetFatigue() restores its starting values.
    const int chosen = BlobSenses::drawTired(kind.baseWeights, fatigue.data(), kind.states, kind.fallback);
    state = chosen;
    // Must come before startState(), which may set stateDone again when a walk or hop is blocked.
    stateDone = false;
    startState(chosen);
}

void HoppingBlob::startState(int chosen) {
    const float x = getPositionX();
    switch (chosen) {
    case Stand:
        moveDirection = 0;
        stateDuration = kind.standDuration();
        stateTimer = 0;
        target = Vec2(kNoTarget, kNoTarget);
        break;
    case Walk:
        moveDirection = direction;
        walking = true;
        stateDuration = -1;
        stateTimer = 0;
        probeWalk();
        // A blocked walk ends at once. Clearing moveDirection also makes the line below choose no
        // target.
        if (!walkAllowed) {
            stateDone = true;
            moveDirection = 0;
            walking = false;
        }
        // An open walk aims 24 px ahead: from x = 200 with direction -1 the target is 176.
        target = moveDirection ? Vec2(x + moveDirection * 24, kNoTarget) : Vec2(kNoTarget, kNoTarget);
        break;
    case Turn:
        BlobSenses::turn(this);
        stateDuration = -1;
        stateTimer = 0;
        target = Vec2(kNoTarget, kNoTarget);
        break;
    // The wish to hop forward is drawn here, but startHop() may still turn it into a hop straight
    // up or none.
    case Jump: startHop(kind.hopsForward()); break;
    default: break;
    }
}

void HoppingBlob::startHop(bool forward) {
    jumpPending = true;
    stateDuration = -1;
    stateTimer = 0;
    // The front sensors lie on the side it faces, so only whether it looks ahead matters.
    probeJump(forward ? -direction : 0);
    // With a hopReach of 28, a blob at x = 100 facing right aims for 128.
    if (forward && jumpForwardAllowed) {
        target = Vec2(getPositionX() + direction * kind.hopReach, kNoTarget);
    } else {
        target = Vec2(kNoTarget, kNoTarget);
        // Neither way is open: the hop ends before it begins, and jumpPending is withdrawn so that
        // no prejump animation is shown.
        if (!jumpUpAllowed) {
            stateDone = true;
            jumpPending = false;
        }
    }
}

void HoppingBlob::probeWalk() {
    walkAllowed = BlobSenses::canWalkAhead(this).walk;
    jumpUpAllowed = jumpForwardAllowed = false;
}

void HoppingBlob::probeJump(int forward) {
    const BlobSenses::Moves moves = BlobSenses::canHop(this, forward != 0);
    walkAllowed = false;
    jumpUpAllowed = moves.hopUp;
    jumpForwardAllowed = moves.hopForward;
}

void HoppingBlob::wallContact(ContactInfo& contact) {
    // Only a walk is cut short by a wall; a hop touching one carries on.
    if (state == Walk && BlobSenses::wallAhead(this, contact, moveDirection)) stopCurrentAction();
}

void HoppingBlob::setBigTouchBox(bool on) {
    if (bigTouchBox) bigTouchBox->setEnabled(on);
}

// Drops whatever the blob was doing for a fresh one-second stand. No new state is drawn here:
// stateDone is false, so the stand runs out first, and the draw after it starts from the initial
// fatigue.
void HoppingBlob::stopCurrentAction() {
    animationIndex = 0;
    playAnimation(0);
    state = Stand;
    stateDone = false;
    stateDuration = 1.0f;
    stateTimer = 0;
    target = Vec2(kNoTarget, kNoTarget);
    jumpPending = landing = walking = airborne = false;
    moveDirection = 0;
    walkAllowed = jumpUpAllowed = jumpForwardAllowed = false;
    resetFatigue();
    BlobSenses::forgetSensors(this);
}

void HoppingBlob::die() {
    Ennemi::die();
    setBigTouchBox(false);
    glow.switchOff();
}

void HoppingBlob::vanish() {
    Ennemi::vanish();
    // Out of sight, it no longer hurts her on touch.
    if (touchBox) touchBox->setEnabled(false);
}

void HoppingBlob::startDeath() {
    if (!kind.bursts) {
        Ennemi::startDeath();
        return;
    }
    // Once: the base asks again every frame while the dead blob is still trembling.
    if (aiFrozen) return;
    // cocos2d-x leaves actions paused on a node that is not running, so without this the death
    // sequence below would not advance.
    if (!isRunning()) onEnter();
    aiFrozen = true;
    stopAnimation();
    // Timeline: at 0.1 s the box and body are switched off and the trembling starts; at 1.1 s the
    // blob bursts and the base death sequence takes over.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                   if (collider) collider->setEnabled(false);
                                   if (body) body->setActive(false);
                                   BlobSenses::tremble(this);
                               }),
                               DelayTime::create(1.0f), CallFunc::create([this] {
                                   burst();
                                   Ennemi::deathSequence();
                               }),
                               nullptr));
}

void HoppingBlob::reset() {
    NonPlayable::reset();
    life = maxLife;
    setBigTouchBox(false);
    stateDuration = 1.0f;
    moveDirection = 0;
    walkAllowed = jumpUpAllowed = jumpForwardAllowed = false;
    resetFatigue();
    // Comes after the base reset, so the glow goes to the position that reset leaves.
    placeLight();
}

void HoppingBlob::activate() {
    GameObject::activate();
    // Counterpart of deactivate(), which takes the boxes out; a blob not in the world keeps them
    // unregistered.
    if (isInWorld()) registerTouchBoxes(true);
}

void HoppingBlob::deactivate() {
    GameObject::deactivate();
    setBigTouchBox(false);
    registerTouchBoxes(false);
}

void HoppingBlob::destroyObject() {
    // Unregistered before the base tears the blob down, while both boxes are still there to hand
    // to the engine.
    registerTouchBoxes(false);
    GameObject::destroyObject();
}

void HoppingBlob::registerTouchBoxes(bool on) {
    PhysicEngine* engine = PhysicEngine::getInstance();
    for (Collider* box : {touchBox, bigTouchBox}) {
        if (!box) continue;
        if (on)
            engine->addCollider(box);
        else
            engine->removeCollider(box);
    }
}
