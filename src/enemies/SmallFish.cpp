// The small fish's wait, leap and splash.
#include "enemies/SmallFish.h"

#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "effects/OneShotEffects.h"
#include "enemies/WaterLeap.h"
#include "enemies/Leap.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Makes the fish wait and leap by turn. `init` sets up one sequence of two records, `think` turns
// them into a single chain of engine actions, and the end of a plan asks for the next action. The
// leap itself comes from WaterLeap, which switches the trigger collider on at take-off and off on
// landing, and keeps the take-off height in `leapStart`.
USING_NS_CC;

namespace {
const char* const kSmallFishAnimation = "smallfish";
} // namespace

SmallFish* SmallFish::create(ValueMap& data) {
    auto* fish = new SmallFish();
    if (!fish->initWithData(data)) {
        delete fish;
        return nullptr;
    }
    fish->autorelease();
    return fish;
}

bool SmallFish::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool SmallFish::init() {
    setSpriteSheet(true, "fishes" + std::to_string(zDepth), "fishes");
    setSprite(Sprite::createWithSpriteFrameName(std::string(kSmallFishAnimation) + "_0000.png"));
    // Not run yet: it shows its first frame until the top of its first leap.
    addAnimation(buildAnimation(kSmallFishAnimation, "fishes"), kSmallFishAnimation);

    // The body never moves it: the leap's moves run on the node.
    RigidBody* b = RigidBody::create();
    b->wholeMove = true;
    b->frozen = false;
    b->gravity = false;
    setRigidBody(b);

    Collider* box = Collider::create(20, 20, "SmallFish", "SmallFish", this);
    box->ignoreList = {"Ennemi", "NPC"};
    setTriggerCollider(box);
    // Off from the start, since the first plan begins with the wait; the leap's first step turns
    // it on.
    box->setEnabled(false);

    auto* stand = addRecord(new ActionStand(2.5f, 4.5f));
    auto* leap = addRecord(new ActionJump());
    sequences = {{stand, leap}};

    life = maxLife = 1;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;
    knockbackOnHit = false;
    setName("SmallFish");
    addType("SmallFish");
    onEnter();
    return true;
}

void SmallFish::reset() {
    NeoEnnemi::reset();
    WaterLeap::switchTrigger(this, false);
}

void SmallFish::think() {
    Vector<FiniteTimeAction*> actions;
    // The order of the records in `sequences[0]` is the order of the actions: the wait, drawn anew
    // for each plan, then the leap.
    for (ActionIA* record : sequences[0]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionJump*>(record)) {
            // At the top it flips: one run of its animation.
            Vector<FiniteTimeAction*> flip;
            flip.pushBack(CallFunc::create([this] {
                stopAnimation();
                playNamedAnimation(kSmallFishAnimation, kFlipFrame, false);
            }));
            // A CallFunc ends at once, so the time of the flip has to be waited out here; without
            // it the fall would start together with the animation.
            flip.pushBack(Leap::waitFrames(static_cast<float>(Leap::frameCount(this, kSmallFishAnimation)), kFlipFrame));
            WaterLeap::appendLeap(this, actions, kLeapHeight, kRiseTime, kFallTime, flip, leapStart);
        }
    }
    runPlan(actions);
}

void SmallFish::onTriggerEnter(ContactInfo& contact) {
    // Null means the contact was not a splash. The effect takes the fish's x but the water's
    // height, so it sits on the surface wherever the fish's box touched it.
    GameObject* water = WaterLeap::splashedWater(this, contact);
    if (!water) return;
    playFx("waterimpact", Vec2(getPositionX(), water->getPositionY() + 18), 8, 1.0f / 24);
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffectWithVolume(15, 0.2f);
}
