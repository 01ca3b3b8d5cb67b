// The heroine's special states: hanging on a rope (and climbing between rope and block), pushing a
// block, clinging to a wall, and floating on water with the buoy; and stopping her dead.
#include "player/PlayerObject.h"

#include "input/GameController.h"
#include "input/InputBinding.h"
#include "objects/PushableObject.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerConstants.h"
#include "effects/OneShotEffects.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"

#include <cmath>

// Turns held actions into velocity, direction and speed caps on the heroine's body while she is in
// a special state. The steer methods write the frame's intent, and pushAfterMovement and
// floatAfterMovement complete it when updateFallAndLanding calls them. The climb between rope and
// block is a timed action: her body is inactive meanwhile, and the state flags carry her from
// startClimbOut to finishClimbOut. Code that calls stop must set its own locks afterwards, because
// stop ends by giving control back.
USING_NS_CC;
using namespace PlayerConstants;

namespace {

// The climb between rope and block waits for its animation, at 0.04 s a frame.
constexpr float kClimbOutFrameTime = 0.04f;
constexpr float kHalfPi = 1.57079633f;

// Gives null for a missing collider as well as for an owner that is no PushableObject, so both
// callers test the result.
PushableObject* pushedBlock(Collider* collider) {
    return collider ? dynamic_cast<PushableObject*>(collider->owner) : nullptr;
}

} // namespace

// Left wins when both sides are held. With neither held, direction and facing stay as startJump
// leaves them.
void PlayerObject::jumpTowardsHeldSide() {
    startJump();
    if (active(InputAction::Left)) {
        body->direction.x = -1;
        facing = -1;
    } else if (active(InputAction::Right)) {
        body->direction.x = 1;
        facing = 1;
    }
}

// --- rope --------------------------------------------------------------------------------------------------

void PlayerObject::steerOnRope() {
    using namespace InputAction;
    if (!ropeCollider) {
        // The rope went away under her (its room left, say): she simply lets go.
        setClimbing(false);
        return;
    }
    const Rect own = collider->getRect();
    const float ropeTop = ropeCollider->getPosition().y + ropeCollider->getSize().y / 2.0f;

    // She can climb out once her top is 7 above the rope's end and has reached the underside of
    // the block. A rope centred at y 100 and 80 high ends at 140, so her top must be at 147 or
    // more.
    if (own.getMaxY() >= ropeTop + 7 && active(Up) && oneWayBlock &&
        own.getMaxY() >= oneWayBlock->getRect().getMinY()) {
        startClimbOut(false);
        return;
    }
    if (sideDoubleTapped) {
        setClimbing(false);
        return;
    }
    if (active(Jump)) {
        setClimbing(false);
        jumpedOffRope = true;
        jumpTowardsHeldSide();
        return;
    }
    if (active(Down) && grounded()) {
        setClimbing(false);
        // On the rope measureFall keeps the highest point she reached, so without this reset
        // stepping off at the ground could count the climb as a fall.
        fallPeakY = getPosition().y;
        return;
    }

    // Climbing. Up meets the frame's gravity, so she rises a little slower than climbSpeed.
    bool sliding = false;
    // Attack is tested first, so holding it stops her even with Up or Down held.
    if (active(Attack)) {
        body->maxVelocity.y = 0;
        body->velocity.y = 0;
    } else if (active(Down)) {
        sliding = true;
        // The slide starts at climbing speed; after 0.6 s its cap becomes 3.5 times that, so a
        // climbSpeed of 2 would allow 7.
        if (downHeldTime < 0.6f) {
            body->maxVelocity.y = climbSpeed;
        } else {
            body->maxVelocity.y = climbSpeed * 3.5f;
            body->direction.y = body->auxVector1.y * 0.25f;
        }
    } else if (active(Up)) {
        body->maxVelocity.y = body->velocity.y = climbSpeed;
    } else {
        body->maxVelocity.y = 0;
        body->velocity.y = 0;
    }
    // Restores the full vertical direction after a fast slide has cut it to a quarter.
    if (!sliding) body->direction.y = body->auxVector1.y;

    // Drawn back to the rope's line.
    const float ropeX =
        ropeCollider->owner ? ropeCollider->owner->getPosition().x : ropeCollider->getPosition().x;
    const float x = getPosition().x;
    if ((x > ropeX && body->velocity.x > 0) || (x < ropeX && body->velocity.x < 0)) body->velocity.x = 0;
    const float d = std::fabs(x - ropeX);
    // Closer than her speed cap she stops, since another step could carry her past the rope.
    // Arriving with a cap of 3 at a distance of 2.5 she halts this frame; the cap of 1 set below
    // then lets a later frame draw her in.
    if (d < 1 || body->maxVelocity.x > d) {
        body->direction.x = 0;
        body->velocity.x = 0;
    } else {
        body->direction.x = x > ropeX ? -1.0f : 1.0f;
    }
    body->maxVelocity.x = 1;
}

void PlayerObject::startClimbOut(bool down) {
    // This has to come first: it ends the rope state and turns control back on, so it would undo
    // the flags set below.
    stop();
    controllable = false;
    body->velocity.y = 0;
    body->setActive(false);
    inCutscene = true;
    climbingOut = true;
    onRope = !down;
    playAnimation("player_preclimb", 1.0f / kClimbOutFrameTime, false, false);
    // The wait matches the playing rate of 25 frames a second, so 10 frames take 0.4 s.
    const float wait = static_cast<float>(frameCount("player_preclimb")) * kClimbOutFrameTime;
    runAction(Sequence::create(DelayTime::create(wait),
                               CallFunc::create([this, down] { finishClimbOut(down); }), nullptr));
}

void PlayerObject::finishClimbOut(bool down) {
    PhysicEngine* engine = PhysicEngine::getInstance();
    // Contacts from the place she is leaving are dropped before she is moved.
    if (collider) engine->forgetContacts(collider);
    if (triggerCollider) engine->forgetContacts(triggerCollider);
    if (oneWayBlock) engine->forgetContacts(oneWayBlock);
    controllable = true;
    body->setActive(true);
    inCutscene = false;
    climbingOut = false;
    onRope = down;

    if (down) {
        // If no rope is in reach by now she stays in the rope state without a collider, and
        // steerOnRope lets go on its next call.
        ropeCollider = ropeInReach;
        if (ropeCollider) {
            const float top = ropeCollider->getPosition().y + ropeCollider->getSize().y / 2.0f;
            // Places her 24.5 lower than if she stood on the rope's end: with a top of 140 and a
            // height of 40, at 135.5.
            setObjectPosition(Vec2(getPosition().x, top + objectSize.height / 2.0f - 0.5f - 12 - 12));
        }
        body->platform = nullptr;
        body->grounded = false;
        playAnimation("player_climbstay", 33.33f, true, false);
        return;
    }
    if (oneWayBlock) {
        const float top = oneWayBlock->getPosition().y + oneWayBlock->getSize().y / 2.0f;
        setObjectPosition(Vec2(getPosition().x, top + objectSize.height / 2.0f));
        // Her footing is set together with her position, so she already counts as standing on the
        // block.
        body->platform = oneWayBlock->owner;
        body->grounded = true;
    }
    lastVerticalVelocity = -1;
    body->velocity.y = -1;
    playAnimation("player_stand", 20, true, false);
}

// --- push --------------------------------------------------------------------------------------------------

void PlayerObject::steerPush() {
    using namespace InputAction;
    if (active(Jump)) {
        setPushing(false, nullptr);
        jumpTowardsHeldSide();
        return;
    }
    // A block a step above or below her is no longer pushed.
    if (!pushedCollider || collider->getRect().getMinY() != pushedCollider->getRect().getMinY()) {
        body->direction.x = 0;
        setPushing(false, nullptr);
        return;
    }
    PushableObject* block = pushedBlock(pushedCollider);
    const float speed = block ? block->pushStep : 0.25f;
    if (active(Left)) {
        // Velocity is written along with direction, so she is at pushing speed at once. A step of
        // 0.25 gives -0.5 here and a cap of 0.5, the cap being a size without sign.
        body->direction.x = body->velocity.x = speed * -2;
        body->maxVelocity.x = speed * 2;
        facing = -1;
    } else if (active(Right)) {
        body->direction.x = body->velocity.x = body->maxVelocity.x = speed * 2;
        facing = 1;
    } else {
        body->direction.x = 0;
        setPushing(false, nullptr);
    }
}

void PlayerObject::pushAfterMovement(float dt) {
    if (!pushing) return;
    pushClock += dt;
    // The block gives way only after half a second of pushing, and only away from her.
    if (pushClock <= 0.5f) return;
    PushableObject* block = pushedBlock(pushedCollider);
    if (!block) return;
    const float x = getPosition().x, blockX = block->getPosition().x;
    // Side and facing must agree: at x 70 with the block at 50 she moves it when facing left. At
    // equal positions nothing is pushed.
    if (x > blockX && facing == -1) {
        block->pushDirection = -1;
        block->pushing = true;
    } else if (x < blockX && facing == 1) {
        block->pushDirection = 1;
        block->pushing = true;
    }
}

// --- wall --------------------------------------------------------------------------------------------------

bool PlayerObject::steerOnWall() {
    using namespace InputAction;
    // wallJumpDirection points the way a jump would take her, so holding that side for over 0.3 s
    // lets go, while a shorter press leaves time to jump. The method returns true only when she
    // jumped.
    if (active(Down) || (wallJumpDirection == -1 && leftHeldTime > 0.3f) ||
        (wallJumpDirection == 1 && rightHeldTime > 0.3f)) {
        endWallCling();
        return false;
    }
    if (!attacking && jumpReleased && active(Jump) && currentAnimationIs("player_straff") &&
        Interface::itemCount(ItemSkill, SkillWallJump) >= 1) {
        startJump();
        wallJumped = true;
        doubleJumpFalling = false;
        body->direction.x = body->velocity.x = static_cast<float>(wallJumpDirection) * body->auxVector1.x;
        if (sprite) {
            const Vec2 at = sprite->getPosition() - Vec2(0, sprite->getContentSize().height / 2.0f - 2);
            playSheetFx(effectNames[EffectWallJump], at, kFxSheet, 6, sprite->isFlippedX(), 1.0f / 24.0f);
        }
        return true;
    }
    facing = wallJumpDirection;
    return false;
}

// --- float -------------------------------------------------------------------------------------------------

void PlayerObject::steerFloat() {
    using namespace InputAction;
    if (active(Left)) {
        body->direction.x = -1;
        facing = -1;
    } else if (active(Right)) {
        body->direction.x = 1;
        facing = 1;
    } else {
        body->direction.x = 0;
    }
    if (attackReleased && !attacking && firstFrame(Attack)) {
        attackKind = AttackGround;
        body->direction.x = 0;
        running = runByButton = false;
        body->maxVelocity.x = floatJumpVelocity;
        setAttacking(true);
    }
    if (!active(Attack)) {
        attackReleased = true;
        // The next strike is allowed once Attack is up and the last swing and its recoil are over.
        if (!swingStruck && !attacking && !doubleJumping) swingCanStrike = true;
    }
    if (!attacking && jumpReleased && active(Jump)) {
        floatJump = true;
        startJump();
        // The double jump is withheld here; updateStateTimers gives it back when she lands.
        doubleJumpReady = false;
        body->maxVelocity.x = walkSpeed;
    }
    if (!active(Jump)) jumpReleased = true;
}

void PlayerObject::floatAfterMovement() {
    body->grounded = true;
    body->maxVelocity.x = walkSpeed * 0.5f;
    // The buoy and the heroine bob together on a slow swell.
    const float t = static_cast<float>(Director::getInstance()->getTotalFrames()) / 30.0f;
    const float side = static_cast<float>(facing);
    // The quarter-turn shift puts the bob out of step with the buoy's tilt: at t = 0 the swell is
    // 1 and the tilt 0. A full cycle takes about 188 frames.
    const float swell = std::sin(t + kHalfPi);
    if (buoySprite && sprite) {
        const Size size = sprite->getContentSize();
        buoySprite->setAnchorPoint(Vec2(0.5f, 0.25f));
        buoySprite->setPosition(Vec2(size.width / 2.0f, size.height * 0.25f + 3 + swell * side * 0.5f));
        buoySprite->setRotation(std::sin(t) * (-side * 6));
    }
    setSpriteOffset(0, swell * side);
}

// --- stopping her ------------------------------------------------------------------------------------------

void PlayerObject::clearStates() {
    stopAnimation();
    controllable = true;
    if (rodeo) setRodeo(false);
    if (attacking) setAttacking(false);
    if (crouching) setCrouching(false);
    if (pushing) setPushing(false, nullptr);
    // With no life left the hurt state must stay, because its timer in updateStateTimers is what
    // leads to die.
    if (hurt && Interface::life > 0) setHurt(false);
    if (onRope) setClimbing(false);
    running = runByButton = fellInHazard = jumping = airborne = false;
    downStrikeLanded = swingStruck = struckKeepSpeed = inWaterArea = false;
    leftHeldTime = rightHeldTime = downHeldTime = upHeldTime = 0;
    // Large values make every release look long past.
    leftReleasedTime = rightReleasedTime = downReleasedTime = 1000;
    stompHoldTime = 0;
}

void PlayerObject::lockControls() {
    // Called before the locks, since it sets controllable to true.
    stop();
    controllable = false;
    if (triggerCollider) triggerCollider->setEnabled(false);
    inCutscene = true;
    walkingTo = false;
}

void PlayerObject::unlockControls() {
    controllable = true;
    passingDoor = false;
    if (triggerCollider) triggerCollider->setEnabled(true);
    inCutscene = false;
}

void PlayerObject::stop() {
    lastVerticalVelocity = 0;
    clearStates();
    body->velocity = Vec2::ZERO;
    body->direction.x = 0;
    // Clears caps left by a state, such as the 1 used on the rope.
    body->maxVelocity.x = walkSpeed;
    controllable = true;
    if (sprite) sprite->setPosition(getPosition());
    updatePostureColliders();
}
