// The big fish's wait, leap and splash.
#include "enemies/BigFish.h"

#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "effects/OneShotEffects.h"
#include "enemies/WaterLeap.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Runs a fish through an endless round of waiting under water and leaping out of it. Set-up builds
// one looping animation, a body without gravity and a single trigger collider that starts switched
// off. Planning turns the recorded stand and jump into timed actions, with the leap itself built
// by WaterLeap, and the end of each plan leads on to the next.
USING_NS_CC;

BigFish* BigFish::create(ValueMap& data) {
    auto* fish = new BigFish();
    if (!fish->initWithData(data)) {
        delete fish;
        return nullptr;
    }
    fish->autorelease();
    return fish;
}

bool BigFish::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    setName("BigFish");
    addType("BigFish");
    life = maxLife = 10;
    attackPower = 2;
    defence = 0;
    dropChance = 40;
    knockbackOnHit = false;
    deathEffectSize = 1;
    richLoot = true;

    setSpriteSheet(true, "fishes" + std::to_string(zDepth), "fishes");
    setSprite(Sprite::createWithSpriteFrameName("bigfish_0000.png"));
    addAnimation(buildAnimation("bigfish", "fishes"), "bigfish");
    // Its one animation swims on for its whole life.
    playNamedAnimation("bigfish", 1.0f / 20, true);

    RigidBody* b = RigidBody::create();
    b->wholeMove = true;
    b->frozen = false;
    b->gravity = false;
    setRigidBody(b);

    Collider* box = Collider::create(44, 44, "BigFish", "BigFish", this);
    box->ignoreList = {"Ennemi", "NPC"};
    setTriggerCollider(box);
    // The collider starts off because the fish begins under water, where it must not be touched or
    // struck.
    box->setEnabled(false);

    auto* stand = addRecord(new ActionStand(3.5f, 6.0f));
    auto* leap = addRecord(new ActionJump());
    sequences = {{stand, leap}};
    // Its actions run on the node from the start, in the scene tree or not.
    onEnter();
    return true;
}

// The base reset comes first, then the collider goes off, since a leap cut short never reaches its
// own end.
void BigFish::reset() {
    NeoEnnemi::reset();
    WaterLeap::switchTrigger(this, false);
}

void BigFish::think() {
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[0]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionJump*>(record)) {
            // The leap receives leapStart to keep the height it left from.
            WaterLeap::appendLeap(this, actions, kLeapHeight, kRiseTime, kFallTime, {}, leapStart);
        }
    }
    runPlan(actions);
}

// Contacts that WaterLeap does not recognise as a splash return null and are ignored. A splash is
// drawn at the water's height, not the fish's.
void BigFish::onTriggerEnter(ContactInfo& contact) {
    GameObject* water = WaterLeap::splashedWater(this, contact);
    if (!water) return;
    const float surface = water->getPositionY();
    playFx("waterimpact", Vec2(getPositionX() - 6, surface + 18), 8, 1.0f / 24);
    playFx("waterimpact", Vec2(getPositionX() + 6, surface + 18), 8, 1.0f / 24);
    SoundEngine::getInstance()->playEffectWithVolume(15, 0.2f);
}
