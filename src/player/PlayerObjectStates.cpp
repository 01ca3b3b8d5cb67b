// The heroine's special states: hanging on a rope (and climbing between rope and block), pushing a
// block, clinging to a wall, and floating on water with the buoy.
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

// --- rope ---------------------------------------------------------------------------------------------------

void PlayerObject::steerOnRope() {}

void PlayerObject::startClimbOut(bool) {}

void PlayerObject::finishClimbOut(bool) {}

// --- push ---------------------------------------------------------------------------------------------------

void PlayerObject::steerPush() {
    const float speed = 1.0f;
    if (active(InputAction::Left)) {
        body->direction.x = body->velocity.x = speed * -2;
        body->maxVelocity.x = speed * 2;
        facing = -1;
    } else if (active(InputAction::Right)) {
        body->direction.x = body->velocity.x = body->maxVelocity.x = speed * 2;
        facing = 1;
    } else {
        body->direction.x = 0;
        setPushing(false, nullptr);
    }
}

void PlayerObject::pushAfterMovement(float) {}

// --- wall ---------------------------------------------------------------------------------------------------

bool PlayerObject::steerOnWall() {
    return false;
}

// --- float --------------------------------------------------------------------------------------------------

void PlayerObject::steerFloat() {}

void PlayerObject::floatAfterMovement() {}
