// The heroine's looks and sword: the animation chosen each frame, the sword collider following the
// swing, her footsteps and swing sounds, and the sword bounce and knock-back others ask for.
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

// --- animation choice (the lines standing, walking, crouching and jumping use) ---------------------------

void PlayerObject::updateAnimation() {
    const float swingRate = 1.0f / attackFrameTime;
    const float vx = std::fabs(body->velocity.x);
    if (grounded()) {
        if (crouching && !crouchPending && attacking)
            playAnimation(vigorAttack ? "player_crouchvigorattack" : "player_hitcrouch", swingRate, false, false);
        else if (crouching && !crouchPending && body->direction.x != 0)
            playAnimation("player_crouchwalk", 33.33f, true, false);
        else if (crouching && !crouchPending)
            playAnimation("player_crouch", 16.67f, false, false);
        else if (hardLanding)
            playAnimation("player_fallhard", 16.67f, false, false);
        else if (crouchPending)
            playAnimation("player_mid", 16.67f, false, false);
        else if (attacking && attackKind == 5)
            playAnimation("player_hitdash", 40, false, false);
        else if (attacking) {
            const char* names[] = {"player_hitup", "player_hitup2", "player_hitup3"};
            playAnimation(vigorAttack ? "player_vigorattack" : names[std::min(std::max(comboStep, 0), 2)],
                          swingRate, false, false);
        } else if (jumping)
            updateJumpAnimation();
        else if (running && skidding)
            playAnimation("player_slide", 33.33f, false, false);
        else if (running)
            playAnimation("player_run", 33.33f, true, false);
        else if (turning)
            playAnimation("player_turn1", 25, false, false);
        else if (vx > 0.001f)
            playAnimation("player_marche", 20, true, false);
        else if (idleLook) {
            playAnimation("player_look", 20, false, false);
            if (currentAnimationIs("player_look") && animationFinished()) {
                idleLook = false;
                playAnimation("player_stand", 20, true, false);
            }
        } else
            playAnimation("player_stand", 20, true, false);
    } else if (attacking) {
        if (attackKind == 4)
            playAnimation("player_hitfall", 33.33f, false, false);
        else if (attackKind == 3)
            playAnimation("player_hitjump", 33.33f, false, false);
        else if (attackKind != 5)
            playAnimation(vigorAttack ? "player_vigorattackjump" : "player_jumpattack", swingRate, false, false);
    } else if (doubleJumping) {
        const int frames = frameCount("player_doublejump");
        playAnimation("player_doublejump", static_cast<float>(frames * 60 / doubleJumpAnimFrames), false, false);
    } else if (body->velocity.y > 0) {
        updateJumpAnimation();
    } else if (doubleJumpFalling) {
        if (animationFinished()) playAnimation("player_doublejumpfall", 14.29f, true, false);
    } else {
        if (!currentAnimationIs("player_fall")) {
            playAnimation("player_fall", 16.67f, true, false);
            fallLoopStarted = false;
        } else {
            const int index = getCurrentFrameIndex();
            if (index > 3) fallLoopStarted = true;
            if (fallLoopStarted && index < 3 && currentAnimate) currentAnimate->gotoFrame(3);
        }
    }
    if (sprite) sprite->resume();
}


// --- sword ---------------------------------------------------------------------------------------------------

void PlayerObject::updateSword() {
    // The swing's own timing: a finished swing ends; the sword's frames and placement come with the sword.
    timeSinceAttack += kFrame;
    if (!attacking) {
        if (swordCollider && swordCollider->enabled) {
            swordCollider->setEnabled(false);
            PhysicEngine::getInstance()->forgetContacts(swordCollider);
        }
    } else if (animationFinished()) {
        if (attackKind == 5) {
            if (!getActionByTag(kDashEndTag)) {
                if (!swingStruck) {
                    body->direction.x = 0;
                    running = runByButton = false;
                    body->maxVelocity.x = walkSpeed;
                }
                Action* end = Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] {
                                                   controllable = true;
                                                   setAttacking(false);
                                               }),
                                               nullptr);
                end->setTag(kDashEndTag);
                runAction(end);
            }
        } else {
            setAttacking(false);
        }
    } else if (grounded() && (attackKind == 3 || attackKind == 4)) {
        setAttacking(false);
    }
}

void PlayerObject::placeSword() {}

void PlayerObject::deflectSword() {}

void PlayerObject::knockBack(int) {}

// --- steps and swing sounds -----------------------------------------------------------------------------------

void PlayerObject::updateStepEffects(float) {}

void PlayerObject::updateSwingSound() {}
