// The acid frog's records, jump, attack and landing.
#include "enemies/AcidFrogus.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/AcidProjectile.h"
#include "enemies/GroundProbe.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

#include <cmath>

// Runs the frog by plans: think draws one of three sequences, turns its records into a list of
// timed engine actions and hands that to runPlan. A jump is not finished by its own plan;
// updateBehaviour watches for a platform under the frog, stops the plan and lets land start
// another. lastSequence ties these together, since it marks a jump under way and prevents two
// stands in a row. The weapon box is kept in extras, which follows the frog's activation,
// deactivation and destruction.
USING_NS_CC;

namespace {

const float kAcidFrogusFrame = 0.06f;
const float kAcidFrogusAttackFrame = 0.04f;

template <class F> CallFunc* call(F f) {
    return CallFunc::create(f);
}

} // namespace

AcidFrogus* AcidFrogus::create(ValueMap& data) {
    auto* frog = new AcidFrogus();
    if (!frog->initWithData(data)) {
        delete frog;
        return nullptr;
    }
    frog->autorelease();
    return frog;
}

bool AcidFrogus::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    setName("AcidFrogus");
    addType("AcidFrogus");
    life = maxLife = 2;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;
    // No sequence has run yet, so the first draw may give any of the three.
    lastSequence = -1;
    listedTypes.push_back("DeadZone");
    listedTypes.push_back("HitZone");

    setSpriteSheet(true, "acidfrogus" + std::to_string(zDepth), "acidfrogus");
    setSprite(Sprite::createWithSpriteFrameName("acidfrogus_stand_0000.png"));
    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, "acidfrogus"), name);
    playNamedAnimation(animationNames[0], kAcidFrogusFrame, true);

    RigidBody* b = RigidBody::create();
    b->gravity = true;
    b->wholeMove = false;
    b->frozen = false;
    b->direction = Vec2(0, 1);
    b->auxVector1 = Vec2(2.5f, 1);
    b->velocity = Vec2::ZERO;
    b->maxVelocity = b->acceleration = b->auxVector2 = b->deceleration = b->auxVector3 = Vec2(2.5f, 6);
    b->copyToAirParameters();
    setRigidBody(b);

    Collider* main = Collider::create(20, 20, "AcidFrogus", "AcidFrogus", this);
    main->setOffset(0, -6);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    Collider* hit = Collider::create(20, 20, "AcidFrogus", "AcidFrogus", this);
    hit->setOffset(0, -6);
    setTriggerCollider(hit);
    Collider* weapon = Collider::create(48, 16, "Weapon", "Weapon", this);
    weapon->setOffset(36, -6);
    weapon->trigger = true;
    weapon->ignoreList = {"Ennemi", "NPC", "Collectible"};
    // The box stays off except for the part of the attack in which think's plan switches it on.
    weapon->setEnabled(false);
    extraCollider = extras.add(weapon);

    addRecord(new ActionStand(2.0f, 3.5f));
    addRecord(new ActionJump());
    addRecord(new ActionAttack());
    // The order matters: think uses its draw as the index here, and compares it with StandSequence
    // and JumpSequence.
    sequences = {{records[0]}, {records[1]}, {records[2]}};
    // A starting height for the wall probe, until the frog is first seen grounded.
    groundY = getPositionY();
    return true;
}

void AcidFrogus::activate() {
    NeoEnnemi::activate();
    if (isInWorld()) extras.setRegistered(true);
}

void AcidFrogus::deactivate() {
    NeoEnnemi::deactivate();
    extras.setRegistered(false);
}

void AcidFrogus::destroyObject() {
    extras.setRegistered(false);
    NeoEnnemi::destroyObject();
}

// An unknown name counts as 0 frames, so the waits worked out from it become 0 instead of failing.
float AcidFrogus::frameCount(const std::string& animation) {
    auto found = animations.find(animation);
    return found == animations.end() ? 0.0f : static_cast<float>(found->second->getFrames().size());
}

// Without a heroine within 180 px the side is drawn at random, so a frog left alone still turns
// about.
void AcidFrogus::faceForStand() {
    GameObject* hero = EnemyCommon::findPlayer();
    if (!hero || hero->getPosition().distance(getPosition()) > 180)
        direction = GameRandom::next() % 2 == 0 ? 1 : -1;
    else
        direction = hero->getPositionX() > getPositionX() ? 1 : -1;
    moveDirection = direction;
}

// Beyond 120 px the frog keeps the side it already faces.
void AcidFrogus::faceHeroNear() {
    GameObject* hero = EnemyCommon::findPlayer();
    if (hero && hero->getPosition().distance(getPosition()) < 120)
        direction = hero->getPositionX() > getPositionX() ? 1 : -1;
    moveDirection = direction;
}

void AcidFrogus::think() {
    // After a stand only 1 or 2 can come up, so the frog then jumps or attacks.
    const int index = lastSequence == StandSequence ? GameRandom::next() % 2 + 1 : GameRandom::next() % 3;
    lastSequence = index;
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[index]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            actions.pushBack(call([this] { faceForStand(); }));
            actions.pushBack(call([this] { playNamedAnimation(animationNames[0], kAcidFrogusFrame, true); }));
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionJump*>(record)) {
            // One remainder in three gives the high jump, from 36.2 px; the others start from 24.2
            // px.
            const float h = GameRandom::next() % 3 == 0 ? static_cast<float>(GameRandom::next() % 24) + 36.2f
                                                        : static_cast<float>(GameRandom::next() % 12) + 24.2f;
            const float g = body ? body->acceleration.y * body->direction.y * 0.015f : 0.09f;
            // The speed that climbs h against g, from h = u * u / (2 * g). With h 36.2 and g 0.09,
            // u is about 2.55, takeOff about 2.62 and rise about 29 frames.
            const float u = std::sqrt(2 * h * std::fabs(g));
            const float takeOff = u + u / h;
            const float rise = takeOff / g; // in frames of 1/60 s
            const float n = frameCount(animationNames[3]);
            const float rate = n * 60 / rise;
            // Called while the plan is being built, not as a step in it, because across needs the
            // direction at once.
            faceHeroNear();
            const float across = static_cast<float>(direction) * 2.5f;
            actions.pushBack(call([this] { playNamedAnimation(animationNames[2], kAcidFrogusFrame, false); }));
            // Take-off waits until this animation has played through.
            actions.pushBack(DelayTime::create(frameCount(animationNames[2]) * kAcidFrogusFrame));
            actions.pushBack(call([this] { playNamedAnimation(animationNames[3], kAcidFrogusFrame, false); }));
            actions.pushBack(call([this, takeOff] {
                if (body) body->setVelocityY(takeOff);
            }));
            actions.pushBack(call([this, across] {
                if (body) body->setDirectionX(across);
            }));
            // updateBehaviour takes a platform during the jump animation for a landing, so the one
            // being left must be forgotten or the jump could end as it begins.
            actions.pushBack(call([this] {
                if (body) body->setPlatform(nullptr);
            }));
            // n cancels out, leaving 2 * rise / 60 seconds, the time up and back to the starting
            // height: about 0.97 s for a rise of 29.1 frames. Without frames the rate is 0 and
            // there is no wait.
            actions.pushBack(DelayTime::create(rate > 0 ? n * 2 / rate : 0));
            actions.pushBack(call([this] {
                if (body) body->setDirectionX(0);
            }));
            // Holds the plan open while the frog is still falling; normally updateBehaviour cuts
            // it short at the landing.
            actions.pushBack(DelayTime::create(10));
        } else if (dynamic_cast<ActionAttack*>(record)) {
            faceHeroNear();
            actions.pushBack(call([] { SoundEngine::getInstance()->playEffect(49); }));
            actions.pushBack(call([this] { playNamedAnimation(animationNames[1], kAcidFrogusAttackFrame, false); }));
            // The box opens at 0.16 s, the drops leave at 0.36 s and the box closes at 0.6 s,
            // which is 15 frames of 0.04 s.
            actions.pushBack(DelayTime::create(0.16f));
            actions.pushBack(call([this] { setWeaponBoxEnabled(true); }));
            actions.pushBack(DelayTime::create(0.2f));
            actions.pushBack(call([this] { spit(); }));
            actions.pushBack(DelayTime::create(0.24f));
            actions.pushBack(call([this] { setWeaponBoxEnabled(false); }));
            actions.pushBack(
                DelayTime::create((frameCount(animationNames[1]) - kAttackFrames) * kAcidFrogusAttackFrame));
            actions.pushBack(call([this] { playNamedAnimation(animationNames[0], kAcidFrogusFrame, true); }));
            actions.pushBack(DelayTime::create(1));
        }
    }
    runPlan(actions, sprite);
}

void AcidFrogus::setWeaponBoxEnabled(bool on) {
    if (!extraCollider) return;
    // The box is brought to the frog before it is switched on. spit reads its position afterwards,
    // so in the plan the box has to be opened first.
    extraCollider->setPosition(getPosition());
    extraCollider->setEnabled(on);
}

void AcidFrogus::spit() {
    if (!extraCollider) return;
    const float w = extraCollider->getSize().x;
    const float f = static_cast<float>(direction);
    const Vec2 from = extraCollider->getPosition();
    struct Shot {
        Vec2 start;
        float across;
        float vy;
        float maxY;
    };
    // With w 48 and f 1 the drops start about 13.3, 2.7 and 16 px across from the box's position;
    // f -1 mirrors them.
    const Shot shots[3] = {
        {Vec2((w - 8) * f / 3, 0), 2, 5, 6},
        {Vec2(-f * w / 2 + (w - 8) * f * 2 / 3, 0), 1.3f, 7, 7},
        {Vec2(-f * w / 2 + (w - 8) * f, 0), 1.5f, 3, 6},
    };
    for (const Shot& s : shots) {
        AcidProjectile* drop = AcidProjectile::create(from + s.start, 10);
        if (!drop || !drop->body) continue;
        drop->hitsAnySolid = true;
        RigidBody* b = drop->body;
        b->gravity = true;
        b->direction = Vec2(s.across * f, 2.1f);
        b->auxVector1 = Vec2(s.across, 2.1f);
        // Given positive: the body's direction turns it to the facing side.
        b->velocity = Vec2(s.across, s.vy);
        b->maxVelocity = b->acceleration = b->auxVector2 = Vec2(s.across, s.maxY);
        b->deceleration = b->auxVector3 = Vec2::ZERO;
        b->copyToAirParameters();
    }
    // Heard only near the view.
    Camera2D* camera = Camera2D::current;
    const float z = camera && camera->zoom > 0 ? camera->zoom : 1.0f;
    // Without a camera the frog's own position stands in for the view's centre, so the test below
    // passes and the sound is played.
    const Vec2 c = camera ? camera->getPosition() : getPosition();
    const float x = getPositionX(), y = getPositionY();
    const float width = objectSize.width, height = objectSize.height;
    // Compares the frog's box with half the view, 320 by 180 at zoom 1 and 160 by 90 at zoom 2, so
    // a frog partly in view is heard.
    if (x - width / 2 - c.x <= 320 / z && c.x - x - width / 2 <= 320 / z && y - height / 2 - c.y <= 180 / z &&
        c.y - y - height / 2 <= 180 / z)
        SoundEngine::getInstance()->playEffect(45);
}

void AcidFrogus::land() {
    // Clearing this keeps updateBehaviour from seeing the same landing again while this plan runs.
    lastSequence = -1;
    Vector<FiniteTimeAction*> actions;
    actions.pushBack(call([this] {
        if (body) body->setDirectionX(0);
    }));
    actions.pushBack(call([this] { playNamedAnimation(animationNames[4], kAcidFrogusFrame, false); }));
    actions.pushBack(DelayTime::create(frameCount(animationNames[4]) * kAcidFrogusFrame));
    actions.pushBack(call([this] { playNamedAnimation(animationNames[0], kAcidFrogusFrame, true); }));
    actions.pushBack(DelayTime::create(1));
    runPlan(actions);
}

void AcidFrogus::updateBehaviour(float dt) {
    // Keeps the height of the last ground, which the probe below is given even while the frog is
    // in the air.
    if (body && body->grounded) groundY = getPositionY();
    // The animation test matters: before take-off the sequence is already the jump, but the frog
    // is still standing on its platform.
    if (!disabled && lastSequence == JumpSequence && body && body->platform && isShowingAnimation(animationNames[3])) {
        // The jump's plan may still be in its long wait, so it is stopped before land starts the
        // next one.
        stopCurrentAction();
        land();
    } else if (body && !body->grounded && body->direction.x != 0 &&
               !GroundProbe::checkMove(this, GroundProbe::mainForm(this, groundY))) {
        // Against a wall (or over a hazard) it loses its way across and drops straight down.
        body->direction.x = 0;
        body->velocity.x = 0;
    }
    NeoEnnemi::updateBehaviour(dt);
}
