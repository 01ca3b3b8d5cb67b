// The flying glob's bob, glides and light.
#include "enemies/FlyingGlob.h"


#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"

#include <cmath>

// Moves a glowing enemy by two independent sets of actions. init starts the vertical bob, which
// then repeats by itself, while think plans the horizontal glide one leg at a time and is free to
// replan without touching the bob. Both use relative moves, so they add up on the same node. The
// light does not follow by itself and is placed again on each update.
USING_NS_CC;

namespace {
const FlyingGlob::Kind kGlob{"FlyingGlob", "flyingglob"};
const Color3B kFlyingGlobLightColour(173, 79, 9);
constexpr float kFlyingGlobLightSize = 90;
constexpr float kFlyingGlobHaloOpacity = 178.5f;
} // namespace

FlyingGlob::FlyingGlob() : FlyingGlob(kGlob) {}

FlyingGlob* FlyingGlob::create(ValueMap& data, LightingShader* lighting) {
    auto* glob = new FlyingGlob();
    if (!glob->initWithData(data, lighting)) {
        delete glob;
        return nullptr;
    }
    glob->autorelease();
    return glob;
}

bool FlyingGlob::initWithData(ValueMap& data, LightingShader* shader) {
    GameObject::initWithData(data);
    NonPlayable::init();
    NeoEnnemi::init();
    // Must be stored before init, which hands it to the glow.
    lighting = shader;
    return init();
}

bool FlyingGlob::init() {
    setSpriteSheet(true, "flyingblobs" + std::to_string(zDepth), "flyingblobs");
    setSprite(Sprite::createWithSpriteFrameName(std::string(kind.animation) + "_0000.png"));
    addAnimation(buildAnimation(kind.animation, "flyingblobs"), kind.animation);
    playNamedAnimation(kind.animation, 0.08f, true);

    Collider* box = Collider::create(14, 14, kind.name, kind.name, this);
    box->setOffset(0, 0);
    box->ignoreList = {"Ennemi", "NPC"};
    setTriggerCollider(box);

    const Vec2 p = getPosition();
    // The ends are taken from the map position, before the random height is added below; think
    // uses just their x.
    addRecord(new ActionLevitateTo(-1, p + Vec2(-kReach, 0), p + Vec2(kReach, 0)));
    sequences = {{records[0]}};

    life = maxLife = 2;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;

    glow.light(lighting, kFlyingGlobLightColour, kind.name, 0.4f);
    refreshLight();
    setName(kind.name);
    addType(kind.name);
    onEnter();

    // A random height within the bob, then a glide to its bottom or top, where the bob starts.
    const int o = GameRandom::next() % 36 - 18;
    setPositionY(getPositionY() + static_cast<float>(o));
    const bool fromBottom = GameRandom::next() % 2 == 0;
    // o lies between -18 and 17, and d cancels it so that the bob starts exactly 18 px from the
    // map height. With o = 6 and a start from the bottom, d is -24 and the glide takes 24 * 0.8 /
    // 18 = 1.07 s.
    const float d = fromBottom ? -kBob - o : kBob - o;
    runAction(Sequence::create(SmoothyMove::create(std::fabs(d) * 0.8f / kBob, Vec2(0, d)),
                               CallFunc::create([this, fromBottom] { startHovering(fromBottom); }), nullptr));
    return true;
}

void FlyingGlob::startHovering(bool fromBottom) {
    const float up = fromBottom ? 2 * kBob : -2 * kBob;
    // The two halves cancel out, so the bob does not drift however long it runs.
    runAction(RepeatForever::create(
        Sequence::create(SmoothyMove::create(0.8f, Vec2(0, up)), SmoothyMove::create(0.8f, Vec2(0, -up)), nullptr)));
}

void FlyingGlob::think() {
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[0]) {
        auto* levitate = dynamic_cast<ActionLevitateTo*>(record);
        if (!levitate) continue;
        const float x = getPositionX();
        moveDirection = -direction; // back the other way on every leg
        const int side = moveDirection == 1 ? 1 : -1;
        const float dx = (side == 1 ? levitate->secondPoint.x : levitate->firstPoint.x) - x;
        // Half the way at least, and never the whole of it; a leg with no room left draws nothing.
        const int k = static_cast<int>(std::trunc(std::fabs(dx))) / 2;
        const float extra = k > 0 ? static_cast<float>(GameRandom::next() % k) : 0.0f;
        const float travel = dx / 2 + side * extra;
        steps.pushBack(CallFunc::create([this, side] { setDirection(side); }));
        steps.pushBack(SmoothyMove::create(std::fabs(travel) / kSpeed, Vec2(travel, 0)));
    }
    runPlan(steps);
}

void FlyingGlob::refreshLight() { glow.place(getPosition(), kFlyingGlobLightSize, kFlyingGlobHaloOpacity); }

void FlyingGlob::updateBehaviour(float dt) {
    NeoEnnemi::updateBehaviour(dt);
    refreshLight();
}

void FlyingGlob::reset() {
    NonPlayable::reset();
    life = maxLife;
    if (extraCollider) extraCollider->setEnabled(false);
    refreshLight();
}

void FlyingGlob::die() {
    NeoEnnemi::die();
    // The glow belongs to this class and the base class knows nothing of it, so it has to be put
    // out here.
    glow.switchOff();
}
