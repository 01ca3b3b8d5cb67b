// The hornets' steps along their surface and their turns.
#include "enemies/Hornet.h"

#include "core/AnimationBuilder.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Moves a crawler along one axis in short planned steps and reverses it when the way ahead is not
// free. think() queues one step in walkDirection, and the end of a plan asks for the next action.
// Meanwhile updateBehaviour() probes ahead on each update and, when blocked, flips walkDirection
// and stops the step. The turned flag must be read before init(), since it decides the box shape,
// the probe's orientation and the axis of travel.
USING_NS_CC;

const Hornet::Kind Hornet::kHornet{"hornets", "hornet", "Hornet", 1, true};
const Hornet::Kind Hornet::kIceHornet{"icehornets", "icehornet", "IceHornet", 3, false};

namespace {
// On failure the object is deleted and null returned, so callers must check. On success it is
// autoreleased, and whoever keeps it must retain it.
template <class T> T* madeHornet(T* hornet, ValueMap& data) {
    if (!hornet->initWithData(data)) {
        delete hornet;
        return nullptr;
    }
    hornet->autorelease();
    return hornet;
}
} // namespace

Hornet* Hornet::create(ValueMap& data) { return madeHornet(new Hornet(kHornet), data); }

IceHornet* IceHornet::create(ValueMap& data) { return madeHornet(new IceHornet(), data); }

bool Hornet::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    turned = data.count("Turned") && data.at("Turned").asBool();
    return init();
}

bool Hornet::init() {
    const std::string animation = kind.animation;
    setSpriteSheet(true, kind.sheet + std::to_string(zDepth), kind.sheet);
    setSprite(Sprite::createWithSpriteFrameName(animation + "_0000.png"));
    // Only the picture turns with the surface; the node and its boxes stay upright.
    if (sprite) sprite->setRotation(static_cast<float>(rotationAngle));
    addAnimation(buildAnimation(animation, kind.sheet), animation);
    playNamedAnimation(animation, 0.03f, true);

    if (!body) {
        RigidBody* b = RigidBody::create();
        b->gravity = b->wholeMove = b->frozen = false;
        b->direction = Vec2(0, 1.5f);
        b->auxVector1 = Vec2(1, 2);
        b->velocity = Vec2::ZERO;
        b->maxVelocity = b->acceleration = b->auxVector2 = b->deceleration = Vec2(1, 5);
        b->auxVector3 = Vec2::ZERO;
        b->copyToAirParameters();
        setRigidBody(b);
    }
    // The box lies along the surface: 22 wide and 12 high on a floor or ceiling, swapped on a
    // wall.
    const float w = turned ? 12 : 22, h = turned ? 22 : 12;
    Collider* main = Collider::create(w, h, kind.name, kind.name, this);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    Collider* trigger = Collider::create(w, h, kind.name, kind.name, this);
    trigger->ignoreList = {"Ennemi", "NPC", "Collectible"};
    setTriggerCollider(trigger);
    probe.orient(turned, turned ? (flipY ? ForwardProbe::Feet::Left : ForwardProbe::Feet::Right)
                                : (flipY ? ForwardProbe::Feet::Up : ForwardProbe::Feet::Down));

    life = maxLife = kind.life;
    attackPower = 1;
    defence = 0;
    // The framework leaves the loot chance to the class: the hornets drop as often as the other
    // small enemies do.
    dropChance = 40;
    deathEffectSize = 2;
    listedTypes = {"DeadZone", "HitZone"};
    setName(kind.name);
    addType(kind.name);
    onEnter();
    return true;
}

void Hornet::think() {
    // Copied, because the queued callback runs later, when walkDirection may have changed.
    const int d = walkDirection;
    moveDirection = d;
    const std::string animation = kind.animation;
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(CallFunc::create([this, d] { setDirection(d); }));
    // Each step starts the wing beat again from its first frame.
    steps.pushBack(CallFunc::create([this] { stopAnimation(); }));
    steps.pushBack(CallFunc::create([this, animation] { playNamedAnimation(animation, 0.03f, true); }));
    // 60 px in 3 s is 20 px a second. On a wall a direction of 1 moves up and -1 down.
    const float step = 60.0f * static_cast<float>(d);
    steps.pushBack(MoveBy::create(3.0f, turned ? Vec2(0, step) : Vec2(step, 0)));
    runPlan(steps);
}

void Hornet::updateBehaviour(float dt) {
    // Checked before the base update. Reversing first means that the next plan already heads the
    // other way.
    if (!checkMove()) {
        walkDirection = -walkDirection;
        stopCurrentAction();
    }
    NeoEnnemi::updateBehaviour(dt);
}

bool Hornet::checkMove() {
    // Set before the probe looks, so moveDirection does not keep the old way after a reversal.
    moveDirection = walkDirection;
    return probe.check(this);
}
