// The spider's wander, rush and spit.
#include "enemies/Spider.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/AcidProjectile.h"
#include "enemies/Leap.h"
#include "enemies/PaceWatch.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <cmath>

// Plans the spider's moves one sequence at a time. `think` picks a plan from the heroine's
// presence in the watch area and a random draw, then turns that plan's records into engine
// actions; when they finish, the next action is asked for. `updateBehaviour` relies on
// `currentSequence` to tell the pace check whether a walk is running. Headings are mostly fixed
// while planning, but a spit at a heroine found in the area looks her up again when its step runs.
USING_NS_CC;

const std::string Spider::animationNames[3] = {"spider_stand", "spider_walk", "spider_shoot"};

Spider* Spider::create(ValueMap& data) {
    auto* spider = new Spider();
    if (!spider->initWithData(data)) {
        delete spider;
        return nullptr;
    }
    spider->autorelease();
    return spider;
}

Spider::~Spider() { CC_SAFE_RELEASE(area); }

bool Spider::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool Spider::init() {
    setSpriteSheet(true, "spiders" + std::to_string(zDepth), "spiders");
    setSprite(Sprite::createWithSpriteFrameName(animationNames[0] + "_0000.png"));
    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, "spiders"), name);

    setRigidBody(EnemyCommon::walkerBody());

    Collider* main = Collider::create(20, 24, "Spider", "Spider", this);
    // The main box ignores the heroine and other actors, so they do not block the spider. The
    // trigger box of the same size gets no such list here, which leaves contact with her to it.
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    setTriggerCollider(Collider::create(20, 24, "Spider", "Spider", this));
    listedTypes = {"DeadZone", "HitZone"};

    auto* walk = addRecord(new ActionWalk());
    auto* rush = addRecord(new ActionRush());
    auto* spit = addRecord(new ActionAttack());
    // The index of each sequence is its `Plan` value: walk 0, rush 1, spit 2. Reordering either
    // side alone would make `think` run the wrong records.
    sequences = {{walk}, {rush, spit}, {spit}};

    life = maxLife = 3;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;

    area = Collider::create(168, 24, "SpiderArea", "SpiderArea", this);
    area->trigger = true;
    area->ignoreList = {"Ennemi", "NPC", "Collectible"};
    // This reference is given back in the destructor.
    area->retain();
    area->setPosition(getPosition());
    // -1 is no valid index into `sequences`; `think` replaces it before using it as one.
    currentSequence = NoPlan;
    setName("Spider");
    addType("Spider");
    onEnter();
    return true;
}

void Spider::updateBehaviour(float dt) {
    PaceWatch::step(this, probe, area, currentSequence == WalkPlan);
    NeoEnnemi::updateBehaviour(dt);
}

void Spider::faceHero() {
    GameObject* hero = EnemyCommon::findPlayer();
    // With no heroine, or one at exactly the same x, it turns left.
    setMoveDirection(hero && hero->getPositionX() > getPositionX() ? 1 : -1);
}

void Spider::think() {
    const bool inArea = EnemyCommon::playerInArea(area, this);
    const int r = GameRandom::next() % 3;
    // The heroine in the area overrides the draw. Otherwise 0 means a spit, and the other results
    // a walk, about twice as likely.
    currentSequence = inArea ? RushPlan : r == 0 ? SpitPlan : WalkPlan;
    const std::string &stand = animationNames[0], &walk = animationNames[1], &spit = animationNames[2];
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[currentSequence]) {
        if (dynamic_cast<ActionWalk*>(record)) {
            moveDirection = walkDirection;
            // Copied so that the step uses the heading chosen now, even if the member has changed
            // by the time it runs.
            const int side = moveDirection;
            steps.pushBack(CallFunc::create([this, side] { setDirection(side); }));
            steps.pushBack(CallFunc::create([this] { stopAnimation(); }));
            steps.pushBack(CallFunc::create([this, walk] { playNamedAnimation(walk, 0.04f, true); }));
            steps.pushBack(MoveBy::create(3.0f, Vec2(side * 60.0f, 0)));
        } else if (dynamic_cast<ActionRush*>(record)) {
            // 72 px past her on the side it was heading: when that side is away from her, the
            // point can lie behind the spider and the rush runs away from her.
            GameObject* hero = EnemyCommon::findPlayer();
            // With the spider at x 200 heading right and the heroine at 260, dx is 72 + 260 - 200
            // = 132. With her at 150 it is 22, so the spider runs right, away from her. Without a
            // heroine it is simply 72 px along the heading.
            const float dx = walkDirection * 72.0f + (hero ? hero->getPositionX() : getPositionX()) - getPositionX();
            moveDirection = dx > 0 ? 1 : -1;
            const int side = moveDirection;
            steps.pushBack(CallFunc::create([this, side] { setDirection(side); }));
            steps.pushBack(CallFunc::create([this, stand] { playNamedAnimation(stand, 0.02f, true); }));
            steps.pushBack(Leap::waitFrames(static_cast<float>(Leap::frameCount(this, stand)), 0.04f));
            steps.pushBack(CallFunc::create([this, walk] { playNamedAnimation(walk, 0.018f, true); }));
            // Dividing the distance by 60 keeps the speed at 60 px a second however long the rush:
            // 132 px take 2.2 seconds. The walk covers 60 px in 3 seconds, a third of that speed.
            steps.pushBack(MoveBy::create(std::fabs(dx) / 60, Vec2(dx, 0)));
        } else if (dynamic_cast<ActionAttack*>(record)) {
            if (inArea) {
                // Facing is left until the step runs, because the rush before it may have carried
                // the spider to her other side.
                steps.pushBack(CallFunc::create([this] { faceHero(); }));
            } else {
                // The heading it had when planning; before its first walk it has none, and it
                // keeps the way it faces rather than spitting straight up.
                const int side = moveDirection != 0 ? moveDirection : direction;
                steps.pushBack(CallFunc::create([this, side] { setDirection(side); }));
            }
            steps.pushBack(CallFunc::create([this] { stopAnimation(); }));
            steps.pushBack(CallFunc::create([this, spit] { playNamedAnimation(spit, 0.04f, true); }));
            // The drop leaves half way through one run of the animation.
            const float half = static_cast<float>(Leap::frameCount(this, spit)) * 0.5f;
            // The two half waits add up to one run of the animation. Half of an odd count stays
            // fractional: 15 frames give 7.5 on each side of the shot.
            steps.pushBack(Leap::waitFrames(half, 0.04f));
            steps.pushBack(CallFunc::create([this] { shoot(); }));
            steps.pushBack(Leap::waitFrames(half, 0.04f));
        }
    }
    runPlan(steps);
}

void Spider::shoot() {
    // Each offset lies between -3 and 3 px, so drops do not all start from one point.
    const int dy = GameRandom::next() % 7 - 3;
    const int dx = GameRandom::next() % 7 - 3;
    const Vec2 from = (collider ? collider->getPosition() : getPosition()) + Vec2(dx, dy);
    AcidProjectile* drop = AcidProjectile::create(from, 10);
    if (!drop || !drop->body) return;
    drop->hitsAnySolid = true;
    RigidBody* b = drop->body;
    b->gravity = true;
    // Given positive: the body's direction turns it to the facing side on its first step.
    b->direction = Vec2(2.0f * direction, 2.1f);
    b->auxVector1 = Vec2(2, 2.1f);
    b->velocity = Vec2(2, 5);
    b->maxVelocity = b->acceleration = b->auxVector2 = Vec2(2, 6);
    b->deceleration = b->auxVector3 = Vec2::ZERO;
    b->copyToAirParameters();
}
