// The wizards' walks, turns and casts.
#include "enemies/Wizard.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/SoulProjectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Builds a ground caster and drives it by plans: think() draws one, turns its records into a
// single list of timed actions and hands that to runPlan(). Every frame updateBehaviour() first
// probes the way ahead, turning round and cutting the running plan when blocked, then moves the
// area rectangle that think() tests against the heroine. Sides and random draws are settled while
// the list is built; the callbacks in it apply them later, from copied values.
USING_NS_CC;

namespace {
// The sound of a soul leaving the staff, in the effect table.
constexpr int kCastSound = 79;
} // namespace

const Wizard::Kind Wizard::kKind = {"wizards", {"wizard1_stand", "wizard1_walk", "wizard1_shoot"}, 2, 0.155f};

Wizard* Wizard::create(ValueMap& data) {
    auto* wizard = new Wizard(kKind);
    if (!wizard->initWithData(data)) {
        delete wizard;
        return nullptr;
    }
    wizard->autorelease();
    return wizard;
}

// Gives back the reference init() took; the macro copes with a null area when initialisation
// stopped early.
Wizard::~Wizard() { CC_SAFE_RELEASE(area); }

bool Wizard::initWithData(ValueMap& data) {
    // init() reads zDepth, the position and body, so the base has to take in the map data first.
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool Wizard::init() {
    // The depth is part of the batch name, so wizards at different depths use different batches:
    // at zDepth 5 the name is "wizards5".
    setSpriteSheet(true, kind.sheet + std::to_string(zDepth), kind.sheet);
    setSprite(Sprite::createWithSpriteFrameName(kind.animations[0] + "_0000.png"));
    for (const std::string& name : kind.animations)
        addAnimation(buildAnimation(name, kind.sheet), name);

    if (!body) setRigidBody(EnemyCommon::walkerBody());
    Collider* main = Collider::create(28, 36, "Wizard", "Wizard", this);
    main->setOffset(0, -6);
    main->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    setCollider(main);
    Collider* trigger = Collider::create(28, 36, "Wizard", "Wizard", this);
    trigger->setOffset(0, -6);
    // Same box as the main collider, but "Player" is not on this list, so she passes through the
    // body and can still meet the trigger.
    trigger->ignoreList = {"Ennemi", "NPC", "Collectible"};
    setTriggerCollider(trigger);
    listedTypes = {"DeadZone", "HitZone"};

    auto* stand = addRecord(new ActionStand(0.5f, 1.0f));
    const Vec2 start = getPosition();
    auto* walk = addRecord(new ActionWalkTo(0, start - Vec2(48, 0), start + Vec2(48, 0)));
    auto* turn = addRecord(new ActionTurn());
    auto* attack = addRecord(new ActionAttack());
    // Indexed by Plan, so the rows must keep the order of that enum: 0 StandWalk, 1 Walk, 2
    // TurnWalk, 3 Cast. The rows share the same record objects.
    sequences = {{stand, walk}, {walk}, {turn, walk}, {turn, attack}};

    life = maxLife = 8;
    attackPower = kind.attack;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    stopOnKnockbackEnd = false; // after a knock-back it keeps heading the way it was pushed
    richLoot = true;

    area = Collider::create(210, 48, "WizardArea", "WizardArea", this);
    area->trigger = true;
    area->retain();
    area->setPosition(getPosition());
    currentPlan = -1;
    setName("Wizard");
    addType("Wizard");
    onEnter();
    return true;
}

bool Wizard::heroInArea() const {
    GameObject* hero = EnemyCommon::findPlayer();
    return hero && hero->triggerCollider && area->getRect().intersectsRect(hero->triggerCollider->getRect());
}

void Wizard::updateBehaviour(float dt) {
    // A wall or a ledge ahead cuts whatever runs, a cast too; the next plan starts this frame.
    if (!checkMove()) {
        // A plan without a turn then walks off the other way; TurnWalk and Cast choose the side
        // afresh from where the heroine stands.
        walkDirection = -walkDirection;
        stopCurrentAction();
    }
    // The area is not registered as a collider, so it has to be carried along by hand before a new
    // plan reads it.
    area->setPosition(getPosition());
    NeoEnnemi::updateBehaviour(dt);
}

void Wizard::think() {
    const bool inArea = heroInArea();
    const int r = GameRandom::next();
    // One draw serves both cases. Inside the area a last digit of 0 to 7 casts and 8 or 9 turns
    // and walks; outside, the remainder by 4 gives stand and walk, walk, or a cast for 2 and 3.
    // With r = 18 she gets TurnWalk inside and Cast outside.
    if (inArea)
        currentPlan = r % 10 < 8 ? Cast : TurnWalk;
    else
        currentPlan = r % 4 == 0 ? StandWalk : r % 4 == 1 ? Walk : Cast;
    const std::string& standName = kind.animations[0];
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[currentPlan]) {
        if (dynamic_cast<ActionTurn*>(record)) {
            GameObject* hero = EnemyCommon::findPlayer();
            // Without a heroine, or with her at the very same x, the wizard turns left.
            walkDirection = hero && hero->getPositionX() > getPositionX() ? 1 : -1;
            const int side = walkDirection;
            actions.pushBack(DelayTime::create(0.1f));
            actions.pushBack(CallFunc::create([this, side] { setDirection(side); }));
        } else if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            const float t = stand->drawDuration();
            actions.pushBack(CallFunc::create([this, standName] { playNamedAnimation(standName, 0.08f, true); }));
            actions.pushBack(DelayTime::create(t));
        } else if (dynamic_cast<ActionWalkTo*>(record)) {
            // A distance of 12 to 41 px, covered at 18 px a second: 36 px take 2 s.
            const float dist = static_cast<float>(GameRandom::next() % 30 + 12);
            moveDirection = walkDirection;
            const int side = moveDirection;
            const std::string walkName = kind.animations[1];
            actions.pushBack(CallFunc::create([this, side] { setDirection(side); }));
            actions.pushBack(CallFunc::create([this, walkName] { playNamedAnimation(walkName, 0.055f, true); }));
            actions.pushBack(MoveBy::create(dist / 18, Vec2(side * dist, 0)));
        } else if (dynamic_cast<ActionAttack*>(record)) {
            moveDirection = walkDirection;
            const int side = moveDirection;
            // Picks which of the five shots, 0 to 4, is the big one, once per cast.
            const int bigShot = GameRandom::next() % kShots;
            const std::string shootName = kind.animations[2];
            actions.pushBack(CallFunc::create([this, side] { setDirection(side); }));
            actions.pushBack(CallFunc::create([this, shootName] { playNamedAnimation(shootName, 0.07f, false); }));
            actions.pushBack(DelayTime::create(0.28f));
            for (int i = 0; i < kShots; ++i) {
                // The delay comes before the shot, so with 0.155 s the first soul leaves 0.435 s
                // into the shooting animation and the fifth at 1.055 s.
                actions.pushBack(DelayTime::create(kind.shotDelay));
                const bool big = i == bigShot;
                actions.pushBack(CallFunc::create([this, big] { shoot(big); }));
            }
            actions.pushBack(DelayTime::create(0.5f));
            actions.pushBack(CallFunc::create([this, standName] { playNamedAnimation(standName, 0.08f, true); }));
            actions.pushBack(DelayTime::create(1.5f));
        }
    }
    runPlan(actions);
}

void Wizard::shoot(bool big) {
    const Vec2 from = getPosition() + Vec2(moveDirection * 10.0f, 6);
    SoulProjectile* soul = SoulProjectile::create(from, big, 6);
    if (!soul || !soul->body) return;
    // Through the ground on the way up; the first solid on the way down, or a pushable, ends it.
    soul->stopOnSolid = false;
    soul->stopWhenFalling = true;
    soul->stopOnPushable = true;
    RigidBody* b = soul->body;
    const float d = static_cast<float>(direction);
    // The heading's sign goes into direction and velocity; the two vectors after them hold plain
    // magnitudes, the same for either side.
    b->direction = Vec2(d * 1.32f, 1.88f);
    b->velocity = Vec2(d * 1.32f, 2.15f);
    b->auxVector1 = Vec2(1.32f, 1.85f);
    b->maxVelocity = Vec2(1.32f, 4);
    // Has to follow the assignments above so that the air parameters take these values.
    b->copyToAirParameters();
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(kCastSound);
}
