// The heroine's timed states: what ends when its time is up, and the falls, landings and caps
// measured after each frame's movement.
#include "player/PlayerObject.h"

#include "audio/SoundEngine.h"
#include "effects/SmoothFadeIn.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerConstants.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/OneShotEffects.h"
#include "core/SteamManager.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;
using namespace PlayerConstants;

namespace {
// The number of bounces in a row, without touching the ground, that earns the bounce achievement.
constexpr int kBouncesForAchievement = 10;
} // namespace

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

    if (hurt) {
        hurtClock += dt;
        if (hurtClock > hurtDuration) {
            if (Interface::life == 0) {
                // Out of life: she shows fully once more, then dies. The scripted flag keeps the
                // frame from running the hurt end again while the fade plays.
                inCutscene = true;
                if (sprite) {
                    sprite->runAction(Sequence::create(
                        SmoothFadeIn::create(0.2f, static_cast<float>(sprite->getOpacity()), 255.0f),
                        CallFunc::create([this] { setHurt(false); }), CallFunc::create([this] { die(); }),
                        nullptr));
                }
                flashClock = 0;
            } else {
                setHurt(false);
            }
        }
    }

    if (!hurt) {
        if (fellInHazard) {
            // Only the end step below.
        } else if (floating) {
            body->grounded = true;
            updateStruckRecoil(dt);
        } else if (rodeo) {
            if (rodeoStarting) {
                if (!animationFinished()) {
                    endStateStep();
                    return;
                }
                rodeoStarting = false;
            }
            if (grounded() && rodeoLanded && animationFinished()) endRodeo();
        } else {
            if (grounded() && !onRope) {
                endWallCling();
                wallJumped = false;
                doubleJumpReady = true;
                floatJump = false;
            }
            if (grounded() || onRope || wallClinging || wallJumped || doubleJumping || pushing || airborne)
                jumpedOffRope = false;
            if (attacking && attackKind == AttackDown && grounded() && !hardLanding) {
                setCrouching(true);
                stopAnimation();
                crouchPending = false;
                setCrouching(true);
                setAttacking(false);
            }
            updateStruckRecoil(dt);
            if (pushing && pushedCollider && pushedCollider->owner && pushedCollider->owner->body &&
                !pushedCollider->owner->body->grounded)
                setPushing(false, nullptr);
            // The crouch or stand-up pose has played out: the posture change is complete, and the
            // rest of this step waits for the next frame.
            if (crouchPending && animationFinished()) {
                stopAnimation();
                crouchPending = false;
                return;
            }
            if (attacking) turning = false;
            if (turning && currentAnimate &&
                (animationFinished() || !grounded() || running || pushing || hurt || wallClinging) &&
                currentAnimationIs("player_turn1")) {
                stopAnimation();
                turning = false;
            }
        }
    }
    endStateStep();
}

void PlayerObject::endStateStep() {
    if (std::fabs(body->velocity.x) > body->maxVelocity.x * 9.0f / 10.0f) fromStandstill = false;
    skidEnd();
}

void PlayerObject::updateStruckRecoil(float dt) {
    if (!swingStruck) return;
    struckClock += dt;
    if (struckClock <= struckRecoilTime) return;
    // A dash swing gives control back by itself when it ends.
    if (!(attacking && attackKind == AttackDash)) controllable = true;
    swingStruck = false;
    body->direction.x = 0;
    running = runByButton = false;
    if (!struckKeepSpeed) body->maxVelocity.x = walkSpeed;
    struckKeepSpeed = false;
}

void PlayerObject::endRodeo() {
    setRodeo(false);
    setAttacking(false);
    setCrouching(true);
    stopAnimation();
    crouchPending = false;
    setCrouching(true);
    fallPeakY = getPosition().y;
}

void PlayerObject::updateFallAndLanding(float dt) {
    if (currentAnimationIs("player_stand")) {
        idleClock += dt;
        if (idleClock > 8.0f + static_cast<float>(GameRandom::next() % 50) / 10.0f) {
            idleLook = true;
            idleClock = 0;
        }
    } else {
        idleLook = false;
        idleClock = 0;
    }

    if (flashing && sprite) {
        const int opacity = static_cast<int>((std::cos(50.0f * flashClock) + 1.0f) * 255.0f * 0.5f);
        sprite->setOpacity(static_cast<GLubyte>(opacity & 0xff));
    }

    if (hurt && !hurtRecoilDone) {
        // Pushed back, away from where she faces, while the hurt reaction lasts.
        body->direction.x = static_cast<float>(-facing);
        body->maxVelocity.x = 1;
    } else if (fellInHazard) {
        // Taken by a hazard: she waits for the respawn.
    } else if (floating) {
        floatAfterMovement();
    } else if (rodeo) {
        rodeoDive(dt);
    } else {
        measureFall();
        if (downStrikeLanded) {
            ++bounceCount;
            if (bounceCount >= kBouncesForAchievement)
                SteamManager::getInstance()->setAchievement("ACH_BOUNCE");
            downStrikeLanded = false;
            body->velocity.y = std::min(std::max(std::fabs(body->velocity.y), 2.0f), jumpVelocity);
        }
        if (swingStruck && !struckKeepSpeed) {
            controllable = false;
            body->direction.x = static_cast<float>(-facing);
            body->maxVelocity.x = 1;
            body->deceleration.x = 1;
        }
        pushAfterMovement(dt);
        accelerationAndFriction();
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

    // After a stomp she hangs still for a moment, then goes on at the speed she had.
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

void PlayerObject::measureFall() {
    const float y = getPosition().y;
    if (!grounded() || onRope) {
        // Sliding down a wall never counts as a fall: the measure starts again where she lets go.
        if (wallClinging) {
            fallPeakY = y;
            airborne = false;
        } else if (!airborne) {
            fallPeakY = y;
            airborne = true;
        } else {
            fallPeakY = std::max(fallPeakY, y);
        }
        return;
    }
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

void PlayerObject::rodeoDive(float dt) {
    if (rodeoStarting) {
        // The dive's wind-up: she hangs in the air with the sword down.
        body->maxVelocity.y = 0;
        body->velocity.y = 0;
        body->direction.y = body->auxVector1.y;
        attackKind = AttackDown;
        setAttacking(true);
    } else if (!grounded()) {
        body->maxVelocity.y = rodeoDiveSpeed;
        body->velocity.y = -rodeoDiveSpeed;
        body->direction.y = body->auxVector1.y;
        rodeoTrailTimer -= dt;
        if (rodeoTrailTimer <= 0) {
            rodeoTrailTimer = 0.06f;
            leaveAfterImage();
        }
        attackKind = AttackDown;
        setAttacking(true);
        rodeoLanded = false;
    } else if (!rodeoLanded) {
        // The smash on landing: the swing becomes the ground strike.
        rodeoLanded = true;
        setAttacking(false);
        attackKind = AttackSmash;
        setAttacking(true);
        body->maxVelocity.y = maxFallSpeed;
        body->velocity.y = 0;
        body->direction.y = body->auxVector1.y;
        if (camera) {
            camera->shaking = true;
            camera->shakeAmplitude = Vec2(0, 2);
        }
        playSound(AudioStrut::guardian_punchimpact);
    }

    // Enough stomps end the ride while she falls; holding Down keeps it going a little longer.
    if (body->velocity.y < 0) {
        const bool down = active(InputAction::Down);
        if ((characterStomps >= 1 && !down) || characterStomps >= 2 ||
            (objectStomps >= objectStompSoftLimit && !down) || objectStomps >= objectStompLimit)
            endRodeo();
    }
}

void PlayerObject::leaveAfterImage() {
    if (!sprite || !sprite->getParent()) return;
    Sprite* ghost = Sprite::createWithSpriteFrameName("player_hitfall_0000.png");
    if (!ghost) return;
    ghost->setPosition(sprite->getPosition());
    sprite->getParent()->addChild(ghost, sprite->getLocalZOrder() - 1);
    ghost->runAction(Sequence::create(FadeOut::create(0.2f), RemoveSelf::create(), nullptr));
}
