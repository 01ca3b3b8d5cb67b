// The heroine's timed states: what ends when its time is up, and the falls, landings and caps
// measured after each frame's movement.
#include "player/PlayerObject.h"

#include "audio/SoundEngine.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerConstants.h"
#include "shell/AnimationBuilder.h"
#include "shell/GameRandom.h"
#include "shell/OneShotEffects.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;
using namespace PlayerConstants;

void PlayerObject::updateStateTimers(float dt) {
    if (airborne || jumping) turning = false;
    if (flashing) {
        flashClock += dt;
        if (flashClock > flashDuration) {
            if (sprite) sprite->setOpacity(255);
            flashing = false;
        }
    }
    if (body->velocity.y <= 0 || grounded()) jumping = false;
    if (body->velocity.y <= 0) {
        if (doubleJumping) doubleJumpFalling = true;
        doubleJumping = false;
    }
    if (grounded()) doubleJumpFalling = false;

    bool endStep = true;
    if (!hurt && !fellInHazard && !floating && !rodeo) {
        if (grounded() && !onRope) {
            endWallCling();
            wallJumped = false;
            doubleJumpReady = true;
            floatJump = false;
        }
        if (grounded() || onRope || wallClinging || wallJumped || doubleJumping || pushing || airborne)
            jumpedOffRope = false;
        if (attacking && attackKind == 4 && grounded() && !hardLanding) {
            setCrouching(true);
            stopAnimation();
            crouchPending = false;
            setCrouching(true);
            setAttacking(false);
        }
        if (swingStruck) {
            struckClock += dt;
            if (struckClock > struckRecoilTime) {
                if (!(attacking && attackKind == 5)) controllable = true;
                swingStruck = false;
                body->direction.x = 0;
                running = runByButton = false;
                if (!struckKeepSpeed) body->maxVelocity.x = walkSpeed;
                struckKeepSpeed = false;
            }
        }
        if (crouchPending && currentAnimate && animationFinished()) {
            stopAnimation();
            crouchPending = false;
            endStep = false;
        }
        if (endStep) {
            if (attacking) turning = false;
            if (turning && currentAnimate &&
                (animationFinished() || !grounded() || running || pushing || hurt || wallClinging) &&
                currentAnimationIs("player_turn1")) {
                stopAnimation();
                turning = false;
            }
        }
    } else if (rodeo && rodeoStarting) {
        if (animationFinished()) rodeoStarting = false;
    }
    if (!endStep) return;
    if (std::fabs(body->velocity.x) > body->maxVelocity.x * 9.0f / 10.0f) fromStandstill = false;
    skidEnd();
}

void PlayerObject::updateFallAndLanding(float dt) {
    if (currentAnimationIs("player_stand")) {
        idleClock += dt;
        if (idleClock > 8.0f + (GameRandom::next() % 50) / 10.0f) {
            idleLook = true;
            idleClock = 0;
        }
    } else {
        idleLook = false;
        idleClock = 0;
    }

    if (!fellInHazard && !floating && !rodeo) {
        const float y = getPosition().y;
        if (!grounded() || onRope) {
            if (wallClinging) {
                fallPeakY = y;
                airborne = false;
            } else if (!airborne) {
                fallPeakY = y;
                airborne = true;
            } else {
                fallPeakY = std::max(fallPeakY, y);
            }
        } else {
            const float drop = fallPeakY - y;
            if (airborne && !attacking && drop > fallDamageHeight) {
                setFallDamageLanding(true);
                runAction(Sequence::create(DelayTime::create(0.6f),
                                           CallFunc::create([this] { setFallDamageLanding(false); }), nullptr));
            } else if (airborne && !attacking && drop > hardLandingHeight) {
                setHardLanding(true);
                runAction(Sequence::create(DelayTime::create(0.2f),
                                           CallFunc::create([this] { setHardLanding(false); }), nullptr));
            }
            airborne = false;
        }
        pushAfterMovement(dt);
        accelerationAndFriction();
    } else if (floating) {
        floatAfterMovement();
    }

    if (!onRope) {
        timeSinceRope += dt;
    } else {
        doubleJumpReady = true;
        doubleJumping = false;
    }
    if (!(grounded() && body->direction.x == 0 && !attacking && controllable)) downStillTime = 0;

    if (wallClinging)
        body->maxVelocity.y = wallSlideSpeed;
    else if (!onRope && !rodeo && !floating)
        body->maxVelocity.y = maxFallSpeed;

    // Ground acceleration: from rest she walks up to speed; running starts at full speed.
    if (body->velocity.x == 0) fromStandstill = true;
    if (!running)
        body->acceleration.x = grounded() && fromStandstill ? walkSpeed / 40.0f : body->maxVelocity.x;
    else
        body->acceleration.x = fromStandstill ? body->maxVelocity.x : walkSpeed / 40.0f;

    // Skid start.
    const float vx = body->velocity.x;
    const bool against = (facing == -1 && vx > 0.1f) || (facing == 1 && vx < -0.1f);
    if (!grounded() && skidding && against)
        body->airAcceleration.x = walkSpeed / 40.0f;
    else if (running && grounded() && against)
        skidding = true;
    if (running) turning = false;

    const float before = stompHoldTime;
    stompHoldTime -= dt;
    if (stompHoldTime > 0)
        body->velocity.y = 0;
    else if (before > 0)
        body->velocity.y = stompVelocity;

    lastVerticalVelocity = body->velocity.y;

    uncrouchBlockers = 0;
    uncrouchBlockerIds.clear();
    if (uncrouchProbe) PhysicEngine::getInstance()->forgetContacts(uncrouchProbe);
}

