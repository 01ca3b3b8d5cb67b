// The magma flower's cycle of waiting and soul bursts.
#include "enemies/MagmaFlower.h"

#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/DeathFlower.h"
#include "enemies/SoulProjectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Runs a rooted shooter as a repeating plan. init stores one sequence of records, a stand and a
// burst; think turns them into cocos actions and gives them to runPlan, and the end of a plan asks
// for the next action. Each shot is a callback into shoot, which launches one soul toward the side
// faced at that moment.
USING_NS_CC;

const std::string MagmaFlower::animationNames[1] = {"magmaflower_stand"};

MagmaFlower* MagmaFlower::create(ValueMap& data) {
    auto* flower = new MagmaFlower();
    if (!flower->initWithData(data)) {
        delete flower;
        return nullptr;
    }
    flower->autorelease();
    return flower;
}

bool MagmaFlower::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool MagmaFlower::init() {
    const std::string& name = animationNames[0];
    // The first name carries the depth: at depth 3 it is "magmaflowers3", while the plain name
    // stays the same at every depth.
    setSpriteSheet(true, "magmaflowers" + std::to_string(zDepth), "magmaflowers");
    setSprite(Sprite::createWithSpriteFrameName(name + "_0000.png"));
    addAnimation(buildAnimation(name, "magmaflowers"), name);
    playNamedAnimation(name, 0.04f, true);

    Collider* box = Collider::create(24, 18, "MagmaFlower", "MagmaFlower", this);
    box->setOffset(0, -12);
    setTriggerCollider(box);
    listedTypes = {"DeadZone", "HitZone"};

    auto* stand = addRecord(new ActionStand(2.5f, 5.5f));
    auto* shoots = addRecord(new ActionShoots());
    sequences = {{stand, shoots}};

    life = maxLife = 4;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;
    knockbackOnHit = knockbackOnGuard = false;

    setName("MagmaFlower");
    addType("MagmaFlower");
    onEnter();
    return true;
}

// Only builds the plan; nothing turns or fires until the actions run. Turning to the heroine is
// therefore a callback, so that it uses her place when the step starts and not when the plan is
// made.
void MagmaFlower::think() {
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[0]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            steps.pushBack(CallFunc::create([this] { DeathFlower::faceHero(this); }));
            steps.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionShoots*>(record)) {
            // Drawn once per burst, from 0 to 4, so exactly one of the five souls is big.
            const int bigOne = GameRandom::next() % kShots;
            steps.pushBack(CallFunc::create([this] { DeathFlower::faceHero(this); }));
            for (int i = 0; i < kShots; ++i) {
                const bool big = i == bigOne;
                // The gap comes before each soul, the first included, so the burst lasts 5 x 0.155
                // = 0.775 s.
                steps.pushBack(DelayTime::create(kShotGap));
                // `big` is captured by value because the loop has ended long before the callback
                // runs.
                steps.pushBack(CallFunc::create([this, big] { shoot(big); }));
            }
        }
    }
    runPlan(steps);
}

void MagmaFlower::shoot(bool big) {
    // The registry keeps the soul alive; the flower keeps no hold on it.
    SoulProjectile* soul = SoulProjectile::create(getPosition() + Vec2(0, 6), big, 6);
    if (soul) {
        // It passes through what it meets on the way up and bursts where it comes down.
        soul->stopOnSolid = false;
        // These flags are set after create, so they replace whatever its init chose.
        soul->stopWhenFalling = true;
        soul->stopOnPushable = true;
        if (RigidBody* b = soul->body) {
            const float facing = static_cast<float>(direction);
            // Only direction and velocity take the sign of the facing: facing left gives -1.32
            // across, while the limits below stay positive.
            b->direction = Vec2(facing * 1.32f, 1.88f);
            b->velocity = Vec2(facing * 1.32f, 2.15f);
            b->auxVector1 = Vec2(1.32f, 1.85f);
            b->maxVelocity = Vec2(1.32f, 4.0f);
            // Stays after the assignments above, so that the airborne set takes these values and
            // not the earlier ones.
            b->copyToAirParameters();
        }
    }
    if (DeathFlower::onScreen(this)) SoundEngine::getInstance()->playEffect(45);
}

void MagmaFlower::stopCurrentAction() { DeathFlower::stopPlanAndEffect(this); }
