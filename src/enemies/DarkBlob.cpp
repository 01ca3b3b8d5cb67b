// The dark blob's cycle, hop and shot.
#include "enemies/DarkBlob.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

// Runs a small state machine over Stand, Shoot and Hop. updateAI() advances the current state and
// sets stateDone; onActionFinished() then picks the next state, by a fixed alternation or through
// drawState(). Within a state the flags landing, shooting, falling and airborne mark the phase:
// updateAI() sets them, and applyFacing() turns them into an animation. The link goes both ways,
// since stepShot() and the landing wait for those animations to reach a frame or end.
USING_NS_CC;

namespace {

// Frames per second, that is 0.03 s a frame; applyFacing() passes 1 / fps on to the animation.
const float kFast = 1 / 0.03f;
const float kDarkBlobStartFatigue = 20;

} // namespace

std::array<float, 3> DarkBlob::baseWeights{30, 30, 30};

DarkBlob* DarkBlob::create(ValueMap& data) {
    auto* blob = new DarkBlob();
    if (!blob->initWithData(data)) {
        delete blob;
        return nullptr;
    }
    blob->autorelease();
    return blob;
}

bool DarkBlob::initWithData(ValueMap& data) {
    if (!Ennemi::initWithData(data)) return false;
    setName("DarkBlob");
    addType("DarkBlob");
    life = maxLife = 1;
    attackPower = 1;
    dropChance = 40;
    baseWeights = {30, 30, 30};

    // A key missing from the map data reads as false or 0, so a plain object does not aim and uses
    // the fixed cycle.
    aimPlayer = data["AimPlayer"].asBool();
    freeze = data["Freeze"].asBool();
    shootRandom = data["ShootRandom"].asBool();
    shootTime = data["ShootTime"].asFloat();
    direction = data["FlipX"].asBool() ? -1 : 1;

    Collider* main = Collider::create(22, 20, "DarkBlob", "DarkBlob", this);
    main->setOffset(0, -2);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    Collider* hitBox = Collider::create(22, 10, "HitBox", "HitBox", this);
    hitBox->setOffset(0, -7);
    setTriggerCollider(hitBox);
    // The touch box hurts the heroine through her own rule for enemy triggers.
    Collider* touch = Collider::create(10, 10, "TouchBox", "TouchBox", this);
    touch->setOffset(0, -7);
    touch->trigger = true;
    touchBox = extras.add(touch);
    Collider* top = Collider::create(16, 22, sensorNames[0], "EnnemiIA", this);
    top->setOffset(sensorOffsets[0].x, sensorOffsets[0].y);
    top->trigger = true;
    top->ignoreList = {"Ennemi", "Player", "EnnemiIA", "NPC"};
    // The blob keeps its own reference, since this box is not given to extras: it is only used
    // when probeHeadroom() runs it by hand.
    top->retain();
    top->setPosition(getPosition());
    sensors[0] = top;

    setRigidBody(EnemyCommon::blobBody());

    setSpriteSheet(true, "blobzs" + std::to_string(zDepth), "blobzs");
    setSprite(Sprite::createWithSpriteFrameName("darkblob_stand_0000.png"));
    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, "blobzs"), name);
    playNamedAnimation(animationNames[0], 1.0f / 20, true);

    resetFatigue();
    state = Stand;
    stateDuration = 1.0f;
    stateTimer = 0;
    stateDone = false;
    return true;
}

void DarkBlob::activate() {
    Ennemi::activate();
    if (isInWorld()) extras.setRegistered(true);
}

void DarkBlob::deactivate() {
    Ennemi::deactivate();
    extras.setRegistered(false);
}

void DarkBlob::destroyObject() {
    extras.setRegistered(false);
    Ennemi::destroyObject();
}

void DarkBlob::resetFatigue() {
    fatigue.fill(kDarkBlobStartFatigue);
}

void DarkBlob::clearFlags() {
    landing = airborne = shooting = falling = shotFired = false;
}

float DarkBlob::gravityPull() const {
    return body ? body->direction.y * body->acceleration.y * 0.015f : 0.03f;
}

float DarkBlob::hopBase() const {
    // The speed that rises 12 px against a pull g, from v * v = 2 * g * 12. With the fallback g of
    // 0.03 it is the root of 0.72, about 0.85.
    return std::sqrt(24 * gravityPull());
}

void DarkBlob::updateBehaviour(float dt) {
    Ennemi::updateBehaviour(dt);
    // The touch box is a separate collider and has to be carried along with the blob by hand.
    if (touchBox) touchBox->setPosition(getPosition());
    // Turning is limited to Stand, so a shot leaves on the side the blob faced when the state
    // began.
    if (aimPlayer && state == Stand)
        if (GameObject* hero = EnemyCommon::findPlayer())
            direction = hero->getPositionX() > getPositionX() ? 1 : -1;
    // The moving direction stays 0 but for a knock-back: the dark blob never walks.
    if (body) body->direction.x = moveDirection * body->auxVector1.x;
}

void DarkBlob::applyFacing() {
    int index = 0;
    float fps = 20;
    bool loop = true;
    // Several flags hold at once: airborne stays set through the whole hop and falling stays set
    // while landing. The order of these tests decides, so airborne must come after the phases that
    // follow the take-off.
    if (landing) {
        index = 3, fps = kFast, loop = false;
    } else if (shooting) {
        index = 4, fps = kFast, loop = false;
    } else if (falling) {
        index = 2, fps = kFast;
    } else if (airborne) {
        // The rise of the hop in frames over the animation's frame count.
        const float g = gravityPull();
        const float u = hopBase();
        const float t = (u / 12 + u) / g;
        auto found = animations.find(animationNames[1]);
        const size_t n = found != animations.end() ? found->second->getFrames().size() : 0;
        index = 1, loop = false;
        fps = n > 0 ? t / static_cast<float>(n) : 20;
    }
    animationIndex = index;
    playNamedAnimation(animationNames[index], 1.0f / fps, loop);
    NonPlayable::applyFacing();
}

bool DarkBlob::stepShot() {
    // The shooting flag is set before the animation has changed. Until the shoot animation is
    // really showing, the end of the previous one must not count as the end of the shot.
    if (!isShowingAnimation(animationNames[4])) return false;
    // One frame can last over several updates; shotFired keeps it to a single shot.
    if (getCurrentFrameIndex() == kShotFrame && !shotFired) {
        playSound(45);
        if (Projectile* shot = Projectile::create(getPosition() + Vec2(0, -6))) {
            if (shot->body) shot->body->direction.x = static_cast<float>(direction) * 4;
        }
        shotFired = true;
        return false;
    }
    return currentAnimate && currentAnimate->isDone();
}

void DarkBlob::updateAI(float dt) {
    // A state can be finished already when it is entered, as with a hop that has no headroom. It
    // is then replaced at the next update.
    if (disabled || stateDone) {
        if (stateDone && !disabled) onActionFinished();
        return;
    }
    switch (state) {
    case Stand:
        stateTimer += dt;
        if (stateTimer >= stateDuration) stateDone = true;
        break;
    case Shoot:
        if (shooting && stepShot()) {
            shooting = false;
            stateDone = true;
        }
        break;
    case Hop:
        if (!body) {
            stateDone = true;
        } else if (body->grounded) {
            if (!airborne) {
                playSound(44);
                const float u = hopBase();
                // With u at 0.85 the take-off speed is about 0.92. The blob is taken off its
                // platform and marked as not grounded in the same step, so the next update sees it
                // in the air.
                body->velocity.y = u / 12 + u;
                body->setPlatform(nullptr);
                body->grounded = false;
                airborne = true;
            } else if (landing && currentAnimate && currentAnimate->isDone()) {
                landing = airborne = false;
                stateDone = true;
            } else if (falling) {
                // falling stays set on the ground, so this branch comes back until the landing
                // animation ends; the test keeps the sound to one.
                if (!landing) playSound(46);
                landing = true;
            }
        } else {
            // Without the falling test the blob would stop to hover again on its way down, where
            // its speed is negative too.
            if (!falling && !shooting && body->velocity.y < 0) {
                // The top of the hop: it hangs there while it shoots.
                shooting = true;
                body->velocity.y = 0;
                body->gravity = false;
            }
            if (shooting && stepShot()) {
                shooting = false;
                falling = true;
                body->gravity = true;
            }
        }
        break;
    default:
        break;
    }
    if (stateDone) onActionFinished();
}

int DarkBlob::drawState() {
    for (;;) {
        // Weights of 30 give running sums of 30, 60 and 90: 0 to 30 picks Stand, 31 to 60 Shoot,
        // 61 to 90 Hop, and 91 to 99 draws again.
        const int r = GameRandom::next() % 100;
        float sum = 0;
        int chosen = -1;
        for (int i = 0; i < 3; ++i) {
            sum = std::trunc(sum + baseWeights[i]);
            if (sum >= r) {
                chosen = i;
                break;
            }
        }
        // Past the last running sum no state is met: draw again.
        if (chosen >= 0 && baseWeights[chosen] > fatigue[chosen]) {
            for (int i = 0; i < 3; ++i)
                fatigue[i] = i == chosen ? std::min(fatigue[i] + 10, 100.0f) : std::max(fatigue[i] - 5, 0.0f);
            return chosen;
        }
    }
}

void DarkBlob::onActionFinished() {
    if (!shootRandom) {
        stateDone = false;
        stateTimer = 0;
        clearFlags();
        if (state == Stand) {
            // Only Stand compares the timer with a duration. Shoot and Hop end by their
            // animations, and -1 stands for no duration.
            stateDuration = -1;
            if (GameRandom::next() % 2 == 0) {
                state = Hop;
            } else {
                state = Shoot;
                shooting = true;
            }
        } else {
            state = Stand;
            // The set time applies from the second stand on; the first one lasts the 1 s given at
            // creation.
            stateDuration = shootTime;
        }
        return;
    }
    state = drawState();
    // Must be cleared before the switch, as the Hop case may set it again to give the hop up.
    stateDone = false;
    stateTimer = 0;
    clearFlags();
    switch (state) {
    case Stand:
        moveDirection = 0;
        // A whole number of seconds from 2 to 4.
        stateDuration = static_cast<float>(GameRandom::next() % 3 + 2);
        break;
    case Shoot:
        stateDuration = -1;
        shooting = true;
        break;
    case Hop:
        stateDuration = -1;
        probeHeadroom();
        if (!headroomFree) stateDone = true;
        break;
    default:
        break;
    }
}

void DarkBlob::probeHeadroom() {
    Collider* top = sensors[0];
    // Starts from no, so a missing sensor also rules the hop out.
    headroomFree = false;
    if (!top) return;
    top->setPosition(getPosition());
    // Old findings are cleared first, then one contact pass is run for this box alone. probeIndex
    // names the sensor during that pass only and is -1 otherwise.
    sensorGround[0] = sensorHazard[0] = false;
    probeIndex = 0;
    PhysicEngine::getInstance()->processContacts(top, ContactFilterBoth);
    probeIndex = -1;
    headroomFree = !sensorGround[0] && !sensorHazard[0];
}

void DarkBlob::stopCurrentAction() {
    clearFlags();
    if (state == Hop) {
        // Cut short in the air, it falls and lands as after any hop.
        falling = shotFired = true;
        if (body) body->gravity = true;
        playNamedAnimation(animationNames[2], 1.0f / kFast, true);
        return;
    }
    // Outside a hop, an interruption leads back to a fresh one-second stand with every fatigue at
    // its starting value.
    playNamedAnimation(animationNames[0], 1.0f / 20, true);
    state = Stand;
    stateDone = false;
    stateDuration = 1.0f;
    stateTimer = 0;
    moveDirection = 0;
    headroomFree = false;
    resetFatigue();
    if (sensors[0]) PhysicEngine::getInstance()->forgetContacts(sensors[0]);
}

void DarkBlob::reset() {
    NonPlayable::reset();
    life = maxLife;
    // The hover at the top of a hop switches gravity off; a reset at that moment would otherwise
    // leave the blob floating.
    if (body) body->gravity = true;
    state = Stand;
    stateDuration = 1.0f;
    stateTimer = 0;
    stateDone = false;
    clearFlags();
    headroomFree = false;
    resetFatigue();
    stopAnimation();
    playNamedAnimation(animationNames[0], 1.0f / 20, true);
}
