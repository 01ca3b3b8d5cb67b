// The heroine's looks and sword: the animation chosen each frame, the sword collider following the
// swing, her footsteps and swing sounds, and the sword bounce and knock-back others ask for.
#include "player/PlayerObject.h"

#include "audio/SoundEngine.h"
#include "effects/StarSparkle.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerConstants.h"
#include "player/RuneWheelState.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/OneShotEffects.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"

#include <algorithm>
#include <cmath>

// Picks the heroine's pose from her state flags, then uses the frame reached in that pose as the
// clock for her blade, footsteps and swing sounds. updateAnimation ranks the states and passes
// ordinary ground and air movement to two helpers. updateSword ends a finished swing or moves the
// collider and tests its contacts. deflectSword and knockBack mark a swing as struck, and
// updateStruckRecoil later times that recoil out. Frame numbers in this code are therefore tied to
// the animations: changing an animation's length shifts its hits and sounds.
USING_NS_CC;
using namespace PlayerConstants;

namespace {

// The swings whose whoosh is the heavier one.
bool heavySwing(const std::string& name) {
    return name == "player_hitdash" || name == "player_vigorattackjump" ||
           name == "player_crouchvigorattack" || name == "player_vigorattack" ||
           name == "player_vigor_straffattack";
}

// Swings in neither list get no sound from updateSwingSound.
bool lightSwing(const std::string& name) {
    return name == "player_hitup" || name == "player_hitup2" || name == "player_hitup3" ||
           name == "player_jumpattack" || name == "player_hitcrouch";
}

} // namespace

// --- animation choice --------------------------------------------------------------------------------------

void PlayerObject::updateAnimation() {
    // Turns seconds per frame into frames per second: 0.05 gives 20.
    const float swingRate = 1.0f / attackFrameTime;
    const float vx = std::fabs(body->velocity.x);
    // The order of this chain is the priority of the states. Dying hides everything else, and the
    // rope comes before a hurt reaction, so moving a branch changes which pose wins when two flags
    // are set.
    if (dying) {
        playAnimation("player_death", 25, false, false);
    } else if (onRope) {
        if (active(InputAction::Up))
            playAnimation("player_climb", 40, true, false);
        else
            playAnimation("player_climbstay", 40, true, false);
    } else if (hurt && !hurtRecoilDone && (!crouching || uncrouchBlockers == 0)) {
        // Skipped while she crouches under something that blocks standing up, so the upright hurt
        // pose is not shown there.
        playAnimation("player_damage", 33.33f, true, false);
    } else if (floating) {
        if (attacking)
            continueSwing(true);
        else if (vx > 0.001f)
            playAnimation("player_marche", 20, true, false);
        else
            playAnimation("player_stand", 20, true, false);
    } else if (musicomOpen) {
        playAnimation("player_musicom", 20, true, false);
    } else if (pushing) {
        playAnimation("player_push", 20, true, false);
    } else if (rodeo) {
        if (rodeoStarting)
            playAnimation("player_rodeo", 20, false, false);
        else if (rodeoLanded)
            playAnimation("player_rodeohit", 20, false, false);
        else
            playAnimation("player_hitfall", 33.33f, true, false);
    } else if (wallClinging) {
        if (attacking)
            playAnimation(vigorAttack ? "player_vigor_straffattack" : "player_straffattack", swingRate, false,
                          false);
        else
            playAnimation("player_straff", 33.33f, true, false);
    } else if (grounded()) {
        chooseGroundAnimation();
    } else {
        chooseAirAnimation();
    }
    if (sprite) sprite->resume();
}

// The first match wins. A settled crouch comes before a hard landing, and a hard landing before
// standing swings, jumps and runs. While crouchPending is set the crouch poses are passed over, so
// the transition pose can play out; updateStateTimers waits for its end to clear the flag.
void PlayerObject::chooseGroundAnimation() {
    const float swingRate = 1.0f / attackFrameTime;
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
    else if (attacking && attackKind == AttackDash)
        playAnimation("player_hitdash", 40, false, false);
    else if (attacking)
        continueSwing(false);
    else if (jumping)
        updateJumpAnimation();
    else if (running && skidding)
        playAnimation("player_slide", 33.33f, false, false);
    else if (running)
        playAnimation("player_run", 33.33f, true, false);
    else if (turning)
        playAnimation("player_turn1", 25, false, false);
    else if (std::fabs(body->velocity.x) > 0.001f)
        playAnimation("player_marche", 20, true, false);
    else if (idleLook || (currentAnimationIs("player_look") && !animationFinished()))
        // The look plays to its end even though the idle clock stops while it shows.
        playAnimation("player_look", 20, false, false);
    else
        playAnimation("player_stand", 20, true, false);
}

void PlayerObject::chooseAirAnimation() {
    if (attacking) {
        if (attackKind == AttackDash) return; // the dash swing carries on as it is
        if (attackKind == AttackDown)
            playAnimation("player_hitfall", 33.33f, false, false);
        else if (attackKind == AttackUp)
            playAnimation("player_hitjump", 33.33f, false, false);
        else
            playAnimation(vigorAttack ? "player_vigorattackjump" : "player_jumpattack",
                          1.0f / attackFrameTime, false, false);
    } else if (doubleJumping) {
        const int frames = frameCount("player_doublejump");
        // Fits the whole animation into doubleJumpAnimFrames at 60 a second: 12 frames over 30
        // give a rate of 24. The division drops fractions, and the test avoids dividing by zero.
        const int rate = doubleJumpAnimFrames > 0 ? frames * 60 / doubleJumpAnimFrames : 0;
        playAnimation("player_doublejump", static_cast<float>(rate), false, false);
    } else if (body->velocity.y > 0) {
        updateJumpAnimation();
    } else if (doubleJumpFalling) {
        // The falling pose waits until the double jump's own animation has played out.
        if (animationFinished()) playAnimation("player_doublejumpfall", 14.29f, true, false);
    } else if (!currentAnimationIs("player_fall")) {
        playAnimation("player_fall", 16.67f, true, false);
        fallLoopStarted = false;
    } else {
        // The first frames show the start of the fall only; the loop runs over the rest.
        const int index = getCurrentFrameIndex();
        if (index > 3) fallLoopStarted = true;
        // Once frame 4 has been seen, a wrap back to 0 is sent on to frame 3, so the opening
        // frames are not shown again during this fall.
        if (fallLoopStarted && index < 3 && currentAnimate) currentAnimate->gotoFrame(3);
    }
}

// Carries a swing begun in the air or on a wall over to the ground or water pose, so landing does
// not restart it. Otherwise it picks the combo swing.
void PlayerObject::continueSwing(bool floatingSwing) {
    const float swingRate = 1.0f / attackFrameTime;
    const char* groundSwing = vigorAttack ? "player_vigorattack" : "player_hitup";
    const bool airSwing = currentAnimationIs(vigorAttack ? "player_vigorattackjump" : "player_jumpattack");
    const bool wallSwing =
        currentAnimationIs(vigorAttack ? "player_vigor_straffattack" : "player_straffattack");
    if (airSwing || wallSwing) {
        // The swing goes on from the frame it had reached.
        const int frame = getCurrentFrameIndex();
        playAnimation(groundSwing, swingRate, false, false);
        if (currentAnimate) currentAnimate->gotoFrame(frame);
        return;
    }
    // Vigor and floating swings have a single pose and take no part in the combo.
    if (vigorAttack || floatingSwing) {
        playAnimation(groundSwing, swingRate, false, false);
        return;
    }
    const char* combo[] = {"player_hitup", "player_hitup2", "player_hitup3"};
    // The step is clamped to the three poses, so 5 would show the last and -1 the first.
    playAnimation(combo[std::min(std::max(comboStep, 0), 2)], swingRate, false, false);
}

// --- sword
// ---------------------------------------------------------------------------------------------------

void PlayerObject::updateSword() {
    timeSinceAttack += kFrame;
    PhysicEngine* physics = PhysicEngine::getInstance();
    if (!attacking) {
        // Contacts are dropped with the collider, so none carry over into the next swing.
        if (swordCollider) {
            swordCollider->setEnabled(false);
            physics->forgetContacts(swordCollider);
        }
        return;
    }
    // Only a swing whose animation ran out ends here. With none current (the end of a crouch-down
    // stops it just before this, the frame she swings), the swing goes on in the pose chosen next.
    if (currentAnimate && currentAnimate->isDone()) {
        if (attackKind != AttackDash) {
            setAttacking(false);
            return;
        }
        // The dash swing holds its pose a moment before control comes back.
        if (getActionByTag(kDashEndTag)) return;
        // After a struck swing the recoil still owns her movement, and updateStruckRecoil stops
        // her instead.
        if (!swingStruck) {
            body->direction.x = 0;
            running = runByButton = false;
            body->maxVelocity.x = walkSpeed;
        }
        Action* end = Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] {
                                           // Control has to come back here, because
                                           // updateStruckRecoil leaves it locked during a dash
                                           // swing.
                                           controllable = true;
                                           setAttacking(false);
                                       }),
                                       nullptr);
        // The tag lets the check above find the waiting action, so a second one is not queued on
        // the following frames.
        end->setTag(kDashEndTag);
        runAction(end);
        return;
    }
    // An up or down strike ends when she lands.
    if (grounded() && (attackKind == AttackUp || attackKind == AttackDown)) {
        setAttacking(false);
        return;
    }
    if (!swordCollider) return;
    // The collider is moved before its contacts are tested, so hits are judged from where she is
    // now.
    placeSword();
    if (attackKind == AttackUp || attackKind == AttackDown) {
        swordCollider->setEnabled(true);
    } else if (currentAnimate && !currentAnimate->isDone()) {
        // The blade cuts only on the frames where it is out.
        const int index = getCurrentFrameIndex();
        if (attackKind == AttackDash) {
            // The dash cuts from frame 4 up to 16. Other timed swings switch on at frame 5 and
            // stay on until the swing ends.
            if (index == 4) {
                swordCollider->setEnabled(true);
            } else if (index == 16) {
                swordCollider->setEnabled(false);
                physics->forgetContacts(swordCollider);
            }
        } else if (index == 5) {
            swordCollider->setEnabled(true);
        }
    }
    if (swordCollider->enabled) physics->processContacts(swordCollider, ContactFilterBoth);
}

void PlayerObject::placeSword() {
    if (!swordCollider) return;
    // A vigor swing reaches 8 further forward on the crouched, ground and air strikes.
    const float reach = vigorAttack ? 22.0f : 14.0f;
    float x = 0, y = 0;
    switch (attackKind) {
    case AttackCrouch:
        x = reach;
        y = -18;
        break;
    case AttackGround:
        x = reach;
        y = comboStep == 2 && !vigorAttack ? -8.0f : -6.0f;
        break;
    case AttackAir:
        x = reach;
        y = vigorAttack ? -5.0f : -8.0f;
        break;
    case AttackUp:
        x = 4;
        // The blade leads her rise: at an upward speed of 5 it sits 11 above her, and when she
        // falls it stays at 6.
        y = std::max(body->velocity.y, 0.0f) + 6.0f;
        break;
    case AttackDown:
        x = body->velocity.x;
        // Falling at 6 puts the blade 30 below her; while she rises it stays at 24.
        y = std::min(body->velocity.y, 0.0f) - 24.0f;
        break;
    case AttackDash:
        x = 14;
        y = -4;
        break;
    case AttackSmash:
        x = 0;
        y = -19;
        break;
    default:
        break;
    }
    // The collider mirrors its offset with her flip.
    swordCollider->setOffset(x, y);
    swordCollider->setPosition(getPosition());
}

// Counts once per swing. It sets swingStruck, from which updateFallAndLanding pushes her back and
// updateStruckRecoil later returns control.
void PlayerObject::deflectSword(bool clang) {
    if (!swingCanStrike || swingStruck) return;
    swingStruck = true;
    swingCanStrike = false;
    struckClock = 0;
    if (clang) playSound(AudioStrut::player_swordimpact);
    if (!sprite || !swordCollider) return;
    // The spark shows where the blade is, in the layer the sprite is drawn in.
    const Vec2 at = sprite->getPosition() + swordCollider->getPosition() - getPosition();
    playSheetFx(effectNames[EffectNeutralImpact], at, kFxSheet, 6, sprite->isFlippedX(), 1.0f / 36.0f);
}

void PlayerObject::knockBack(int force) {
    swingStruck = true;
    swingCanStrike = false;
    struckClock = 0;
    // Keeps updateFallAndLanding from replacing this push with its own recoil, and
    // updateStruckRecoil from resetting the speed cap.
    struckKeepSpeed = true;
    controllable = false;
    // The sign of force gives the direction. Whole-number division drops the remainder: -100 gives
    // -6 with a cap of 6, and a force under 15 in size gives no push.
    const int push = force / 15;
    body->direction.x = static_cast<float>(push);
    body->velocity.x = static_cast<float>(push);
    body->maxVelocity.x = static_cast<float>(std::abs(force) / 15);
    body->deceleration.x = 0.2f;
}

// --- steps and swing sounds
// -----------------------------------------------------------------------------------

void PlayerObject::updateStepEffects(float dt) {
    if (floating) return;
    if (doubleJumping) {
        sparkleTimer -= dt;
        if (sparkleTimer <= 0) {
            if (!sprite) return;
            // A long frame may have skipped a sparkle: one more keeps the trail even.
            const bool behind = sparkleTimer <= -0.05f;
            // The timer restarts from a full interval instead of carrying the overshoot. With 0.02
            // left, a frame of 0.12 s reaches -0.10 and leaves two sparkles.
            sparkleTimer = 0.05f;
            if (behind) spawnStarSparkle(sprite->getPosition(), sprite->getContentSize());
            spawnStarSparkle(sprite->getPosition(), sprite->getContentSize());
        }
        return;
    }
    const int index = getCurrentFrameIndex();
    const bool walkStep = currentAnimationIs("player_marche") && (index == 4 || index == 10);
    const bool runStep = currentAnimationIs("player_run") && index == 5;
    if (!walkStep && !runStep) {
        // An animation frame can last several game frames, so the sound is armed again only after
        // the step frame has passed.
        stepSoundReady = true;
        return;
    }
    if (!stepSoundReady) return;
    stepSoundReady = false;
    // Relies on four step sounds standing in a row from player_step1.
    playSound(static_cast<AudioStrut::SoundsFXs>(AudioStrut::player_step1 + GameRandom::next() % 4));
    if (runStep && collider) {
        // A puff of dust at the heel she pushes off from.
        const Rect box = collider->getRect();
        // The heel is on the side she faces away from: a box from 90 to 110 gives 92 facing right
        // and 108 facing left.
        const float heel = facing == 1 ? box.getMinX() + 2 : box.getMaxX() - 2;
        playFx("minifog", Vec2(heel, box.getMinY() + 2), 6, 1.0f / 24.0f);
    }
}

void PlayerObject::updateSwingSound() {
    std::string name;
    // The name is found by looking up the current animation in the table. If nothing matches it
    // stays empty, which is in neither swing list.
    for (const auto& entry : animations) {
        if (entry.second && entry.second == currentAnimation) {
            name = entry.first;
            break;
        }
    }
    const bool heavy = heavySwing(name);
    if ((heavy || lightSwing(name)) && getCurrentFrameIndex() == 4) {
        if (swingSoundReady) {
            playSound(heavy ? AudioStrut::player_dashattaque : AudioStrut::player_attaque);
            // Keeps the whoosh to one while frame 4 stays on screen; any other frame arms it
            // again.
            swingSoundReady = false;
        }
        return;
    }
    swingSoundReady = true;
}
