// The crobz's pacing and rush.
#include "enemies/Crobz.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "enemies/PaceWatch.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <cmath>

// Turns one question, whether the heroine is in a strip around the body, into a plan of timed
// steps. think() asks playerInArea(), keeps the answer in selectedSequence, builds the steps of
// that plan and hands them to runPlan(). updateBehaviour() reads the same field to tell PaceWatch
// whether a walk is chosen. initWithData() has to succeed first, because it creates the strip and
// fills the sequences that think() indexes.
USING_NS_CC;

Crobz* Crobz::create(ValueMap& data) {
    auto* crobz = new Crobz();
    if (!crobz->initWithData(data)) {
        delete crobz;
        return nullptr;
    }
    crobz->autorelease();
    return crobz;
}

// create() deletes a crobz whose set-up failed, perhaps before the strip was made, so the release
// has to accept a null area.
Crobz::~Crobz() { CC_SAFE_RELEASE(area); }

bool Crobz::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool Crobz::init() {
    setSpriteSheet(true, "crobzs" + std::to_string(zDepth), "crobzs");
    setSprite(Sprite::createWithSpriteFrameName(animationName(0) + "_0000.png"));
    for (int e = 0; e < 2; ++e)
        addAnimation(buildAnimation(animationName(e), "crobzs"), animationName(e));

    setRigidBody(EnemyCommon::walkerBody());

    Collider* main = Collider::create(20, 24, "Crobz", "Crobz", this);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    setTriggerCollider(Collider::create(20, 24, "Crobz", "Crobz", this));
    listedTypes = {"DeadZone", "HitZone"};

    auto* walk = addRecord(new ActionWalk());
    auto* rush = addRecord(new ActionRush());
    // The order must match the Plan enum, whose values 0 and 1 think() uses as indexes here.
    sequences = {{walk}, {rush}};

    life = maxLife = 2;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;
    richLoot = false;
    pushesOnTouch = false;
    knockbackOnHit = true;

    area = Collider::create(168, 24, "CrobzArea", "CrobzArea", this);
    area->trigger = true;
    area->ignoreList = {"Ennemi", "NPC", "Collectible"};
    area->retain();
    area->setPosition(getPosition());
    selectedSequence = -1;
    setName("Crobz");
    addType("Crobz");
    onEnter();
    return true;
}

bool Crobz::playerInArea() {
    // The strip does not follow by itself: without this move the test would use the place of the
    // previous call. Centred on the crobz, its 168 px reach 84 px to each side.
    area->setPosition(getPosition());
    GameObject* player = EnemyCommon::findPlayer();
    return player && player->triggerCollider && area->getRect().intersectsRect(player->triggerCollider->getRect());
}

void Crobz::updateBehaviour(float dt) {
    PaceWatch::step(this, probe, area, selectedSequence == WalkPlan);
    NeoEnnemi::updateBehaviour(dt);
}

void Crobz::think() {
    selectedSequence = playerInArea() ? RushPlan : WalkPlan;
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[selectedSequence]) {
        if (dynamic_cast<ActionWalk*>(record)) {
            moveDirection = walkDirection;
            // Copied into the step, so that a turn made after planning does not change a step
            // already queued.
            const int facing = walkDirection;
            steps.pushBack(CallFunc::create([this, facing] { setDirection(facing); }));
            // The walk starts again from its first frame.
            steps.pushBack(CallFunc::create([this] { stopAnimation(); }));
            steps.pushBack(CallFunc::create([this] { playNamedAnimation(animationName(1), 0.04f, true); }));
            steps.pushBack(MoveBy::create(3.0f, Vec2(moveDirection * 60.0f, 0)));
        } else if (dynamic_cast<ActionRush*>(record)) {
            // Aims 72 px beyond the heroine on the side the crobz walks toward: when that side is
            // away from her, the point can lie behind it and the rush runs away from her.
            GameObject* player = EnemyCommon::findPlayer();
            // With the crobz at 100, the heroine at 150 and a walk to the right, dx is 150 + 72 -
            // 100 = 122. Without a heroine it is just 72 px along the walking direction.
            const float dx = (player ? player->getPositionX() : getPositionX()) + walkDirection * 72.0f - getPositionX();
            moveDirection = dx > 0 ? 1 : -1;
            const int facing = moveDirection;
            auto found = animations.find(animationName(0));
            const size_t crouchFrames = found == animations.end() ? 0 : found->second->getFrames().size();
            steps.pushBack(CallFunc::create([this, facing] { setDirection(facing); }));
            steps.pushBack(CallFunc::create([this] { playNamedAnimation(animationName(0), 0.03f, true); }));
            // Waits for two passes of the crouch loop at 0.03 s a frame: 10 frames give 0.6 s. A
            // missing animation gives no wait.
            steps.pushBack(DelayTime::create(static_cast<float>(crouchFrames) * 0.06f));
            steps.pushBack(CallFunc::create([this] { playNamedAnimation(animationName(1), 0.02f, true); }));
            // Dividing by 40 keeps the rush at 40 px per second whatever its length, twice the
            // walk's 60 px in 3 s; 122 px take 3.05 s.
            steps.pushBack(MoveBy::create(std::fabs(dx) / 40, Vec2(dx, 0)));
        }
    }
    runPlan(steps);
}
