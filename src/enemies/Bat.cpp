// The bat's wait and dive.
#include "enemies/Bat.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "enemies/FlyStand.h"
#include "enemies/FlyTo.h"
#include "physics/Collider.h"

// Waits at a spot, then swoops at the heroine and back. Each plan plays the standing animation for
// a drawn time and then calls startDive, which replaces the plan with the flight when she is in
// reach. When she is not, the plan runs out and the next one is chosen.
USING_NS_CC;

Bat* Bat::create(ValueMap& data) {
    auto* bat = new Bat();
    if (!bat->initWithData(data)) {
        delete bat;
        return nullptr;
    }
    bat->autorelease();
    return bat;
}

bool Bat::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    setName("Bat");
    addType("Bat");
    life = maxLife = 1;
    attackPower = 1;
    defence = 0;
    knockbackOnHit = false;
    deathEffectSize = 2;
    richLoot = false;
    // The loot roll reads a drop chance: the bat's is that of its kin.
    dropChance = 40;

    setSpriteSheet(true, "bats" + std::to_string(zDepth), "bats");
    setSprite(Sprite::createWithSpriteFrameName("bat_stand_0000.png"));
    for (int e = 0; e < 2; ++e)
        addAnimation(buildAnimation(animationName(e), "bats"), animationName(e));

    Collider* box = Collider::create(20, 20, "Bat", "Bat", this);
    box->ignoreList = {"Ennemi", "NPC"};
    setTriggerCollider(box);

    auto* stand = addRecord(new ActionStand(2.0f, 6.0f));
    auto* dive = addRecord(new ActionFlyTo());
    sequences = {{stand, dive}};
    return true;
}

// Both tests must hold: with the bat at y 200, she must be at y 176 or lower and at most 132 px
// away in a straight line. No heroine counts as out of reach.
bool Bat::heroInReach() const {
    GameObject* hero = EnemyCommon::findPlayer();
    if (!hero) return false;
    const Vec2 h = hero->getPosition(), b = getPosition();
    return h.distance(b) <= kReach && h.y <= b.y - kBelow;
}

void Bat::think() {
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[0]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            // Out of reach it looks again soon.
            float wait;
            if (heroInReach()) {
                wait = stand->drawDuration();
            } else {
                // The record's 2 to 6 s become about 0.67 to 1 s.
                ActionStand soon(stand->minDuration / 3, stand->maxDuration / 6);
                wait = soon.drawDuration();
            }
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationName(0), 0.04f, true); }));
            actions.pushBack(DelayTime::create(wait));
        } else if (dynamic_cast<ActionFlyTo*>(record)) {
            actions.pushBack(CallFunc::create([this] { startDive(); }));
        }
    }
    runPlan(actions);
}

void Bat::startDive() {
    // Reach is tested again because she may have moved during the wait; passing it also proves
    // that the heroine exists for the next line.
    if (!heroInReach()) return;
    const Vec2 h = EnemyCommon::findPlayer()->getPosition();
    const Vec2 b = getPosition();
    const float distance = h.distance(b);
    const int toward = h.x > b.x ? 1 : -1;
    Vector<FiniteTimeAction*> actions;
    actions.pushBack(CallFunc::create([this, toward] { setDirection(toward); }));
    actions.pushBack(CallFunc::create([this] { playNamedAnimation(animationName(1), 0.02f, true); }));
    // Both flights take their time from the distance at the start: from 120 px away the swoop
    // lasts 1 s and the return 1.33 s.
    actions.pushBack(FlyTo::create(distance / 120, FlyTo::kHeroTarget));
    actions.pushBack(FlyStand::create(0.9f));
    actions.pushBack(CallFunc::create([this, toward] { setDirection(-toward); }));
    // The return aims at the position saved before the dive, so the bat comes back to where it
    // hung.
    actions.pushBack(FlyTo::create(distance / 90, b));
    // Stopping the sequence that called us from inside its own callback is safe.
    runPlan(actions);
}
