// The ghost's drift, waits and light.
#include "enemies/Ghost.h"

#include "core/AnimationBuilder.h"
#include "enemies/ShieldWalker.h"
#include "physics/Collider.h"

#include <cmath>

// The ghost repeats one plan: a wait of random length, then a level glide to one of two fixed
// ends, which think picks by the side of its starting point it is on. It is given a trigger
// collider but no main one, so walls have nothing to stop. The light does not follow by itself:
// updateBehaviour and reset call refreshLight to put it back ahead of the ghost.
USING_NS_CC;

namespace {
const char* const kGhostAnimation = "ghost_standwalk";
const Color3B kGhostLightColour(173, 79, 9);
constexpr float kGhostLightSize = 90;
constexpr float kGhostHaloOpacity = 178.5f;
} // namespace

Ghost* Ghost::create(ValueMap& data, LightingShader* lighting) {
    auto* ghost = new Ghost();
    if (!ghost->initWithData(data, lighting)) {
        delete ghost;
        return nullptr;
    }
    ghost->autorelease();
    return ghost;
}

bool Ghost::initWithData(ValueMap& data, LightingShader* shader) {
    // The qualified names bypass virtual dispatch; a plain init() here would run the ghost's own
    // set-up too early. lighting has to be set before the last call, because init hands it to the
    // glow.
    GameObject::initWithData(data);
    NonPlayable::init();
    NeoEnnemi::init();
    lighting = shader;
    return init();
}

bool Ghost::init() {
    setSpriteSheet(true, "ghosts" + std::to_string(zDepth), "ghosts");
    setSprite(Sprite::createWithSpriteFrameName(std::string(kGhostAnimation) + "_0000.png"));
    addAnimation(buildAnimation(kGhostAnimation, "ghosts"), kGhostAnimation);
    playNamedAnimation(kGhostAnimation, 0.08f, true);

    Collider* box = Collider::create(20, 20, "Ghost", "Ghost", this);
    box->setOffset(0, -9);
    box->ignoreList = {"Ennemi", "NPC"};
    setTriggerCollider(box);

    const Vec2 p = getPosition();
    addRecord(new ActionStand(1.0f, 6.0f));
    addRecord(new ActionLevitateTo(-1, p + Vec2(-kReach, 0), p + Vec2(kReach, 0)));
    sequences = {{records[0], records[1]}};

    life = maxLife = 1;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;

    glow.light(lighting, kGhostLightColour, "Ghost", 0.4f);
    refreshLight();
    setName("Ghost");
    addType("Ghost");
    onEnter();
    return true;
}

void Ghost::think() {
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[0]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            steps.pushBack(ShieldWalker::wait(ShieldWalker::draw(stand->minDuration, stand->maxDuration)));
        } else if (auto* levitate = dynamic_cast<ActionLevitateTo*>(record)) {
            const float x = getPositionX();
            // Left of where it was placed it heads for the right end, else for the left one.
            const int side = getInitialPosition().x > x ? 1 : -1;
            moveDirection = side;
            // Placed at x = 200, its ends are 116 and 284. From 200 it first goes left, 84 px in
            // 2.33 s; at 116 it heads for 284, 168 px in 4.67 s.
            const float dx = (side == 1 ? levitate->secondPoint.x : levitate->firstPoint.x) - x;
            // As a step of the plan, the turn waits until the pause is over, while moveDirection
            // has changed already.
            steps.pushBack(CallFunc::create([this, side] { setDirection(side); }));
            // dx was measured before the wait, and MoveBy adds it to wherever the ghost then is. A
            // shift during the wait moves the end of this leg by as much; the next think measures
            // afresh.
            steps.pushBack(MoveBy::create(std::fabs(dx) / kSpeed, Vec2(dx, 0)));
        }
    }
    runPlan(steps);
}

void Ghost::refreshLight() {
    const Vec2 ahead(flipX ? -14.0f : 14.0f, -6.0f);
    glow.place(getPosition() + ahead, kGhostLightSize, kGhostHaloOpacity);
}

void Ghost::updateBehaviour(float dt) {
    NeoEnnemi::updateBehaviour(dt);
    refreshLight();
}

void Ghost::reset() {
    NonPlayable::reset();
    life = maxLife;
    if (extraCollider) extraCollider->setEnabled(false);
    refreshLight();
}

void Ghost::die() {
    NeoEnnemi::die();
    glow.switchOff();
}
